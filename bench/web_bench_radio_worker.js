// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual radio inside the browser, for bench/web_bench.mjs: the radio's protocol model (the
// one velquor-radio-sim answers with, built as WebAssembly) on a line paced as velquor-radio-sim
// paces its pseudo-terminal: 9600 baud, 11 bits a byte, both ways. A byte the page writes counts
// as arrived when it would have crossed the wire; the answer's bytes leave one byte time each
// after the frame is in, after any pause the radio makes.
//
// The page's stand-in serial port and this worker share two rings of bytes in a
// SharedArrayBuffer (the page must be cross-origin isolated): the worker sleeps in Atomics.wait
// until bytes come or its next byte is due, and wakes the page's Atomics.waitAsync when it has
// written. No socket, no pseudo-terminal, no other process: what is left between the page and
// the radio is about what a browser's own serial port costs.
//
// Started with { shared, layout, byteMs, file } (layout: where the buffer keeps what, as
// web_bench.mjs lays it out; byteMs: one byte's time on the line; file: a data file's bytes, whose
// image the radio holds), it says 'ready'; it runs until the page closes the port. Asked 'report'
// then, it answers with every piece of traffic as [direction, ms, byte count], 'to-device' for
// the page's bytes as the radio takes them.
'use strict';

// Both modules name their factory createVelquor: the core's (to make the radio's memory from the
// file) is kept before the radio's is loaded.
importScripts('velquor.js');
const createCore = self.createVelquor;
importScripts('virtual_radio.js');
const createRadio = self.createVelquor;

const events = [];

onmessage = async (message) => {
  if (message.data === 'report') {
    postMessage(events);
    return;
  }
  const { shared, layout, byteMs, file } = message.data;
  const core = await createCore();
  const doc = new core.Document();
  doc.open(file, 'radio.tw');
  const radioModule = await createRadio();
  const radio = new radioModule.VirtualRadio(doc.image(), {});
  postMessage('ready');
  run(radio, shared, layout, byteMs);
};

function run(radio, shared, layout, byteMs) {
  const { ring, toRadioWritten, toRadioTaken, toPageWritten, closed } = layout;
  const counts = new Int32Array(shared, 0, layout.words);
  const toRadio = new Uint8Array(shared, layout.words * 4, ring);
  const toPage = new Uint8Array(shared, layout.words * 4 + ring, ring);
  let rxFree = 0;
  let txFree = 0;
  const out = [];  // { due, byte }, in order of due
  while (!Atomics.load(counts, closed)) {
    // Every byte that is due goes to the page at once, in one write as the radio's line does.
    const now = performance.now();
    let written = Atomics.load(counts, toPageWritten);
    let sent = 0;
    while (out.length && out[0].due <= now) {
      toPage[written % ring] = out.shift().byte;
      ++written;
      ++sent;
    }
    if (sent) {
      Atomics.store(counts, toPageWritten, written);
      Atomics.notify(counts, toPageWritten);
      events.push(['from-device', now, sent]);
    }
    // Sleep until the page writes or the next byte is due.
    const taken = Atomics.load(counts, toRadioTaken);
    const wait = out.length ? Math.max(0, out[0].due - performance.now()) : Infinity;
    if (Atomics.load(counts, toRadioWritten) === taken && wait > 0) {
      Atomics.wait(counts, toRadioWritten, taken, wait);
    }
    const arrivedAll = Atomics.load(counts, toRadioWritten);
    if (arrivedAll === taken) continue;
    const received = performance.now();
    events.push(['to-device', received, arrivedAll - taken]);
    for (let i = taken; i < arrivedAll; ++i) {
      const arrived = Math.max(received, rxFree) + byteMs;
      rxFree = arrived;
      for (const event of radio.feed(new Uint8Array([toRadio[i % ring]]))) {
        let t = arrived;
        for (const part of event.reply) {
          t += part.gapMs;
          for (const byte of part.bytes) {
            const due = Math.max(t, txFree) + byteMs;
            txFree = due;
            t = due;
            out.push({ due, byte });
          }
        }
      }
    }
    Atomics.store(counts, toRadioTaken, arrivedAll);
  }
}
