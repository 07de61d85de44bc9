// SPDX-License-Identifier: GPL-3.0-or-later
// The radio through the page: a read and a write against the virtual radio over the serial
// bridge, byte for byte, and the desktop's texts when the radio is silent, refuses or hangs up.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { launchBrowser, nativeBuild, servePage, startRadio } from './harness.mjs';
import { answerBox, assertSameBytes, menu, openPage, saveByDownload, typeIntoCell } from './page.mjs';

let server;
let browser;

before(async () => {
  server = await servePage();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.close();
});

// Runs Read or Write in the page's clone window and gives the text of the box it ends with.
async function clone(page, command, answers = []) {
  await menu(page, command);
  await page.locator('#clone[open] #clone-ok').click();
  for (const answer of answers) await answerBox(page, answer);
  const text = await answerBox(page);
  await page.locator('#clone[open]').waitFor({ state: 'detached' }).catch(() => {});
  await page.waitForFunction(() => !document.getElementById('clone').open);
  return text;
}

// What velquor-cli says when it reads a radio with the same faults: the desktop's texts.
async function cliReadText(faults) {
  const radio = await startRadio(faults, { bridge: false });
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velquor-cli-'));
  try {
    await promisify(execFile)(path.join(nativeBuild, 'cli', 'velquor-cli'),
                              ['read', '--port', radio.link, '-o', path.join(dir, 'r.tw')]);
    return '';
  } catch (error) {
    return `${error.stdout}${error.stderr}`;
  } finally {
    await radio.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

test('read, edit and write: the radio holds the page\'s document byte for byte', async () => {
  const radio = await startRadio(['--band', '400-480']);
  try {
    const page = await openPage(browser.context, server.url, { bridge: radio.address });
    assert.equal(await clone(page, 'read'), 'Reading completed!');
    await typeIntoCell(page, 0, 1, '446.00625');
    await typeIntoCell(page, 1, 1, '433.075');
    assert.match(await clone(page, 'write'), /./);
    const saved = await saveByDownload(page, 'Control+Shift+S');
    await page.close();
    const memory = await radio.stop();
    assertSameBytes(memory, saved.bytes, 'the radio\'s memory against the page\'s file');
  } finally {
    await radio.stop();
  }
});

for (const [name, faults] of [
  ['a silent radio', ['--silent', '1:200']],
  ['a hang-up', ['--hang-up-at', '5']],
  ['a refused block', ['--reply', '4:15']],
]) {
  test(`${name} ends the read with the desktop's text`, async () => {
    const expected = await cliReadText(faults);
    const radio = await startRadio(faults);
    try {
      const page = await openPage(browser.context, server.url, { bridge: radio.address });
      const answers = name === 'a silent radio' ? ['cancel'] : [];
      const text = await clone(page, 'read', answers);
      assert.ok(expected.includes(text), `"${text}" is not what velquor-cli said: ${expected}`);
      await page.close();
    } finally {
      await radio.stop();
    }
  });
}
