// SPDX-License-Identifier: GPL-3.0-or-later
// Files through the page: the same steps made by clicks and keys in the page and by the native
// document (document_steps) give the same data file, byte for byte.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { nativeBuild, pageAndBrowser } from './harness.mjs';
import { answerAnyBoxes, answerBox, assertSameBytes, cell, chooseInCell, menu, openFile, openPage,
         planNames, saveByDownload, typeIntoCell } from './page.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
const { server, browser } = pageAndBrowser();

// The steps of a steps file (document_steps' format) made in the page.
async function makeSteps(page, steps) {
  for (const line of steps.split('\n')) {
    if (!line || line.startsWith('#')) continue;
    const [verb, ...f] = line.split('\t');
    if (verb === 'open') await openFile(page, path.join(root, f[0]));
    else if (verb === 'language') await menu(page, f[0] === 'zh' ? 'chinese' : 'english');
    else if (verb === 'cell') await typeIntoCell(page, Number(f[0]), Number(f[1]), f[2] ?? '');
    else if (verb === 'list') await chooseInCell(page, Number(f[0]), Number(f[1]), Number(f[2]));
    else if (verb === 'setting') await page.locator(`#setting-${f[0]}`).selectOption({ index: Number(f[1]) });
    else if (verb === 'plan') await placePlan(page, f[1], Number(f[2]));
    else if (verb === 'import') await importCsv(page, path.join(root, f[0]), f[1] === 'merge');
    else if (verb === 'paste') await paste(page, fs.readFileSync(path.join(root, f[0]), 'utf8'), Number(f[1]));
    else if (verb === 'undo' || verb === 'redo') {
      await cell(page, 0, 0).click();
      await page.keyboard.press(verb === 'undo' ? 'Control+z' : 'Control+y');
    } else throw new Error(`a step the page test cannot make: ${line}`);
  }
}

// File > Channel plans > the plan, from the channel chosen by its number.
async function placePlan(page, name, first) {
  await cell(page, first, 0).click();
  const plans = await planNames(page);
  await menu(page, `plan.${plans.indexOf(name)}`);
  await answerAnyBoxes(page);
}

async function importCsv(page, file, merge) {
  const chooser = page.waitForEvent('filechooser');
  await menu(page, 'importCsv');
  await (await chooser).setFiles(file);
  await answerBox(page, merge ? 'no' : 'yes');
  await answerAnyBoxes(page);
}

// The text on the system clipboard, then Ctrl+V on the channel chosen by its number.
async function paste(page, text, first) {
  await page.evaluate((text) => navigator.clipboard.writeText(text), text);
  await cell(page, first, 0).click();
  await page.keyboard.press('Control+v');
  await answerAnyBoxes(page);
}

function nativeSteps(steps) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velquor-steps-'));
  const stepsFile = path.join(dir, 'steps.tsv');
  const out = path.join(dir, 'out.tw');
  fs.writeFileSync(stepsFile, steps);
  execFileSync(path.join(nativeBuild, 'tests', 'document', 'document_steps'), [stepsFile, root, out]);
  const bytes = fs.readFileSync(out);
  fs.rmSync(dir, { recursive: true, force: true });
  return bytes;
}

test('cell entries in both languages, lists, undo and redo save the native document\'s file', async () => {
  const steps = fs.readFileSync(path.join(root, 'web', 'tests', 'steps.tsv'), 'utf8');
  const page = await openPage(browser().context, server().url);
  await makeSteps(page, steps);
  const saved = await saveByDownload(page);
  assert.equal(saved.name, 'full.tw');
  assertSameBytes(saved.bytes, nativeSteps(steps), 'the page\'s save against document_steps');
  assert.match(await page.title(), /^full\.tw - /, 'saved: no mark of changes in the title');
  await page.close();
});

test('a plan, a CSV import and a paste of the desktop\'s text save the native document\'s file', async () => {
  const steps = fs.readFileSync(path.join(root, 'web', 'tests', 'lists-steps.tsv'), 'utf8');
  const page = await openPage(browser().context, server().url);
  await makeSteps(page, steps);
  assert.equal(await cell(page, 20, 1).textContent(), '446.00625', 'PMR446 from channel 21');
  const saved = await saveByDownload(page);
  assertSameBytes(saved.bytes, nativeSteps(steps), 'the page\'s save against document_steps');
  await page.close();
});

test('an entry out of the band says so in a Caution box, and the title marks the change', async () => {
  const page = await openPage(browser().context, server().url, { language: 'zh' });
  await openFile(page, path.join(root, 'fuzz/corpus/open/full.tw'));
  await cell(page, 2, 1).click();
  await page.keyboard.press('F2');
  await page.keyboard.press('Control+A');
  await page.keyboard.type('999');
  await page.keyboard.press('Enter');
  assert.equal(await answerBox(page), '频率超出范围.');
  assert.match(await page.title(), /^full\.tw\* - /);
  await page.close();
});

test('Open refuses a file that is not a data file and keeps the document', async () => {
  const page = await openPage(browser().context, server().url);
  await openFile(page, path.join(root, 'fuzz/corpus/open/full.tw'));
  const before = await cell(page, 0, 1).textContent();
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velquor-bad-'));
  const bad = path.join(dir, 'notes.tw');
  fs.writeFileSync(bad, 'not a radio file at all'.repeat(20));
  const chooser = page.waitForEvent('filechooser');
  await menu(page, 'open');
  await (await chooser).setFiles(bad);
  const text = await answerBox(page);
  assert.ok(text.length > 0);
  assert.match(await page.title(), /^full\.tw - /);
  assert.equal(await cell(page, 0, 1).textContent(), before);
  fs.rmSync(dir, { recursive: true, force: true });
  await page.close();
});

test('with the browser\'s file pickers, Save writes back to the file that was opened', async () => {
  const original = fs.readFileSync(path.join(root, 'fuzz/corpus/open/full.tw'));
  const page = await openPage(browser().context, server().url, { pickers: true });
  // The pickers answered as a user would, with a file held in the page: what a write leaves in it
  // is what the browser would leave in the file on disk.
  await page.evaluate((bytes) => {
    const file = { name: 'club.tw', bytes: new Uint8Array(bytes), writes: 0 };
    const handle = {
      name: file.name,
      getFile: async () => new File([file.bytes], file.name),
      createWritable: async () => {
        const parts = [];
        return {
          write: async (chunk) => parts.push(new Uint8Array(chunk)),
          close: async () => {
            file.bytes = new Uint8Array(await new Blob(parts).arrayBuffer());
            ++file.writes;
          },
          abort: async () => {},
        };
      },
    };
    window.pickedFile = file;
    window.showOpenFilePicker = async () => [handle];
    window.showSaveFilePicker = async () => { throw new Error('Save must not ask for a new file'); };
  }, [...original]);
  await menu(page, 'open');
  await page.waitForFunction(() => document.title.startsWith('club.tw'));
  await typeIntoCell(page, 3, 1, '446.1');
  assert.match(await page.title(), /^club\.tw\* - /);
  await page.keyboard.press('Control+s');
  await page.waitForFunction(() => window.pickedFile.writes === 1);
  assert.match(await page.title(), /^club\.tw - /);
  const written = Buffer.from(await page.evaluate(() => [...window.pickedFile.bytes]));
  const steps = `open\tfuzz/corpus/open/full.tw\ncell\t3\t1\t446.1\n`;
  assertSameBytes(written, nativeSteps(steps), 'the file written in place against document_steps');
  await page.close();
});
