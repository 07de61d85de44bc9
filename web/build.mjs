// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the page into dist/: the TypeScript bundled by esbuild, the page and its style, and the
// core's WebAssembly module (velquor.js and velquor.wasm) from the emscripten build, whose folder
// is $VELQUOR_MODULE_DIR (default ../build-wasm/web/module).
import { build } from 'esbuild';
import fs from 'node:fs';
import path from 'node:path';

const here = path.dirname(new URL(import.meta.url).pathname);
const dist = path.join(here, 'dist');
const moduleDir = path.resolve(process.env.VELQUOR_MODULE_DIR ?? path.join(here, '..', 'build-wasm', 'web', 'module'));

fs.rmSync(dist, { recursive: true, force: true });
fs.mkdirSync(dist);
await build({
  entryPoints: [path.join(here, 'src', 'main.ts')],
  bundle: true,
  format: 'esm',
  target: 'es2022',
  minify: true,
  sourcemap: true,
  outfile: path.join(dist, 'app.js'),
  logLevel: 'warning',
});
for (const file of ['index.html', 'style.css']) fs.copyFileSync(path.join(here, file), path.join(dist, file));
// The channel plans that come with the program, and their list in menu order.
const plansDir = path.join(here, '..', 'data', 'plans');
const plans = fs.readdirSync(plansDir).filter((f) => f.endsWith('.csv')).map((f) => f.slice(0, -4)).sort();
fs.mkdirSync(path.join(dist, 'plans'));
for (const plan of plans) fs.copyFileSync(path.join(plansDir, `${plan}.csv`), path.join(dist, 'plans', `${plan}.csv`));
fs.writeFileSync(path.join(dist, 'plans', 'plans.json'), JSON.stringify(plans));
for (const file of ['velquor.js', 'velquor.wasm']) {
  const from = path.join(moduleDir, file);
  if (!fs.existsSync(from)) throw new Error(`${from} is missing: build the WebAssembly module first`);
  fs.copyFileSync(from, path.join(dist, file));
}
