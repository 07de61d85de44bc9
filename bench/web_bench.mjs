// SPDX-License-Identifier: GPL-3.0-or-later
// The web edition's benchmark, in Debian's headless Chromium driven by playwright-core. Prints,
// each with its goal beside it:
//
//  1. weight: every file of web/dist the page may load (source maps aside), raw and gzip -9, and
//     the total (goal: 250 KB gzipped, KB = 1000 bytes).
//  2. load: from the navigation's start (performance.timeOrigin, the page's time 0) to the page
//     being ready (body data-ready), and on to the first frame painted after a 128-channel data
//     file is shown. The file is dropped on the page the moment it is ready, by a script that the
//     page runs before its own, so the figure holds the page's work and none of the driver's
//     round trips; "shown" is the start of the first animation frame that finds the file's last
//     channel in the grid's row 128, "painted" the end of that frame's rendering. A first visit
//     (a fresh browser profile) and a revisit of the same page, LOADS times each, after one first
//     visit that is not counted, which takes the browser's own start (goal: 300 ms to painted).
//  3. edit: a frequency typed into a cell of a 128-channel file and taken with Enter, by real key
//     events, EDITS times. Measured in the page: from the Enter keydown reaching the page to the
//     next animation frame after the cell shows the new value (goal: 16 ms); beside it the
//     commit's own work (the keydown's handlers) and the end of that frame's rendering.
//  4. radio: a read and a write through the page, over the serial bridge, to the virtual radio
//     paced at 9600 baud and 11 bits a byte; RUNS times, each beside the same verb run by the
//     native velquor-cli on the same kind of radio. For each: the time from the clone window's OK
//     to its completion box, in the page (for velquor-cli, the command's whole run), the frame
//     span (first frame to last as they reach the radio's line, plus the last frame's one byte),
//     the wire-time bound (every byte sent and received x 11 / 9600 s, as the radio counts them)
//     and the span's ratio to it (goal: 1.04, held against the run with the radio in the page,
//     below, which has no test device of its own between the page and the radio). Then where each
//     round trip's time beyond the wire goes, as means per round trip: "radio" from a frame
//     leaving the bridge to the last byte of its answer reaching the bridge, less both's wire
//     time (the pseudo-terminal, the radio's wake-ups, the bridge reading the device); "socket"
//     the bridge to the page and back, less the page's own turn; "page" from the answer's last
//     message reaching the page to the page sending the next frame. For velquor-cli, "radio" is
//     the same span seen from its trace and "program" its own turn. Last, the socket's floor: one
//     byte from a page to a node process's WebSocket and back, as often and as far apart as a
//     write's round trips; and from it, the least span the bridge allows: a page that took no
//     time at all, behind that floor and the radio's own side as velquor-cli sees it. The page
//     is served cross-origin isolated here, so that its clock steps in 5 microseconds.
//     Then the same runs with the radio in the page: the radio's model (WebAssembly, the
//     velquor_radio_test_module build) in a worker of the page, paced as velquor-radio-sim paces
//     its line (web_bench_radio_worker.js), reached through the page's own Web Serial path by a
//     stand-in for the browser's port chooser; no socket and no other process between, so the
//     figure is the page's own pacing against the radio, as near as this machine can show it
//     without a cable. "radio" is then the worker's lateness, "line" the shared buffer's way.
//
// Run by bench/web_bench.sh once the page is built (scripts/test-web.sh). SECTIONS picks some of
// weight,load,edit,radio (default all).
import { execFileSync, fork, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { once } from 'node:events';
import zlib from 'node:zlib';
import { chromium } from '../web/node_modules/playwright-core/index.mjs';
import { chromiumOptions, distDir, fullDataFile, launchBrowser, nativeBuild, servePage, startRadio } from '../web/tests/harness.mjs';
import { answerBox, cell, menu, openPage } from '../web/tests/page.mjs';
import { servePage as serve } from '../web/serve.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const runs = Number(process.env.RUNS ?? 3);
const loads = Number(process.env.LOADS ?? 9);
const edits = Number(process.env.EDITS ?? 50);
const sections = new Set((process.env.SECTIONS ?? 'weight,load,edit,radio').split(','));
const byteMs = (11 / 9600) * 1000;

const sorted = (values) => [...values].sort((a, b) => a - b);
const median = (values) => {
  const s = sorted(values);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const worst = (values) => Math.max(...values);
const mean = (values) => values.reduce((sum, v) => sum + v, 0) / values.length;
const fixed = (value, digits = 1) => value.toFixed(digits);
const load = () => os.loadavg().map((v) => v.toFixed(2)).join(' ');
const verdict = (met) => (met ? 'met' : 'MISSED');

function heading(title) {
  console.log(`\n== ${title} (load average ${load()})`);
}

// 1 ---------------------------------------------------------------------------------------------

function distFiles(dir, prefix = '') {
  return fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => a.name.localeCompare(b.name))
    .flatMap((entry) => {
      const name = prefix + entry.name;
      if (entry.isDirectory()) return distFiles(path.join(dir, entry.name), `${name}/`);
      return entry.name.endsWith('.map') ? [] : [name];
    });
}

function weight() {
  heading('page weight, web/dist without source maps');
  console.log('file\traw_bytes\tgzip9_bytes');
  let raw = 0;
  let packed = 0;
  for (const name of distFiles(distDir)) {
    const bytes = fs.readFileSync(path.join(distDir, name));
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    packed += gz;
    console.log(`${name}\t${bytes.length}\t${gz}`);
  }
  console.log(`total\t${raw}\t${packed}`);
  console.log(`page weight gzipped ${fixed(packed / 1000)} KB (goal <= 250 KB: ${verdict(packed <= 250_000)})`);
}

// 2 and 3: the 128-channel file dropped on the page as soon as it is ready ----------------------

// Runs in the page before its own scripts: once the page says it is ready, drops the file on it
// and notes when row 128 shows the file's last channel and when the next frame has been rendered.
function dropWhenReady({ bytes, name, lastChannel }) {
  const times = {};
  window.benchLoad = times;
  // Told on the console, which the benchmark hears without running anything in the page: a
  // waitForFunction would put the driver's own script on the page's thread while it loads.
  const done = (t) => {
    times.painted = t;
    console.log('velquor-bench: painted');
  };
  // Each animation frame from ready on looks at row 128 before it renders; the first to find the
  // file's text there is the frame that paints it. (Not a MutationObserver on the grid: it would
  // make a record of each of the 1152 cells the page fills, on the page's own time.)
  const watch = () => requestAnimationFrame(() => {
    const row = document.querySelector('#grid tbody tr:nth-child(128)');
    if (row?.cells[1]?.textContent !== lastChannel) return void watch();
    times.shown = performance.now();
    const channel = new MessageChannel();
    channel.port1.onmessage = () => done(performance.now());
    channel.port2.postMessage(null);
  });
  const ready = new MutationObserver(() => {
    if (document.body?.dataset.ready !== 'true') return;
    ready.disconnect();
    times.ready = performance.now();
    watch();
    const files = new DataTransfer();
    files.items.add(new File([new Uint8Array(bytes)], name));
    document.dispatchEvent(new DragEvent('drop', { dataTransfer: files, bubbles: true, cancelable: true }));
  });
  ready.observe(document, { subtree: true, attributes: true, attributeFilter: ['data-ready'] });
}

// The Rx frequency of the file's channel 128 as the grid shows it (from velquor-cli show).
function lastChannelText() {
  const shown = execFileSync(path.join(nativeBuild, 'cli', 'velquor-cli'), ['show', fullDataFile], { encoding: 'utf8' });
  const row = shown.split('\n').find((line) => /^128\s/.test(line));
  if (!row) throw new Error(`${fullDataFile} has no channel 128`);
  return row.split(/\s+/)[1];
}

async function openWithFile(context, url, dropped) {
  const page = await context.newPage();
  await page.addInitScript(() => localStorage.setItem('velquor.language', 'en'));
  await page.addInitScript(dropWhenReady, dropped);
  const painted = page.waitForEvent('console', { predicate: (m) => m.text() === 'velquor-bench: painted', timeout: 30_000 });
  await page.goto(url);
  await painted;
  return page;
}

// A browser of our own here: every first visit takes a fresh profile (no cache, no service worker).
async function loadTimes(server, dropped) {
  heading(`navigation to ready and to a 128-channel file shown, ${loads} runs each`);
  const browser = await chromium.launch(chromiumOptions);
  // One first visit that does not count: the browser's own start (its processes, its fonts'
  // configuration) falls on the first page it shows, whatever page that is.
  const warmUp = await browser.newContext();
  await (await openWithFile(warmUp, server.url, dropped)).close();
  await warmUp.close();
  const figures = { first: [], revisit: [] };
  for (let run = 0; run < loads; ++run) {
    const context = await browser.newContext();
    for (const visit of ['first', 'revisit']) {
      const page = await openWithFile(context, server.url, dropped);
      figures[visit].push(await page.evaluate(() => window.benchLoad));
      // The page registers its service worker once it has started; a visitor who stays a second
      // comes back to a page it keeps.
      if (visit === 'first') await page.evaluate(() => navigator.serviceWorker.ready);
      await page.close();
    }
    await context.close();
  }
  await browser.close();
  console.log('visit\tspan\tmedian_ms\tworst_ms');
  for (const [visit, times] of Object.entries(figures)) {
    console.log(`${visit}\tnavigation to ready\t${fixed(median(times.map((t) => t.ready)))}\t${fixed(worst(times.map((t) => t.ready)))}`);
    console.log(`${visit}\tready to the frame that shows row 128\t${fixed(median(times.map((t) => t.shown - t.ready)))}\t${fixed(worst(times.map((t) => t.shown - t.ready)))}`);
    console.log(`${visit}\tnavigation to row 128 painted\t${fixed(median(times.map((t) => t.painted)))}\t${fixed(worst(times.map((t) => t.painted)))}`);
  }
  const all = [...figures.first, ...figures.revisit].map((t) => t.painted);
  console.log(`navigation to a 128-channel file painted: worst ${fixed(worst(all))} ms (goal <= 300 ms: ${verdict(worst(all) <= 300)})`);
}

// Watches in the page for the Enter that commits the cell editor now open: when its keydown
// reaches the page (a listener on the window, first of all), when the editor's own handler has
// taken it (a listener on the editor registered after the editor's), then the next animation
// frame and the end of its rendering. window.benchCommit resolves with the times and the cell's
// text after the commit.
function watchCommit({ channel, column }) {
  window.benchCommit = new Promise((resolve) => {
    const times = {};
    const input = document.querySelector('#grid td input');
    const cellText = () => document.querySelector(`#grid tbody tr:nth-child(${channel + 1})`).cells[column].textContent;
    window.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') times.key = performance.now();
    }, { capture: true, once: true });
    input.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter') return;
      times.committed = performance.now();
      times.text = cellText();
      requestAnimationFrame(() => {
        times.frame = performance.now();
        times.frameText = cellText();
        const after = new MessageChannel();
        after.port1.onmessage = () => resolve({ ...times, painted: performance.now() });
        after.port2.postMessage(null);
      });
    });
  });
}

async function editTimes(server, dropped) {
  heading(`a cell edit to repaint, ${edits} edits of a 128-channel file`);
  const browser = await launchBrowser();
  const page = await openWithFile(browser.context, server.url, dropped);
  const figures = [];
  for (let i = 0; i < edits; ++i) {
    const channel = i % 128;
    const typed = (450 + (i % 400) * 0.0125).toFixed(4);
    await cell(page, channel, 1).click();
    await page.keyboard.press('F2');
    await page.locator('#grid td input').waitFor();
    await page.keyboard.press('Control+A');
    await page.keyboard.type(typed);
    await page.evaluate(watchCommit, { channel, column: 1 });
    await page.keyboard.press('Enter');
    const times = await page.evaluate(() => window.benchCommit);
    if (Number(times.frameText) !== Number(typed)) {
      throw new Error(`channel ${channel + 1} shows "${times.frameText}" after ${typed} was entered`);
    }
    figures.push(times);
  }
  await page.close();
  await browser.close();
  console.log('span\tmedian_ms\tworst_ms');
  const show = (name, values) => console.log(`${name}\t${fixed(median(values), 2)}\t${fixed(worst(values), 2)}`);
  show('Enter to committed (the handlers\' work)', figures.map((t) => t.committed - t.key));
  show('Enter to the next animation frame', figures.map((t) => t.frame - t.key));
  show('Enter to that frame rendered', figures.map((t) => t.painted - t.key));
  const frame = figures.map((t) => t.frame - t.key);
  console.log(`edit to the next frame: worst ${fixed(worst(frame), 2)} ms (goal <= 16 ms: ${verdict(worst(frame) <= 16)}); ` +
              `shown by then in ${figures.filter((t) => t.text === t.frameText).length} of ${figures.length}`);
}

// 4 ---------------------------------------------------------------------------------------------

// The page's socket to the bridge, traced: when each message of the radio's reaches the page and
// when each frame is sent; and when the clone window's OK is clicked and the completion box opens.
// Installed before OK opens the port.
function traceSocket() {
  const Native = window.WebSocket;
  const trace = [];
  window.benchSocketTrace = trace;
  window.benchRun = {};
  document.addEventListener('click', (event) => {
    if (event.target.id === 'clone-ok') window.benchRun.ok ??= performance.now();
  }, { capture: true });
  const box = document.getElementById('message');
  new MutationObserver(() => {
    if (box.open) window.benchRun.box ??= performance.now();
  }).observe(box, { attributes: true, attributeFilter: ['open'] });
  window.WebSocket = class extends Native {
    constructor(...args) {
      super(...args);
      this.addEventListener('message', (event) => {
        if (event.data instanceof ArrayBuffer) trace.push(['in', performance.now()]);
      });
    }

    send(data) {
      trace.push(['out', performance.now()]);
      super.send(data);
    }
  };
}

// The time from each answer's last piece to the next frame, over a trace of [direction, ms].
function turns(trace, answer, frame) {
  const times = [];
  let last = null;
  for (const [direction, t] of trace) {
    if (direction === answer) last = t;
    else if (direction === frame && last !== null) {
      times.push(t - last);
      last = null;
    }
  }
  return times;
}

// For each frame but the last: from the frame on the line to its answer's last byte, less the
// wire time of both. events: [direction, ms, byte count], frames 'to-device'.
function radioSides(events) {
  const sides = [];
  let frame = null;
  for (const [direction, t, count] of events) {
    if (direction === 'to-device') {
      if (frame?.last !== undefined) sides.push(frame.last - frame.at - (frame.bytes + frame.answer) * byteMs);
      frame = { at: t, bytes: count, answer: 0 };
    } else if (frame) {
      frame.answer += count;
      frame.last = t;
    }
  }
  return sides;
}

// From the first frame on the line to the last, and the last frame's one byte ("E" needs no
// answer: its own byte ends the span). events: [direction, ms, ...], frames 'to-device'.
function frameSpan(events) {
  const frames = events.filter(([direction]) => direction === 'to-device').map(([, t]) => t);
  return { span: (frames[frames.length - 1] - frames[0]) / 1000 + 11 / 9600, roundTrips: frames.length - 1 };
}

function wireBound(said) {
  const bytesIn = Number(/bytes in (\d+)/.exec(said)?.[1] ?? NaN);
  const bytesOut = Number(/bytes out (\d+)/.exec(said)?.[1] ?? NaN);
  return ((bytesIn + bytesOut) * 11) / 9600;
}

// The page's read or write from the clone window's OK to its completion box; the seconds between.
async function cloneRun(page, verb) {
  await page.evaluate(traceSocket);
  await menu(page, verb);
  await page.locator('#clone[open] #clone-ok').click();
  await page.locator('#message[open]').waitFor({ timeout: 60_000 });
  const run = await page.evaluate(() => window.benchRun);
  return (run.box - run.ok) / 1000;
}

// A page run's figures: from the radio's side of the line (events, frames 'to-device') and the
// page's (trace, 'in' for an answer's piece reaching the page, 'out' for a frame leaving it).
function pageFigures(seconds, events, trace, bound) {
  const pageTurns = turns(trace, 'in', 'out');
  return {
    seconds, ...frameSpan(events), bound, radio: mean(radioSides(events)), page: mean(pageTurns),
    socket: mean(turns(events, 'from-device', 'to-device')) - mean(pageTurns),
  };
}

async function pageRun(browser, bridges, verb) {
  const { address } = await bridges.ask({ op: 'radio' });
  const page = await openPage(browser.context, bridges.url, { bridge: address });
  const seconds = await cloneRun(page, verb);
  const { events, said } = await bridges.ask({ op: 'stop' });
  const trace = await page.evaluate(() => window.benchSocketTrace);
  await answerBox(page);
  await page.close();
  return pageFigures(seconds, events, trace, wireBound(said));
}

// The buffer that the page's stand-in port and the virtual radio in a worker of the page
// (web_bench_radio_worker.js) share: Int32 counters first, then a ring of bytes each way.
const radioLayout = { words: 8, ring: 4096, toRadioWritten: 0, toRadioTaken: 1, toPageWritten: 2, toPageTaken: 3, closed: 4 };

// Run in the page before its own scripts: the browser's port chooser (navigator.serial) gives a
// port whose bytes go to the virtual radio in a worker of this page, so the page's own Web Serial
// path runs as it does with a cable. The port notes when each piece of the radio's answer reaches
// the page ('in') and when each frame leaves it ('out').
function installWorkerRadio({ layout, byteMs, file }) {
  const shared = new SharedArrayBuffer(layout.words * 4 + 2 * layout.ring);
  const counts = new Int32Array(shared, 0, layout.words);
  const toRadio = new Uint8Array(shared, layout.words * 4, layout.ring);
  const toPage = new Uint8Array(shared, layout.words * 4 + layout.ring, layout.ring);
  const worker = new Worker('web_bench_radio_worker.js');
  const answers = [];
  worker.onmessage = (message) => answers.shift()?.(message.data);
  const answer = () => new Promise((resolve) => answers.push(resolve));
  const started = answer();
  worker.postMessage({ shared, layout, byteMs, file: new Uint8Array(file) });
  const trace = [];
  window.benchPortTrace = trace;
  window.benchRadio = { opened: null, report: () => { const reported = answer(); worker.postMessage('report'); return reported; } };
  let stopped = false;
  const port = {
    readable: null,
    writable: null,
    getInfo: () => ({}),
    async open(options) {
      await started;
      window.benchRadio.opened = { ...options };
      port.readable = new ReadableStream({
        start: (controller) => void (async () => {
          while (!stopped) {
            const written = Atomics.load(counts, layout.toPageWritten);
            const taken = Atomics.load(counts, layout.toPageTaken);
            if (written === taken) {
              const waiting = Atomics.waitAsync(counts, layout.toPageWritten, written);
              if (waiting.async) await waiting.value;
              continue;
            }
            const bytes = new Uint8Array(written - taken);
            for (let i = taken; i < written; ++i) bytes[i - taken] = toPage[i % layout.ring];
            Atomics.store(counts, layout.toPageTaken, written);
            trace.push(['in', performance.now()]);
            controller.enqueue(bytes);
          }
        })(),
        cancel: () => void (stopped = true),
      });
      port.writable = new WritableStream({
        write: (chunk) => {
          trace.push(['out', performance.now()]);
          let written = Atomics.load(counts, layout.toRadioWritten);
          for (const byte of chunk) toRadio[written++ % layout.ring] = byte;
          Atomics.store(counts, layout.toRadioWritten, written);
          Atomics.notify(counts, layout.toRadioWritten);
        },
      });
    },
    async close() {
      stopped = true;
      Atomics.store(counts, layout.closed, 1);
      Atomics.notify(counts, layout.toRadioWritten);
      Atomics.notify(counts, layout.toPageWritten);
    },
  };
  navigator.serial.requestPort = async () => port;
}

// The page against the virtual radio in one of its workers, through its Web Serial path.
async function workerRun(browser, server, verb) {
  const init = [installWorkerRadio, { layout: radioLayout, byteMs, file: [...fs.readFileSync(fullDataFile)] }];
  const page = await openPage(browser.context, server.url, { init });
  const seconds = await cloneRun(page, verb);
  const said = await page.locator('#message[open]').textContent();
  if (!/completed/.test(said)) throw new Error(`the ${verb} with the radio in the page ended: ${said}`);
  const { trace, opened } = await page.evaluate(() => ({ trace: window.benchPortTrace, opened: window.benchRadio.opened }));
  if (opened.baudRate !== 9600 || opened.dataBits !== 8 || opened.stopBits !== 2) throw new Error(`the port opened as ${JSON.stringify(opened)}`);
  await answerBox(page);
  const events = await page.evaluate(() => window.benchRadio.report());
  await page.close();
  const bytes = events.reduce((sum, [, , count]) => sum + count, 0);
  return pageFigures(seconds, events, trace, (bytes * 11) / 9600);
}

// The built page with the virtual radio's worker and module beside it, served cross-origin
// isolated (a SharedArrayBuffer needs it); null when the radio's module is not built.
async function serveWithWorkerRadio(dir) {
  const moduleDir = path.resolve(process.env.VELQUOR_MODULE_DIR ?? path.join(here, '..', 'build-wasm-core', 'web', 'module'));
  if (!fs.existsSync(path.join(moduleDir, 'virtual_radio.js'))) {
    console.log(`(no ${moduleDir}/virtual_radio.js: build the target velquor_radio_test_module for the radio in the page)`);
    return null;
  }
  const root = path.join(dir, 'page');
  fs.cpSync(distDir, root, { recursive: true });
  for (const file of ['virtual_radio.js', 'virtual_radio.wasm']) fs.copyFileSync(path.join(moduleDir, file), path.join(root, file));
  fs.copyFileSync(path.join(here, 'web_bench_radio_worker.js'), path.join(root, 'web_bench_radio_worker.js'));
  return serve({ root, isolated: true });
}

// velquor-cli on a radio of its own; a write sends the file its read made.
async function cliRun(verb, dir) {
  const radio = await startRadio(['--exit-after-end']);
  const file = path.join(dir, 'cli-read.tw');
  const args = verb === 'read' ? ['read', '--port', radio.link, '-o', file, '--no', '--trace']
    : ['write', '--port', radio.link, file, '--no', '--trace'];
  const start = performance.now();
  const cli = spawn(path.join(nativeBuild, 'cli', 'velquor-cli'), args, {
    stdio: ['ignore', 'ignore', 'pipe'],
    env: { ...process.env, XDG_CONFIG_HOME: path.join(dir, 'config'), XDG_DATA_HOME: path.join(dir, 'data') },
  });
  let trace = '';
  cli.stderr.on('data', (chunk) => (trace += chunk));
  const [status] = await once(cli, 'exit');
  const seconds = (performance.now() - start) / 1000;
  await radio.exited();
  const said = radio.said();
  await radio.stop();
  if (status !== 0) throw new Error(`velquor-cli ${verb} failed: ${trace}`);
  // "[  0.004618] -> 50 52 ..." for a frame, "<-" for an answer taken whole.
  const events = [...trace.matchAll(/^\[\s*([\d.]+)\] (->|<-) ([0-9A-F ]+)$/gm)]
    .map(([, t, arrow, hex]) => [arrow === '->' ? 'to-device' : 'from-device', Number(t) * 1000, hex.trim().split(' ').length]);
  return {
    seconds, ...frameSpan(events), bound: wireBound(said),
    radio: mean(radioSides(events)), program: mean(turns(events, 'from-device', 'to-device')),
  };
}

async function startBridges() {
  const child = fork(path.join(here, 'web_bench_bridge.mjs'), { stdio: ['ignore', 'inherit', 'inherit', 'ipc'] });
  const [{ url, echo }] = await once(child, 'message');
  return {
    url,
    echo,
    ask: async (message) => {
      child.send(message);
      const [answer] = await once(child, 'message');
      return answer;
    },
    close: () => child.disconnect(),
  };
}

// One byte from a page to the bridge's process and back, as often as a write's round trips and as
// far apart (about 23 ms): what the socket alone costs, with no radio and no clone run.
async function socketFloor(browser, address) {
  const page = await browser.context.newPage();
  const times = await page.evaluate(async (address) => {
    const socket = new WebSocket(address);
    socket.binaryType = 'arraybuffer';
    await new Promise((resolve) => (socket.onopen = resolve));
    const rtts = [];
    for (let i = 0; i < 133; ++i) {
      await new Promise((resolve) => setTimeout(resolve, 23));
      const start = performance.now();
      socket.send(new Uint8Array([6]));
      await new Promise((resolve) => (socket.onmessage = resolve));
      rtts.push(performance.now() - start);
    }
    socket.close();
    return rtts;
  }, address);
  await page.close();
  return times;
}

// "1.23 ms (radio 0.40, socket 0.70, page 0.13)": the mean time over the wire per round trip of
// these runs, and its parts, each a figure's name or [its label, its name].
function perRoundTrip(rows, parts) {
  const of = (name) => fixed(mean(rows.map((r) => r[name])), 2);
  const named = parts.map((part) => (Array.isArray(part) ? part : [part, part]));
  return `${of('over')} ms (${named.map(([label, name]) => `${label} ${of(name)}`).join(', ')})`;
}

async function radioRuns() {
  heading(`read and write against the paced virtual radio, ${runs} runs each`);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velquor-web-bench-'));
  const bridges = await startBridges();
  const inPage = await serveWithWorkerRadio(dir);
  const browser = await launchBrowser();
  const rows = [];
  console.log('run\tby\tverb\tok_to_box_s\tframe_span_s\twire_bound_s\tspan_ratio\tround_trips\t' +
              'ms_per_round_trip: over_wire\tradio\tsocket\tpage|program\tload');
  for (let run = 1; run <= runs; ++run) {
    for (const verb of ['read', 'write']) {
      for (const by of ['page', 'page+worker', 'cli']) {
        if (by === 'page+worker' && !inPage) continue;
        const m = by === 'page' ? await pageRun(browser, bridges, verb)
          : by === 'page+worker' ? await workerRun(browser, inPage, verb) : await cliRun(verb, dir);
        const ratio = m.span / m.bound;
        const over = ((m.span - m.bound) * 1000) / m.roundTrips;
        rows.push({ by, verb, ratio, over, ...m });
        console.log(`${run}\t${by}\t${verb}\t${fixed(m.seconds, 3)}\t${fixed(m.span, 3)}\t${fixed(m.bound, 3)}\t` +
                    `${fixed(ratio, 3)}\t${m.roundTrips}\t${fixed(over, 2)}\t${fixed(m.radio, 2)}\t` +
                    `${by === 'cli' ? '-' : fixed(m.socket, 2)}\t${fixed(by === 'cli' ? m.program : m.page, 2)}\t${load()}`);
      }
    }
  }
  const floor = await socketFloor(browser, bridges.echo);
  await browser.close();
  bridges.close();
  inPage?.close();
  fs.rmSync(dir, { recursive: true, force: true });
  console.log(`socket floor: one byte from the page to a node process and back, ${floor.length} times 23 ms apart: ` +
              `median ${fixed(median(floor), 2)} ms, mean ${fixed(mean(floor), 2)} ms (load ${load()})`);
  for (const verb of ['read', 'write']) {
    const of = (by) => rows.filter((r) => r.by === by && r.verb === verb);
    const page = of('page');
    const cli = of('cli');
    // The goal is the page's pacing against the radio: the run with the radio in the page holds
    // it; through the bridge, the bridge's own cost (below) stands beside the page's.
    console.log(`${verb}: page through the bridge, span ratio median ${fixed(median(page.map((r) => r.ratio)), 3)}, worst ` +
                `${fixed(worst(page.map((r) => r.ratio)), 3)}; ` +
                `velquor-cli median ${fixed(median(cli.map((r) => r.ratio)), 3)}; per round trip over the wire: ` +
                `page ${perRoundTrip(page, ['radio', 'socket', 'page'])}, velquor-cli ${perRoundTrip(cli, ['radio', 'program'])}`);
    // What the page's own turn adds to the ratio. The rest of its excess is the way to the radio
    // through the bridge (the browser's socket, the bridge's process, the pseudo-terminal); with a
    // real port the browser's own serial path stands in its place.
    const share = mean(page.map((r) => (r.page * r.roundTrips) / 1000 / r.bound));
    console.log(`${verb}: the page's own turn adds ${fixed(share, 4)} to the ratio`);
    // What the way to the radio alone costs: a page taking no time at all, behind the socket's
    // floor and the radio's own side as velquor-cli sees it, on each round trip.
    const perTrip = mean(floor) + mean(cli.map((r) => r.radio));
    const least = mean(page.map((r) => 1 + (perTrip * r.roundTrips) / 1000 / r.bound));
    console.log(`${verb}: through the bridge, a page that took no time would span ${fixed(least, 3)} x wire ` +
                `(socket floor ${fixed(mean(floor), 2)} + radio ${fixed(mean(cli.map((r) => r.radio)), 2)} ms a round trip)`);
    const inWorker = of('page+worker');
    if (inWorker.length) {
      console.log(`${verb}: the page with the radio in a worker of its own, through its Web Serial path: span ratio median ` +
                  `${fixed(median(inWorker.map((r) => r.ratio)), 3)}, worst ${fixed(worst(inWorker.map((r) => r.ratio)), 3)} ` +
                  `(goal <= 1.04: ${verdict(worst(inWorker.map((r) => r.ratio)) <= 1.04)}); per round trip over the wire ` +
                  `${perRoundTrip(inWorker, ['radio', ['line', 'socket'], 'page'])}`);
    }
  }
}

// -----------------------------------------------------------------------------------------------

console.log(`web bench: ${distDir}, ${os.cpus().length} cores, load average ${load()}`);
if (sections.has('weight')) weight();
if (sections.has('load') || sections.has('edit')) {
  const server = await servePage();
  const dropped = { bytes: [...fs.readFileSync(fullDataFile)], name: 'full.tw', lastChannel: lastChannelText() };
  if (sections.has('load')) await loadTimes(server, dropped);
  if (sections.has('edit')) await editTimes(server, dropped);
  server.close();
}
if (sections.has('radio')) await radioRuns();
