// SPDX-License-Identifier: GPL-3.0-or-later
// The module's clone engine against the virtual radio's protocol model, both WebAssembly, on a
// clock of the test's own: time moves only from one event to the next, so a run of 300 ms reply
// timers takes no real time. The host is a plain object, as a page gives it.
//   VELQUOR_MODULE, VELQUOR_RADIO_MODULE  the built velquor.js and virtual_radio.js
//   VELQUOR_ROOT                          the repository
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

const root = process.env.VELQUOR_ROOT;
const velquor = await (await import(process.env.VELQUOR_MODULE)).default();
const radioModule = await (await import(process.env.VELQUOR_RADIO_MODULE)).default();
const fullFile = new Uint8Array(readFileSync(join(root, 'fuzz/corpus/open/full.tw')));

const RowBytes = 16;
const rows = (image, count) => image.slice(0, count * RowBytes);

// Runs a clone of doc with the radio until it ends. answers: what the user answers the run's
// questions (Retry or Cancel), in order; Cancel when none is left.
function runClone(doc, direction, radio, answers = []) {
  let now = 0;
  let order = 0;
  const queue = [];
  const at = (time, action) => {
    const event = { time, order: order++, action, live: true };
    queue.push(event);
    return event;
  };
  const timers = {};
  const asked = [];
  const frames = [];
  const traced = [];
  const progress = [];
  let result = null;
  let run = null;
  const host = {
    openPort: () => at(now, () => run.portOpened()),
    send(bytes) {
      frames.push(bytes);
      for (const event of radio.feed(bytes)) {
        let time = now;
        for (const part of event.reply) {
          time += part.gapMs;
          at(time, () => run.bytesReceived(part.bytes));
        }
      }
    },
    setTimer(name, ms) {
      if (timers[name]) timers[name].live = false;
      timers[name] = at(now + ms, () => run.timerFired(name));
    },
    cancelTimer(name) {
      if (timers[name]) timers[name].live = false;
    },
    ask(message) {
      asked.push(message);
      if (message.buttons !== 'ok') {
        const answer = answers.shift() ?? 'cancel';
        at(now, () => run.answer(answer));
      }
    },
    traceFrame: (frame) => traced.push(frame),
    progress: (value, maximum, text) => progress.push({ value, maximum, text }),
    finished(ended) {
      result = ended;
      if (ended.message) asked.push(ended.message);
    },
  };
  run = new velquor.CloneRun(doc, direction, host);
  run.start();
  while (result === null && queue.length > 0) {
    queue.sort((a, b) => a.time - b.time || a.order - b.order);
    const event = queue.shift();
    if (!event.live) continue;
    now = event.time;
    event.action();
  }
  run.delete();
  return { result, asked: asked.map((message) => message.text), frames, traced, progress };
}

function editedDocument() {
  const doc = new velquor.Document();
  doc.open(fullFile, 'full.tw');
  doc.enterCell(0, 1, '446.00625');
  doc.enterCell(1, 4, 'D023N');
  doc.chooseListItem(2, 5, 0);
  return doc;
}

test('a read brings the radio memory whole, and the document takes it as a new start', () => {
  const source = editedDocument();
  const radio = new radioModule.VirtualRadio(source.image(), {});
  const doc = new velquor.Document();
  const { result, asked, frames, traced, progress } = runClone(doc, 'read', radio);
  assert.equal(result.outcome, 'completed');
  assert.deepEqual(traced, frames, 'the trace holds every frame as it was sent');
  assert.deepEqual(progress.at(-1), { value: 33, maximum: 33,
                                      text: 'Completion percentage: 100%' });
  assert.equal(result.rowsMoved, 132);
  assert.deepEqual(asked, ['Reading completed!']);
  assert.deepEqual(Array.from(frames[0]), Array.from(new TextEncoder().encode('PROGK37')));
  assert.deepEqual(rows(result.image, 132), rows(source.image(), 132));
  assert.equal(doc.loadRead(result.image), true);
  assert.equal(doc.modified, true);
  assert.deepEqual(doc.row(1), source.row(1));
  radio.delete(); doc.delete(); source.delete();
});

test('a write leaves the document rows in the radio byte for byte', () => {
  const doc = editedDocument();
  doc.markWrite();
  // The radio holds the file as it was before the edits.
  const blank = new velquor.Document();
  blank.open(fullFile, 'full.tw');
  const fresh = new radioModule.VirtualRadio(blank.image(), {});
  const { result, asked } = runClone(doc, 'write', fresh);
  assert.equal(result.outcome, 'completed');
  assert.equal(result.rowsMoved, 130);
  assert.deepEqual(asked, ['Writing completed!']);
  assert.deepEqual(rows(fresh.memory(), 130), rows(doc.image(), 130));
  assert.notDeepEqual(rows(blank.image(), 130), rows(doc.image(), 130));
  fresh.delete(); blank.delete(); doc.delete();
});

// The cases of the desktop's own clone tests: eight failed frames in a row from frame `from`,
// then Cancel at "Check Connection".
const nak = new Uint8Array([0x15]);
const faultCases = [
  { name: 'write, NAK after rows went in', direction: 'write', from: 40, answer: nak,
    failure: 'refused', language: 'en',
    text: 'The radio refused a frame (NAK). The radio may hold part of the file: write it again.' },
  { name: 'read, silent', direction: 'read', from: 30, answer: null, failure: 'noAnswer',
    language: 'en', text: 'The radio did not answer. Nothing was read.' },
  { name: 'read, silent, in Chinese', direction: 'read', from: 30, answer: null,
    failure: 'noAnswer', language: 'zh', text: '对讲机没有应答。未读取任何数据。' },
];

for (const c of faultCases) {
  test(`a failed run gives the desktop texts: ${c.name}`, () => {
    const faults = { silent: [], replace: [] };
    for (let frame = c.from; frame < c.from + 8; ++frame) {
      if (c.answer) faults.replace.push([frame, c.answer]);
      else faults.silent.push(frame);
    }
    const doc = new velquor.Document();
    doc.open(fullFile, 'full.tw');
    doc.language = c.language;
    const radio = new radioModule.VirtualRadio(doc.image(), faults);
    const { result, asked } = runClone(doc, c.direction, radio);
    assert.equal(result.outcome, 'connectionCancelled');
    assert.equal(result.failure, c.failure);
    assert.equal(result.image, null);
    const question = velquor.word('CheckConnection', c.language);
    assert.deepEqual(asked, [question, c.text]);
    radio.delete(); doc.delete();
  });
}

test('Retry at "Check Connection" starts over and completes once the radio answers again', () => {
  const doc = new velquor.Document();
  doc.open(fullFile, 'full.tw');
  const faults = { silent: [5, 6, 7, 8, 9, 10, 11, 12] };
  const radio = new radioModule.VirtualRadio(doc.image(), faults);
  const { result, asked } = runClone(doc, 'read', radio, ['retry']);
  assert.equal(result.outcome, 'completed');
  assert.deepEqual(asked, ['Check Connection. Retry or Cancel?', 'Reading completed!']);
  radio.delete(); doc.delete();
});
