// SPDX-License-Identifier: GPL-3.0-or-later
// The commands on many channels, the history and the lock as a user meets them in the page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { pageAndBrowser } from './harness.mjs';
import { answerAnyBoxes, answerBox, cell, menu, openFile, openPage, typeIntoCell } from './page.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
const { server, browser } = pageAndBrowser();

const column = async (page, col, channels) =>
  Promise.all(channels.map((ch) => cell(page, ch, col).textContent()));

async function chooseRun(page, first, last) {
  await cell(page, first, 0).click();
  await cell(page, last, 0).click({ modifiers: ['Shift'] });
}

test('Set for selected channels changes only the chosen ones, in one step that Undo names', async () => {
  const page = await openPage(browser().context, server().url);
  await openFile(page, path.join(root, 'fuzz/corpus/open/full.tw'));
  const before = await column(page, 5, [0, 1, 2, 3, 4]);
  await chooseRun(page, 1, 3);
  await menu(page, 'setFor.power.0');
  assert.deepEqual(await column(page, 5, [1, 2, 3]), ['Low', 'Low', 'Low']);
  assert.deepEqual(await column(page, 5, [0, 4]), [before[0], before[4]]);
  await page.locator('.menu > button').nth(1).click();
  const undo = page.locator('[role="menu"] button[data-command="undo"]');
  assert.ok(!(await undo.isDisabled()));
  const undoText = await undo.locator('.label').textContent();
  assert.notEqual(undoText, 'Undo', 'the item names the step it takes back');
  assert.ok(!undoText.includes('&'), `no mnemonic mark shows: ${undoText}`);
  await undo.click();
  assert.deepEqual(await column(page, 5, [0, 1, 2, 3, 4]), before);
  await page.close();
});

test('Set for selected with no channel chosen says to choose some first', async () => {
  const page = await openPage(browser().context, server().url);
  await cell(page, 2, 1).click();
  await menu(page, 'setFor.noTx');
  assert.equal(await answerBox(page), 'Choose channels by their number first.');
  await page.close();
});

test('Fill a series fills from the chosen channel; a refused run brings the form back as typed', async () => {
  const page = await openPage(browser().context, server().url);
  await cell(page, 4, 0).click();
  await menu(page, 'fill');
  const form = page.locator('#form[open]');
  await form.locator('#form-field-0').fill('446.00625');
  await form.locator('#form-field-1').fill('banana');
  await form.locator('#form-field-2').fill('3');
  await form.locator('#form-ok').click();
  await answerBox(page);
  assert.equal(await form.locator('#form-field-1').inputValue(), 'banana', 'the form keeps what was typed');
  await form.locator('#form-field-1').fill('12.5');
  await form.locator('#form-ok').click();
  await answerAnyBoxes(page);
  assert.deepEqual(await column(page, 1, [4, 5, 6, 7]), ['446.00625', '446.01875', '446.03125', '']);
  await page.close();
});

test('Sort, Find and Find next (F3) go by frequency', async () => {
  const page = await openPage(browser().context, server().url);
  await typeIntoCell(page, 0, 1, '446.1');
  await typeIntoCell(page, 1, 1, '433.2');
  await typeIntoCell(page, 2, 1, '446.1');
  await chooseRun(page, 0, 2);
  await menu(page, 'sort');
  assert.deepEqual(await column(page, 1, [0, 1, 2]), ['433.20000', '446.10000', '446.10000']);
  await cell(page, 0, 1).click();
  await page.keyboard.press('Control+f');
  await page.locator('#form[open] #form-field-0').fill('446.1');
  await page.keyboard.press('Enter');
  const active = () => page.evaluate(() => document.activeElement?.parentElement?.rowIndex);
  assert.equal(await active(), 2, 'channel 2 (row 2 under the header)');
  await page.keyboard.press('F3');
  assert.equal(await active(), 3);
  await page.keyboard.press('F3');
  assert.equal(await active(), 2, 'round again');
  await page.close();
});

test('Under the lock the table, the band box and the settings take no edit', async () => {
  const page = await openPage(browser().context, server().url);
  await menu(page, 'lock');
  assert.equal(await page.locator('#grid').getAttribute('aria-disabled'), 'true');
  await cell(page, 0, 1).click({ force: true });  // a disabled grid: the click reaches it anyway
  await page.keyboard.press('F2');
  await page.keyboard.type('446.1');
  assert.equal(await page.locator('#grid td input').count(), 0);
  assert.ok(await page.locator('#band').isDisabled());
  assert.ok(await page.locator('#setting-0').isDisabled());
  await menu(page, 'lock');
  await typeIntoCell(page, 0, 1, '446.1');
  assert.equal(await cell(page, 0, 1).textContent(), '446.10000');
  await page.close();
});
