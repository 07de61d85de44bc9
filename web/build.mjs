// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the page into dist/: the TypeScript bundled by esbuild, the page and its style, and the
// core's WebAssembly module (velquor.js and velquor.wasm) from the emscripten build, whose folder
// is $VELQUOR_MODULE_DIR (default ../build-wasm/web/module), the web app manifest with the
// program's icon (as SVG, and as 32, 192 and 512 pixel PNGs made by rsvg-convert, Debian package
// librsvg2-bin), and last the service worker that keeps all of those for offline use.
import { build } from 'esbuild';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { writeServiceWorker } from './worker.mjs';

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
for (const file of ['index.html', 'style.css', 'manifest.webmanifest']) fs.copyFileSync(path.join(here, file), path.join(dist, file));
// The channel plans that come with the program, in menu order, each with its text: one file the
// page fetches at start.
const plansDir = path.join(here, '..', 'data', 'plans');
const plans = fs.readdirSync(plansDir).filter((f) => f.endsWith('.csv')).map((f) => f.slice(0, -4)).sort()
  .map((name) => ({ name, csv: fs.readFileSync(path.join(plansDir, `${name}.csv`), 'utf8') }));
fs.mkdirSync(path.join(dist, 'plans'));
fs.writeFileSync(path.join(dist, 'plans', 'plans.json'), JSON.stringify(plans));
for (const file of ['velquor.js', 'velquor.wasm']) {
  const from = path.join(moduleDir, file);
  if (!fs.existsSync(from)) throw new Error(`${from} is missing: build the WebAssembly module first`);
  fs.copyFileSync(from, path.join(dist, file));
}
// The icons the manifest and the page name. The page's own is a small PNG: a browser decodes that
// away from the page, where an SVG icon is parsed as a document on the page's thread while it starts.
const icon = path.join(here, '..', 'packaging', 'org.velquor.Programmer.svg');
fs.mkdirSync(path.join(dist, 'icons'));
fs.copyFileSync(icon, path.join(dist, 'icons', 'org.velquor.Programmer.svg'));
for (const size of [32, 192, 512]) {
  const made = spawnSync('rsvg-convert', ['-w', String(size), '-h', String(size), '-o',
                                          path.join(dist, 'icons', `velquor-${size}.png`), icon], { stdio: 'inherit' });
  if (made.error?.code === 'ENOENT') throw new Error('rsvg-convert is missing: install librsvg2-bin');
  if (made.status !== 0) throw new Error(`rsvg-convert failed making the ${size} pixel icon`);
}
writeServiceWorker(dist);
