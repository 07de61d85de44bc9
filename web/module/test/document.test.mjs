// SPDX-License-Identifier: GPL-3.0-or-later
// The module's document against the native program: the same steps from the same data file give
// the same file, byte for byte. Run by scripts/test-wasm.sh, which makes the native files first:
//   VELQUOR_MODULE     the built velquor.js
//   VELQUOR_ROOT       the repository (steps.tsv's paths start there)
//   VELQUOR_REFERENCE  a folder with steps.tw (document_steps), plan.tw, import-replace.tw and
//                      import-merge.tw (velquor-cli plan and import-csv) from base.tw
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

const root = process.env.VELQUOR_ROOT;
const reference = process.env.VELQUOR_REFERENCE;
const { default: createVelquor } = await import(process.env.VELQUOR_MODULE);
const velquor = await createVelquor();

const read = (path) => new Uint8Array(readFileSync(path));
const text = (path) => readFileSync(path, 'utf8');

function opened(path) {
  const doc = new velquor.Document();
  assert.deepEqual(doc.open(read(path), path), { ok: true });
  return doc;
}

// Makes one line of steps.tsv through the module, as document_steps makes it natively.
function makeStep(doc, fields) {
  const [verb, ...rest] = fields;
  const number = (i) => Number(rest[i]);
  switch (verb) {
    case 'open': assert.equal(doc.open(read(join(root, rest[0])), rest[0]).ok, true); return;
    case 'language': doc.language = rest[0]; return;
    case 'cell': doc.enterCell(number(0), number(1), rest[2]); return;
    case 'list': doc.chooseListItem(number(0), number(1), number(2)); return;
    case 'undo': doc.undo(); return;
    case 'redo': doc.redo(); return;
    case 'plan': doc.placePlan(text(join(root, rest[0])), rest[1], number(2)); return;
    case 'import': doc.importCsv(text(join(root, rest[0])), rest[1] === 'merge'); return;
    case 'setting': doc.chooseSetting(number(0), number(1)); return;
  }
  assert.fail(`a step the test does not know: ${fields.join(' ')}`);
}

test('the steps of steps.tsv save the file the native document saves', () => {
  const doc = new velquor.Document();
  const lines = text(join(root, 'web/module/test/steps.tsv')).split('\n');
  for (const line of lines) {
    if (line === '' || line.startsWith('#')) continue;
    makeStep(doc, line.split('\t'));
  }
  assert.equal(doc.modified, true);
  const saved = doc.save('steps.tw');
  assert.deepEqual(saved, read(join(reference, 'steps.tw')));
  assert.equal(doc.modified, false);
  assert.equal(doc.name, 'steps.tw');
  doc.delete();
});

test('the grid\'s text of every row in one string is each row() in turn, in either language', () => {
  const doc = opened(join(root, 'fuzz/corpus/open/full.tw'));
  for (const language of ['en', 'zh']) {
    doc.language = language;
    const rows = doc.rowsText().split('\n').map((line) => line.split('\t'));
    assert.equal(rows.length, doc.channelCount);
    rows.forEach((cells, channel) => assert.deepEqual(cells, doc.row(channel), `channel ${channel + 1} in ${language}`));
  }
  doc.newFile();
  assert.deepEqual(doc.rowsText().split('\n')[0].split('\t'), doc.row(0), 'an empty channel: eight empty texts');
  doc.delete();
});

test('cells take the grid texts of both languages and say what they adjusted', () => {
  const doc = opened(join(root, 'fuzz/corpus/open/full.tw'));
  const cell = doc.enterCell(3, 1, '500');
  assert.deepEqual(cell, { status: 'done', outOfRange: true,
                           message: 'Frequency is out of range' });
  assert.equal(doc.row(3)[0], '470.00000');
  assert.equal(doc.enterCell(4, 2, '88.5').status, 'done');
  doc.language = 'zh';
  assert.equal(doc.enterCell(4, 2, '无').status, 'done');
  assert.equal(doc.row(4)[1], '无');
  assert.equal(doc.enterCell(4, 2, '无').status, 'unchanged');
  assert.equal(doc.enterCell(5, 2, '两百').status, 'unchanged', 'a tone text that is no number');
  assert.deepEqual(doc.listItems(5), ['低', '高']);
  assert.equal(doc.chooseListItem(5, 5, 0).status, 'done');
  assert.equal(doc.row(5)[4], '低');
  doc.language = 'en';
  assert.equal(doc.row(5)[4], 'Low');
  assert.equal(doc.row(4)[1], 'None');
  assert.deepEqual(doc.enterCell(3, 1, '446.1'), { status: 'done', outOfRange: false, message: '' });
  doc.delete();
});

test('undo and redo walk the history and name their steps in the language in force', () => {
  const doc = opened(join(root, 'fuzz/corpus/open/full.tw'));
  assert.deepEqual(doc.history(), { canUndo: false, canRedo: false, undoText: '&Undo',
                                    redoText: '&Redo' });
  doc.chooseListItem(0, 5, 0);
  doc.sortChannels([]);
  assert.match(doc.history().undoText, /^&Undo ./);
  doc.language = 'zh';
  assert.match(doc.history().undoText, /^撤销/);
  assert.equal(doc.undo().status, 'done');
  assert.equal(doc.undo().status, 'done');
  assert.equal(doc.undo().status, 'unchanged');
  assert.equal(doc.modified, false);
  assert.equal(doc.redo().status, 'done');
  assert.equal(doc.history().canRedo, true);
  doc.locked = true;
  assert.equal(doc.enterCell(0, 1, '446').status, 'locked');
  assert.equal(doc.undo().status, 'locked');
  doc.delete();
});

test('plan and import-csv make the files velquor-cli makes, and count what they did', () => {
  const base = join(reference, 'base.tw');
  const doc = opened(base);
  const plan = doc.placePlan(text(join(root, 'data/plans/PMR446.csv')), 'PMR446', 3);
  assert.equal(plan.status, 'done');
  assert.deepEqual(doc.save('plan.tw'), read(join(reference, 'plan.tw')));
  doc.delete();

  const csv = text(join(root, 'web/module/test/channels.csv'));
  for (const merge of [false, true]) {
    const imported = opened(base);
    const outcome = imported.importCsv(csv, merge);
    assert.equal(outcome.status, 'done');
    assert.ok(outcome.adjustments.some((line) => line.includes('Mid')), outcome.adjustments.join('\n'));
    const name = merge ? 'import-merge.tw' : 'import-replace.tw';
    assert.deepEqual(imported.save(name), read(join(reference, name)));
    imported.delete();
  }
});

test('refusals come back as values with the window texts', () => {
  const doc = new velquor.Document();
  const notAFile = doc.open(new Uint8Array([1, 2, 3]), 'x.tw');
  assert.equal(notAFile.ok, false);
  assert.equal(notAFile.message.text, 'Incorrect File Type.');
  assert.equal(notAFile.message.title, 'Error');
  const plan = doc.placePlan('Location,Frequency\n1,446.1\n', 'Mine', 127 + 5);
  assert.equal(plan.status, 'refused');
  assert.notEqual(plan.refusal, '');
  const csv = doc.importCsv('Location,Frequency\n1,abc\n', false);
  assert.equal(csv.status, 'refused');
  assert.equal(csv.refusals.length, 1);
  const paste = doc.paste('1\tnot a frequency\n', 0);
  assert.equal(paste.status, 'refused');
  assert.match(paste.refusal, /^Nothing was pasted/);
  assert.equal(doc.changeBand(7).status, 'refused');
  assert.equal(doc.moveChannels([0], -1).status, 'refused');
  // Channels that are none of the grid's refuse a command whole, before the document sees it.
  assert.equal(doc.sortChannels([0, 128]).status, 'refused');
  assert.equal(doc.setFor([-1], 'power', 0).status, 'refused');
  assert.equal(doc.copy([200]), '');
  assert.equal(doc.chooseModel(1).status, 'done');
  assert.equal(doc.channelCount, 16);
  assert.equal(doc.paste('446\n', 16).status, 'refused');
  assert.equal(doc.setFor([15, 3, 3], 'power', 0).status, 'unchanged', 'empty channels take no field');
  doc.delete();
});
