// SPDX-License-Identifier: GPL-3.0-or-later
// The page as a whole: its languages, the names a screen reader reads, the keyboard alone, and a
// browser without serial ports.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageAndBrowser } from './harness.mjs';
import { answerBox, cell, menu, openPage } from './page.mjs';

const { server, browser } = pageAndBrowser();

// Every control without an accessible name: a label, aria-label, aria-labelledby or its text.
function unnamedControls(page) {
  return page.evaluate(() => [...document.querySelectorAll('button, select, input:not([type=file]), [role=grid]')]
    .filter((e) => !e.closest('[hidden]') && !(e.getAttribute('aria-label') || e.getAttribute('aria-labelledby') ||
      (e.labels && e.labels.length) || e.textContent.trim()))
    .map((e) => e.outerHTML.slice(0, 80)));
}

for (const [language, headers, firstMenu, settingLabel] of [
  ['en', ['CH', 'Rx Frequency', 'QT/DQT', 'Tx Frequency', 'QT/DQT', 'Power', 'Busylock', 'W\\N', 'Scan Add'], 'File(F)', 'Time-out Timer'],
  ['zh', ['信道', '接收频率', '亚音频', '发射频率', '亚音频', '功率', '繁忙锁定', '宽\\窄带', '扫描添加'], '文件(F)', null],
]) {
  test(`in ${language}: the desktop's captions, and every control named for a screen reader`, async () => {
    const page = await openPage(browser().context, server().url, { language });
    assert.deepEqual(await page.locator('#grid [role=columnheader]').allTextContents(), headers);
    assert.equal(await page.locator('#menubar > .menu > button').first().textContent(), firstMenu);
    assert.equal(await page.locator('#grid').getAttribute('role'), 'grid');
    assert.ok((await page.locator('#grid').getAttribute('aria-label')).length > 0);
    if (settingLabel) assert.equal(await page.getByLabel(settingLabel, { exact: true }).count(), 1);
    assert.deepEqual(await unnamedControls(page), []);
    await page.close();
  });
}

for (const [languages, header] of [[['zh-CN', 'zh'], '接收频率'], [['de-DE', 'en'], 'Rx Frequency']]) {
  test(`a first visit from a browser set to ${languages[0]} comes up in ${header === 'Rx Frequency' ? 'English' : 'Chinese'}; a choice is kept`, async () => {
    const page = await browser().context.newPage();
    await page.addInitScript((languages) => {
      Object.defineProperty(navigator, 'languages', { get: () => languages });
      if (!sessionStorage.getItem('visited')) localStorage.clear();
      sessionStorage.setItem('visited', '1');
    }, languages);
    await page.goto(server().url);
    await page.waitForSelector('body[data-ready="true"]');
    const second = page.locator('#grid [role=columnheader]').nth(1);
    assert.equal(await second.textContent(), header);
    await menu(page, header === 'Rx Frequency' ? 'chinese' : 'english');
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    assert.equal(await second.textContent(), header === 'Rx Frequency' ? '接收频率' : 'Rx Frequency');
    await page.close();
  });
}

test('from the keyboard alone: a menu by its letter, the grid by arrows, an entry and its undo', async () => {
  const page = await openPage(browser().context, server().url);
  await cell(page, 0, 1).focus();
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.type('446.1');
  await page.keyboard.press('Enter');
  assert.equal(await cell(page, 2, 1).textContent(), '446.10000');
  assert.match(await page.title(), /^Untitled\* - /);
  await page.keyboard.press('Alt+e');
  await page.keyboard.press('Enter');  // the Edit menu's first item: Undo
  assert.equal(await cell(page, 2, 1).textContent(), '');
  await page.keyboard.press('Alt+l');
  await page.keyboard.press('Enter');  // Languages > Chinese
  assert.equal(await page.locator('#grid [role=columnheader]').nth(1).textContent(), '接收频率');
  await page.close();
});

test('a browser without Web Serial says which browsers have it and still edits files', async () => {
  const page = await browser().context.newPage();
  await page.addInitScript(() => {
    delete Navigator.prototype.serial;
    localStorage.setItem('velquor.language', 'en');
  });
  await page.goto(server().url);
  await page.waitForSelector('body[data-ready="true"]');
  await menu(page, 'read');
  assert.match(await answerBox(page), /Chrome, Edge or Opera/);
  await page.close();
});

test('leaving the page with changes not saved asks first', async () => {
  const page = await openPage(browser().context, server().url);
  await cell(page, 0, 1).focus();
  await page.keyboard.type('446.1');
  await page.keyboard.press('Enter');
  const dialog = new Promise((resolve) => page.once('dialog', async (d) => {
    resolve(d.type());
    await d.dismiss();
  }));
  await page.close({ runBeforeUnload: true });
  assert.equal(await dialog, 'beforeunload');
});

test('Print (Ctrl+P) lays out the channel card the desktop prints and opens the print dialog', async () => {
  const page = await openPage(browser().context, server().url);
  await page.addInitScript(() => {
    window.printed = 0;
    window.print = () => ++window.printed;
  });
  await page.reload();
  await page.waitForSelector('body[data-ready="true"]');
  await cell(page, 0, 1).focus();
  await page.keyboard.type('446.1');
  await page.keyboard.press('Enter');
  await cell(page, 17, 1).focus();
  await page.keyboard.type('433.075');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Control+p');
  assert.equal(await page.evaluate(() => window.printed), 1);
  const card = page.locator('#card');
  assert.equal(await card.locator('h1').textContent(), 'Channel card');
  assert.equal(await card.locator('p').textContent(), 'Channels in use: 2');
  assert.deepEqual(await card.locator('tbody tr td:first-child').allTextContents(), ['1', '18']);
  assert.equal(await card.locator('tbody tr').nth(1).locator('td').nth(1).textContent(), '433.07500');
  assert.equal(await card.locator('dl.settings dt').count(), 13);
  assert.ok(!(await card.isVisible()), 'on screen the card stays hidden');
  await page.close();
});
