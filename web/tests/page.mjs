// SPDX-License-Identifier: GPL-3.0-or-later
// The page as a user drives it in the tests: real clicks and keys on the menus, the grid and the
// dialogs, through playwright-core.
import assert from 'node:assert/strict';

// Opens the page (with the bridge's address when one is given) and waits for it to be ready.
// Without pickers, the browser's file pickers are hidden so that Open takes the file input and
// Save a download, which a headless browser can answer. init: [script, argument] that the page
// runs before its own scripts.
export async function openPage(context, url, { bridge = null, pickers = false, language = 'en', init = null } = {}) {
  const page = await context.newPage();
  await page.addInitScript(({ pickers, language }) => {
    if (!pickers) {
      delete window.showOpenFilePicker;
      delete window.showSaveFilePicker;
    }
    localStorage.setItem('velquor.language', language);
  }, { pickers, language });
  if (init) await page.addInitScript(...init);
  const address = bridge ? `${url}?serial-bridge=${encodeURIComponent(bridge)}` : url;
  await page.goto(address);
  await page.waitForSelector('body[data-ready="true"]');
  return page;
}

// Clicks the command's item in its menu (by the page command it runs), opening the menu and any
// submenus on the way as a user does.
export async function menu(page, command) {
  const item = page.locator(`[role="menu"] button[data-command="${command}"]`);
  await item.locator('xpath=ancestor::div[@class="menu"]/button[@aria-haspopup]').click();
  const openers = item.locator('xpath=ancestor::div[@class="has-submenu"]/button[@aria-haspopup]');
  const count = await openers.count();
  for (let i = 0; i < count; ++i) await openers.nth(i).click();
  await item.click();
}

// Answers every box that is open (or opens within a moment) with OK, and gives their texts.
export async function answerAnyBoxes(page) {
  const texts = [];
  for (;;) {
    const box = page.locator('#message[open]');
    try {
      await box.waitFor({ timeout: 300 });
    } catch {
      return texts;
    }
    texts.push(await answerBox(page));
  }
}

// Runs Read or Write in the page's clone window, answers the boxes it asks with the answers
// given, and gives the texts of every box it showed, the last being the one it ends with.
export async function clone(page, command, answers = []) {
  await menu(page, command);
  await page.locator('#clone[open] #clone-ok').click();
  const texts = [];
  for (const answer of answers) texts.push(await answerBox(page, answer));
  texts.push(await answerBox(page));
  await page.waitForFunction(() => !document.getElementById('clone').open);
  return texts;
}

export function cell(page, channel, column) {
  return page.locator(`#grid tbody tr:nth-child(${channel + 1}) td:nth-child(${column + 1})`);
}

// Answers the message box that is open with the button named, and gives its text.
export async function answerBox(page, answer = 'ok') {
  const box = page.locator('#message[open]');
  await box.waitFor();
  const text = await box.locator('#message-text').textContent();
  await box.locator(`button[data-answer="${answer}"]`).click();
  return text;
}

// Types text into a cell as a user does: F2 opens the editor, the old text is selected and
// replaced, Enter takes it. A box the entry raises (out of range) is answered with OK.
export async function typeIntoCell(page, channel, column, text) {
  await cell(page, channel, column).click();
  await page.keyboard.press('F2');
  const input = page.locator('#grid td input');
  await input.waitFor();
  await page.keyboard.press('Control+A');
  if (text) await page.keyboard.type(text);
  else await page.keyboard.press('Delete');
  await page.keyboard.press('Enter');
  if (await page.locator('#message[open]').count()) await answerBox(page);
}

export async function chooseInCell(page, channel, column, item) {
  await cell(page, channel, column).click();
  await page.keyboard.press('Enter');
  const list = page.locator('#grid td select');
  await list.waitFor();
  await list.selectOption({ index: item });
  await page.keyboard.press('Enter');
}

// Opens a data file through File > Open and the file input.
export async function openFile(page, path) {
  const chooser = page.waitForEvent('filechooser');
  await menu(page, 'open');
  await (await chooser).setFiles(path);
  const name = path.split('/').pop();
  await page.waitForFunction((name) => document.title.startsWith(name), name);
}

// Saves through Ctrl+S (or Save As) and gives the downloaded file's name and bytes.
export async function saveByDownload(page, keys = 'Control+s') {
  const download = page.waitForEvent('download');
  await page.locator('#grid').focus();
  await page.keyboard.press(keys);
  const file = await download;
  const fs = await import('node:fs');
  return { name: file.suggestedFilename(), bytes: fs.readFileSync(await file.path()) };
}

// The names of the channel plans that come with the page, in menu order (plan.N is the Nth).
export function planNames(page) {
  return page.evaluate(() => fetch('plans/plans.json').then((r) => r.json()).then((plans) => plans.map((p) => p.name)));
}

// Records every Content-Security-Policy violation on the context's pages, kept across reloads of
// a page; policyViolations(page) gives them.
export async function watchPolicy(context) {
  await context.addInitScript(() => {
    document.addEventListener('securitypolicyviolation', (e) => {
      const seen = JSON.parse(sessionStorage.getItem('violations') ?? '[]');
      seen.push(`${e.effectiveDirective}: ${e.blockedURI} (${e.sourceFile}:${e.lineNumber})`);
      sessionStorage.setItem('violations', JSON.stringify(seen));
    });
  });
}

export function policyViolations(page) {
  return page.evaluate(() => JSON.parse(sessionStorage.getItem('violations') ?? '[]'));
}

export function assertSameBytes(actual, expected, what) {
  assert.equal(Buffer.compare(Buffer.from(actual), Buffer.from(expected)), 0, `${what}: the bytes differ`);
}
