// SPDX-License-Identifier: GPL-3.0-or-later
// Bridges a WebSocket to a serial device, so that the page can reach the virtual radio: a browser
// lists no pseudo-terminal through Web Serial, and headless it cannot answer the port chooser at
// all. The page, opened with serial-bridge=ws://HOST:PORT/PATH in its address (on its own
// origin: web/serve.mjs serves both), talks to a stand-in port whose bytes travel over the
// socket; this copies them to and from the device unchanged.
//
// Each connection opens the device afresh (in raw mode: no line discipline between the radio's
// bytes and the page), says "open" in a text message once it has, and closes the device when the
// socket closes; a device that cannot be opened closes the socket with code 4002 and the reason.
// The radio's bytes travel as binary messages only. When the device hangs up, the socket
// is closed with code 4001, which the stand-in port reports as a lost device.
import fs from 'node:fs';
import tty from 'node:tty';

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
export function bridgeSocket(socket, devicePath, observe = null) {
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
