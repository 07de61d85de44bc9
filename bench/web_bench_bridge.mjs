// SPDX-License-Identifier: GPL-3.0-or-later
// The page and its serial bridges for bench/web_bench.mjs, in a process of their own as when a
// user runs web/serve.mjs, away from the benchmark's own process and its protocol traffic with
// the browser (which reports every socket message of the page). On a quiet machine the figures
// came out the same with the bridge in the benchmark's process; under load, sharing one event
// loop can only add to them.
//
// Started by fork(); says { url } once serving. Asked { op: 'radio' }, it starts a virtual radio
// (paced, exiting after the first "E") with a bridge and answers { address }; asked
// { op: 'stop' }, it waits for that radio to exit and answers { events, said }: every piece of
// traffic through the bridge as [direction, performance.now() ms, byte count], and what the radio
// said (its byte counts). It also answers every message on its echo socket ({ echo } address)
// with the same bytes: the benchmark's floor for a round trip between the page and a node process.
import { once } from 'node:events';
import { WebSocketServer } from '../web/node_modules/ws/wrapper.mjs';
import { servePage, startRadio } from '../web/tests/harness.mjs';

// Cross-origin isolated: the page's clock then steps in 5 microseconds, not 100, and its own
// turn of about 0.15 ms per round trip is measured as such.
const server = await servePage({ isolated: true });
const echo = new WebSocketServer({ host: '127.0.0.1', port: 0 });
echo.on('connection', (socket) => socket.on('message', (data) => socket.send(data)));
await once(echo, 'listening');
let radio = null;
let events = [];

process.on('message', async (message) => {
  if (message.op === 'radio') {
    events = [];
    radio = await startRadio(['--exit-after-end'], {
      server,
      observe: (direction, bytes) => events.push([direction, performance.now(), bytes.length]),
    });
    process.send({ address: radio.address });
  } else if (message.op === 'stop') {
    await radio.exited();
    const said = radio.said();
    await radio.stop();
    radio = null;
    process.send({ events, said });
  }
});
process.on('disconnect', () => {
  void radio?.stop();
  echo.close();
  server.close();
});
process.send({ url: server.url, echo: `ws://127.0.0.1:${echo.address().port}/` });
