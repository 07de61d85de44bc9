// SPDX-License-Identifier: GPL-3.0-or-later
// The WebAssembly module's figures under node: instantiation, a 128-channel data file opened from
// its bytes and saved back, and a cell entry with its undo, each the median of several rounds of
// many runs (bench/wasm_bench.sh gives the paths and prints the native figures beside them).
import { readFileSync } from 'node:fs';
import { performance } from 'node:perf_hooks';

const [modulePath, filePath] = process.argv.slice(2);
const started = performance.now();
const velquor = await (await import(modulePath)).default();
const instantiateMs = performance.now() - started;
const file = new Uint8Array(readFileSync(filePath));

// Microseconds per run: the median of 7 rounds of n runs, after a round to warm up.
function micros(n, run) {
  const rounds = [];
  for (let round = 0; round < 8; ++round) {
    const start = performance.now();
    for (let i = 0; i < n; ++i) run();
    rounds.push(((performance.now() - start) * 1000) / n);
  }
  rounds.shift();
  rounds.sort((a, b) => a - b);
  return rounds[3];
}

const openSave = micros(500, () => {
  const doc = new velquor.Document();
  if (!doc.open(file, 'full.tw').ok) throw new Error('full.tw did not open');
  doc.save('full.tw');
  doc.delete();
});

const doc = new velquor.Document();
doc.open(file, 'full.tw');
const cellEntry = micros(2000, () => {
  if (doc.enterCell(64, 1, '446.00625').status !== 'done' || doc.undo().status !== 'done')
    throw new Error('the entry was no step');
});
doc.delete();

console.log(`wasm instantiate_ms ${instantiateMs.toFixed(1)}`);
console.log(`wasm open_save_128_us ${openSave.toFixed(1)}`);
console.log(`wasm cell_entry_and_undo_us ${cellEntry.toFixed(2)}`);
