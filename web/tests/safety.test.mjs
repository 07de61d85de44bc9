// SPDX-License-Identifier: GPL-3.0-or-later
// What the page may reach: its Content-Security-Policy holds through a whole session (a read and
// a write over the serial bridge, a file opened, edited and saved, the menus, the forms, a CSV
// export and the card) without one violation, every request and socket goes to the page's own
// origin, and a serial-bridge address that names another origin is ignored.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { fullDataFile, pageAndBrowser, servePage, startRadio } from './harness.mjs';
import { answerAnyBoxes, answerBox, chooseInCell, clone, menu, openFile, openPage, policyViolations, saveByDownload,
         typeIntoCell, watchPolicy } from './page.mjs';

const { server, browser } = pageAndBrowser();

test('a whole session breaks no rule of the page\'s policy and reaches nothing beyond its origin', async () => {
  const context = browser().context;
  await watchPolicy(context);
  const foreign = [];
  // A socket's origin is the page's with ws: for http:.
  const note = (what, origin) => (url) => {
    if (new URL(url).origin !== origin) foreign.push(`${what} ${url}`);
  };
  const onRequest = (request) => note('request', server().origin)(request.url());
  context.on('request', onRequest);
  const radio = await startRadio([], { server: server() });
  try {
    const page = await openPage(context, server().url, { bridge: radio.address });
    const consoleViolations = [];
    page.on('console', (message) => /Content Security Policy/i.test(message.text()) && consoleViolations.push(message.text()));
    const sockets = [];
    page.on('websocket', (socket) => {
      sockets.push(socket.url());
      note('socket', server().origin.replace(/^http/, 'ws'))(socket.url());
    });

    await openFile(page, fullDataFile);
    await typeIntoCell(page, 0, 1, '446.00625');
    await chooseInCell(page, 0, 5, 1);
    await page.keyboard.press('Control+z');
    await menu(page, 'find');
    await page.locator('#form[open] #form-cancel').click();
    await menu(page, 'fill');
    await page.locator('#form[open] #form-cancel').click();
    const saved = await saveByDownload(page, 'Control+Shift+S');
    assert.ok(saved.bytes.length > 0);
    assert.deepEqual(await clone(page, 'read'), ['Reading completed!']);
    assert.equal((await clone(page, 'write')).length, 1);
    await menu(page, 'plan.0');
    await answerAnyBoxes(page);
    const exported = page.waitForEvent('download');
    await menu(page, 'exportCsv');
    await answerAnyBoxes(page);
    assert.match(fs.readFileSync(await (await exported).path(), 'utf8'), /Frequency/);
    await page.evaluate(() => (window.print = () => {}));
    await menu(page, 'print');
    assert.ok(await page.locator('#card table tbody tr').count() > 0, 'the card was laid out');
    await menu(page, 'about');
    await answerBox(page);

    assert.deepEqual(await policyViolations(page), []);
    assert.deepEqual(consoleViolations, []);
    assert.ok(sockets.length >= 2, 'the read and the write went over the bridge');
    assert.deepEqual(foreign, []);
    await page.close();
  } finally {
    context.off('request', onRequest);
    await radio.stop();
  }
});

test('a serial-bridge address on any other origin is ignored: the page opens no socket to it', async () => {
  // A second server with a radio of its own: a bridge the page must not take.
  const other = await servePage();
  const radio = await startRadio([], { server: other });
  const own = server().bridge(radio.link);
  try {
    const port = new URL(server().url).port;
    const cases = [
      ['another port', radio.address, false],
      ['another host name for the same port', radio.address.replace(/:\d+\//, `:${port}/`).replace('127.0.0.1', 'localhost'), false],
      ['wss beside http', own.address.replace('ws:', 'wss:'), false],
      ['not a socket at all', own.address.replace('ws:', 'http:'), false],
      ['the page\'s own origin', own.address, true],
    ];
    for (const [name, address, taken] of cases) {
      const page = await openPage(browser().context, server().url, { bridge: address });
      const sockets = [];
      page.on('websocket', (socket) => sockets.push(socket.url()));
      await menu(page, 'read');
      await page.locator('#clone[open] #clone-ok').click();
      if (taken) {
        await page.waitForFunction(() => document.querySelector('#message[open]') !== null, null, { timeout: 30_000 });
        assert.deepEqual(sockets, [address], name);
      } else {
        // The page asks the browser's own chooser instead, which stays open headless.
        await page.waitForTimeout(1000);
        assert.deepEqual(sockets, [], name);
      }
      await page.close();
    }
  } finally {
    own.close();
    await radio.stop();
    other.close();
  }
});
