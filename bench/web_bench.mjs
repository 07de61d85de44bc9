// SPDX-License-Identifier: GPL-3.0-or-later
// The web edition's radio runs against the wire: a read and a write through the page in headless
// Chromium, over the serial bridge, to the virtual radio paced at 9600 baud and 11 bits a byte.
// For each: the time from the clone window's OK to its completion box, the frame span (the first
// frame to the last as they reach the radio's line, the figure the command line's trace gives),
// the wire-time bound (every byte sent and received x 11 / 9600 s, counted by the radio) and the
// ratios to it; the target for the frame span is 1.04 or less. Run by bench/web_bench.sh after scripts/test-web.sh has built the page.
import { launchBrowser, servePage, startRadio } from '../web/tests/harness.mjs';
import { answerBox, menu, openPage } from '../web/tests/page.mjs';

const runs = Number(process.env.RUNS ?? 3);
const server = await servePage();
const browser = await launchBrowser();

async function timedRun(page, command) {
  await menu(page, command);
  const start = performance.now();
  await page.locator('#clone[open] #clone-ok').click();
  await page.locator('#message[open]').waitFor({ timeout: 60_000 });
  const seconds = (performance.now() - start) / 1000;
  await answerBox(page);
  return seconds;
}

async function measure(command) {
  const frames = [];
  const radio = await startRadio(['--exit-after-end'], {
    server,
    observe: (direction) => direction === 'to-device' && frames.push(performance.now()),
  });
  const page = await openPage(browser.context, server.url, { bridge: radio.address });
  const seconds = await timedRun(page, command);
  await radio.exited();
  const said = radio.said();
  const bytesIn = Number(/bytes in (\d+)/.exec(said)?.[1] ?? NaN);
  const bytesOut = Number(/bytes out (\d+)/.exec(said)?.[1] ?? NaN);
  await page.close();
  await radio.stop();
  const bound = ((bytesIn + bytesOut) * 11) / 9600;
  // The last frame ("E") needs no answer: its own bytes on the line end the span.
  const span = (frames[frames.length - 1] - frames[0]) / 1000 + (1 * 11) / 9600;
  return { seconds, span, bound, ratio: seconds / bound, spanRatio: span / bound };
}

console.log('run\tverb\tpage_s\tframe_span_s\twire_bound_s\tratio\tspan_ratio');
let worst = 0;
for (let run = 1; run <= runs; ++run) {
  for (const verb of ['read', 'write']) {
    const m = await measure(verb);
    worst = Math.max(worst, m.spanRatio);
    console.log(`${run}\t${verb}\t${m.seconds.toFixed(3)}\t${m.span.toFixed(3)}\t${m.bound.toFixed(3)}\t` +
                `${m.ratio.toFixed(3)}\t${m.spanRatio.toFixed(3)}${m.spanRatio > 1.04 ? '\tover 1.04' : ''}`);
  }
}
console.log(`worst frame span ratio ${worst.toFixed(3)} (target 1.04)`);
await browser.close();
server.close();
