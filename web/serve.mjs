#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Serves the built page (dist/) on 127.0.0.1, a secure context as Web Serial needs, for trying
// the web edition (scripts/run-web.sh) and for its tests and benchmark.
//
//   node serve.mjs [--port N] [--dir FOLDER] [--serial-bridge DEVICE]
//
// It prints the address to open on its first line. With --serial-bridge, the page is reached
// through an address whose serial-bridge= parameter makes it talk to DEVICE (such as the pty of
// velquor-radio-sim) over a WebSocket on this same origin, in place of the browser's port
// chooser. A bridge takes only sockets whose Origin is this server's own, so no other site the
// browser has open can reach the device.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { once } from 'node:events';
import { parseArgs } from 'node:util';
import { WebSocketServer } from 'ws';
import { bridgeSocket } from './bridge/serial-bridge.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
export const defaultDist = path.join(here, 'dist');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.csv': 'text/csv; charset=utf-8',
  '.map': 'application/json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// The file under root that a request's path names, or null (outside root, or no such file).
function fileFor(root, pathname) {
  let name;
  try {
    name = pathname === '/' ? 'index.html' : decodeURIComponent(pathname.slice(1));
  } catch {
    return null;
  }
  const file = path.resolve(root, name);
  if (!file.startsWith(root + path.sep)) return null;
  try {
    return fs.statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

// Serves root (default dist/) on host:port (port 0: any free one). Gives the page's address, a
// bridge(devicePath, observe) that makes a serial bridge on this origin and gives its address, and
// close(). isolated: the page is also served cross-origin isolated (COOP and COEP), which steps
// its clock in 5 microseconds instead of 100, as the benchmark's figures for each round trip need.
export async function servePage({ root = defaultDist, host = '127.0.0.1', port = 0, isolated = false } = {}) {
  const folder = path.resolve(root);
  const server = http.createServer((request, response) => {
    const file = request.method === 'GET' || request.method === 'HEAD'
      ? fileFor(folder, new URL(request.url, 'http://host').pathname) : null;
    if (!file) {
      response.writeHead(404, { 'content-type': 'text/plain; charset=utf-8' }).end('not found\n');
      return;
    }
    // Always checked again: the browser's cache never stands between a rebuilt page and its
    // service worker, which keeps the copy the page runs from.
    response.writeHead(200, {
      'content-type': types[path.extname(file)] ?? 'application/octet-stream',
      'cache-control': 'no-cache',
      'x-content-type-options': 'nosniff',
      ...(isolated ? { 'cross-origin-opener-policy': 'same-origin', 'cross-origin-embedder-policy': 'require-corp' } : {}),
    });
    if (request.method === 'HEAD') response.end();
    else fs.createReadStream(file).pipe(response);
  });
  const bridges = new Map();
  let origin = '';
  server.on('upgrade', (request, socket, head) => {
    const bridge = bridges.get(new URL(request.url, 'http://host').pathname);
    if (!bridge || request.headers.origin !== origin) {
      socket.end('HTTP/1.1 403 Forbidden\r\nConnection: close\r\n\r\n');
      return;
    }
    bridge.sockets.handleUpgrade(request, socket, head, (ws) => bridgeSocket(ws, bridge.devicePath, bridge.observe));
  });
  server.listen(port, host);
  await once(server, 'listening');
  const address = server.address();
  origin = `http://${host}:${address.port}`;
  let next = 0;
  return {
    url: `${origin}/`,
    origin,
    // observe(direction, bytes), when given, sees every piece of traffic ('to-device' or
    // 'from-device') as it passes.
    bridge(devicePath, observe = null) {
      const where = `/serial-bridge/${++next}`;
      const sockets = new WebSocketServer({ noServer: true });
      bridges.set(where, { devicePath, observe, sockets });
      return {
        address: `ws://${host}:${address.port}${where}`,
        close: () => {
          bridges.delete(where);
          for (const ws of sockets.clients) ws.terminate();
          sockets.close();
        },
      };
    },
    close: () => {
      server.closeAllConnections?.();
      server.close();
    },
  };
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const { values } = parseArgs({
    options: {
      port: { type: 'string', default: '0' },
      dir: { type: 'string', default: defaultDist },
      'serial-bridge': { type: 'string' },
    },
  });
  if (!/^\d+$/.test(values.port) || Number(values.port) > 65535) {
    process.stderr.write('usage: serve.mjs [--port N] [--dir FOLDER] [--serial-bridge DEVICE]\n');
    process.exit(2);
  }
  if (!fs.existsSync(path.join(values.dir, 'index.html'))) {
    process.stderr.write(`${values.dir} holds no built page: run scripts/build-web.sh first\n`);
    process.exit(1);
  }
  let page;
  try {
    page = await servePage({ root: values.dir, port: Number(values.port) });
  } catch (error) {
    process.stderr.write(`cannot serve on 127.0.0.1:${values.port}: ${error.message}\n`);
    process.exit(1);
  }
  const device = values['serial-bridge'];
  const url = device
    ? `${page.url}?serial-bridge=${encodeURIComponent(page.bridge(path.resolve(device)).address)}`
    : page.url;
  process.stdout.write(`${url}\n`);
}
