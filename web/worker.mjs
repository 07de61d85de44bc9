// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the service worker (sw.js) into a built page's folder: the files it keeps (every file of
// the folder but source maps and the worker itself, found at the call) and its version, a content
// hash of those files' names and bytes, so that any rebuilt file makes a new version.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

const here = path.dirname(new URL(import.meta.url).pathname);

function filesUnder(folder, prefix = '') {
  return fs.readdirSync(path.join(folder, prefix), { withFileTypes: true }).flatMap((entry) => {
    const name = prefix ? `${prefix}/${entry.name}` : entry.name;
    return entry.isDirectory() ? filesUnder(folder, name) : [name];
  });
}

// Gives the version written.
export function writeServiceWorker(dist) {
  const files = filesUnder(dist).filter((f) => !f.endsWith('.map') && f !== 'sw.js').sort();
  const hash = crypto.createHash('sha256');
  for (const file of files) {
    const bytes = fs.readFileSync(path.join(dist, file));
    hash.update(`${file}\0${bytes.length}\0`).update(bytes);
  }
  const version = hash.digest('hex').slice(0, 16);
  const source = fs.readFileSync(path.join(here, 'sw.js'), 'utf8');
  const built = source
    .replace(/^const version = .*;$/m, `const version = ${JSON.stringify(version)};`)
    .replace(/^const files = .*;$/m, `const files = ${JSON.stringify(files)};`);
  if (!built.includes(version) || built.includes('const files = [];')) throw new Error('sw.js: no version or file list to fill in');
  fs.writeFileSync(path.join(dist, 'sw.js'), built);
  return version;
}
