#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Bridges one WebSocket to a serial device, so that a page's tests can reach the virtual radio:
// a browser lists no pseudo-terminal through Web Serial, and headless it cannot answer the
// port chooser at all. The page, opened with serial-bridge=ws://HOST:PORT in its address, talks
// to a stand-in port whose bytes travel over the socket; this program copies them to and from the
// device unchanged.
//
//   node serial-bridge.mjs --device /tmp/radio [--port 0]
//
// It listens on 127.0.0.1 only and prints "ws://127.0.0.1:PORT" on its first line once it does.
// Each connection opens the device afresh (in raw mode: no line discipline between the radio's
// bytes and the page), says "open" in a text message once it has, and closes the device when the
// socket closes; a device that cannot be opened closes the socket with code 4002 and the reason.
// The radio's bytes travel as binary messages only. When the device hangs up, the socket
// is closed with code 4001, which the stand-in port reports as a lost device.
import fs from 'node:fs';
import tty from 'node:tty';
import { parseArgs } from 'node:util';
import { WebSocketServer } from 'ws';

export const HANG_UP = 4001;
export const OPEN_FAILED = 4002;

function openDevice(path) {
  const fd = fs.openSync(path, fs.constants.O_RDWR | fs.constants.O_NOCTTY);
  if (!tty.isatty(fd)) {
    fs.closeSync(fd);
    throw new Error(`${path} is not a serial device`);
  }
  const input = new tty.ReadStream(fd);
  input.setRawMode(true);
  return { fd, input };
}

// observe(direction, bytes), when given, sees every piece of traffic as it passes: 'to-device' or
// 'from-device' (the benchmark times the frames this way, as the radio sees them).
function bridge(socket, devicePath, observe) {
  let device;
  try {
    device = openDevice(devicePath);
  } catch (error) {
    socket.close(OPEN_FAILED, String(error.message).slice(0, 120));
    return;
  }
  socket.send('open');
  let closed = false;
  const finish = (code, reason) => {
    if (closed) return;
    closed = true;
    device.input.destroy();
    if (socket.readyState === socket.OPEN) socket.close(code, reason);
  };
  device.input.on('data', (chunk) => {
    observe?.('from-device', chunk);
    socket.send(chunk);
  });
  device.input.on('error', () => finish(HANG_UP, 'hang-up'));
  device.input.on('end', () => finish(HANG_UP, 'hang-up'));
  socket.on('message', (data) => {
    if (closed) return;
    try {
      const bytes = Buffer.isBuffer(data) ? data : Buffer.concat(data);
      observe?.('to-device', bytes);
      fs.writeSync(device.fd, bytes);
    } catch {
      finish(HANG_UP, 'hang-up');
    }
  });
  socket.on('close', () => finish(1000, ''));
}

export function startBridge(devicePath, port = 0, observe = null) {
  return new Promise((resolve, reject) => {
    const server = new WebSocketServer({ host: '127.0.0.1', port });
    server.on('connection', (socket) => bridge(socket, devicePath, observe));
    server.on('error', reject);
    server.on('listening', () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const { values } = parseArgs({
    options: { device: { type: 'string' }, port: { type: 'string', default: '0' } },
  });
  if (!values.device || !/^\d+$/.test(values.port)) {
    process.stderr.write('usage: serial-bridge.mjs --device PATH [--port N]\n');
    process.exit(2);
  }
  const server = await startBridge(values.device, Number(values.port));
  process.stdout.write(`ws://127.0.0.1:${server.address().port}\n`);
}
