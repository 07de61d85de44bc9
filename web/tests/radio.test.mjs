// SPDX-License-Identifier: GPL-3.0-or-later
// The radio through the page: a read and a write against the virtual radio over the serial
// bridge, byte for byte, and the desktop's texts when the radio is silent, refuses or hangs up.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { nativeBuild, pageAndBrowser, startRadio } from './harness.mjs';
import { answerBox, assertSameBytes, cell, clone, menu, openPage, saveByDownload, typeIntoCell } from './page.mjs';

const { server, browser } = pageAndBrowser();

// What velquor-cli says when it reads a radio with the same faults: the desktop's texts.
async function cliReadText(faults) {
  const radio = await startRadio(faults);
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

// What a radio holds after velquor-cli wrote the file to it.
async function cliWrite(file, faults) {
  const radio = await startRadio(faults);
  try {
    await promisify(execFile)(path.join(nativeBuild, 'cli', 'velquor-cli'),
                              ['write', '--port', radio.link, file]);
  } finally {
    return radio.stop();
  }
}

test('read, edit and write: the radio then holds what velquor-cli writes from the same file', async () => {
  const band = ['--band', '400-480'];
  const radio = await startRadio(band, { server: server() });
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velquor-write-'));
  try {
    const page = await openPage(browser().context, server().url, { bridge: radio.address });
    assert.deepEqual(await clone(page, 'read'), ['Reading completed!']);
    await typeIntoCell(page, 0, 1, '446.00625');
    await typeIntoCell(page, 1, 1, '433.075');
    const edited = await saveByDownload(page, 'Control+Shift+S');
    assert.equal((await clone(page, 'write')).length, 1);
    await page.close();
    const file = path.join(dir, edited.name);
    fs.writeFileSync(file, edited.bytes);
    assertSameBytes(await radio.stop(), await cliWrite(file, band), 'the radio after the page\'s write against velquor-cli\'s');
  } finally {
    await radio.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('the clone window\'s bar moves while the radio runs and stands full beside the completion box', async () => {
  const radio = await startRadio([], { server: server() });
  try {
    const page = await openPage(browser().context, server().url, { bridge: radio.address });
    for (const [command, value, maximum, percent] of [['read', 33, 33, '100%'], ['write', 129, 129, '100%']]) {
      await menu(page, command);
      await page.locator('#clone[open] #clone-ok').click();
      await page.waitForFunction(() => {
        const bar = document.getElementById('clone-progress');
        return bar.value > 0 && bar.value < bar.max;
      }, null, { polling: 'raf' });
      await page.locator('#message[open]').waitFor();
      const shown = await page.evaluate(() => {
        const bar = document.getElementById('clone-progress');
        return { value: bar.value, maximum: bar.max, text: document.getElementById('clone-percent').textContent };
      });
      assert.deepEqual(shown, { value, maximum, text: `Completion percentage: ${percent}` }, `${command}: the bar at the end`);
      await answerBox(page);
    }
    await page.close();
  } finally {
    await radio.stop();
  }
});

// A NAK for every frame from the fourth on, resends included, until the question comes.
const naks = Array.from({ length: 9 }, (_, i) => ['--reply', `${4 + i}:15`]).flat();

for (const [name, faults, last] of [
  ['a silent radio', ['--silent', '1:200'], /Nothing was read/],
  ['a hang-up', ['--hang-up-at', '5'], /lost/],
  ['a radio that refuses a frame', naks, /NAK/],
]) {
  test(`${name}: Check Connection, then the desktop's text`, async () => {
    const expected = await cliReadText(faults);
    const radio = await startRadio(faults, { server: server() });
    try {
      const page = await openPage(browser().context, server().url, { bridge: radio.address });
      const texts = await clone(page, 'read', ['cancel']);
      assert.equal(texts[0], 'Check Connection. Retry or Cancel?');
      assert.match(texts[1], last);
      for (const text of texts) assert.ok(expected.includes(text), `"${text}" is not what velquor-cli said: ${expected}`);
      await page.close();
    } finally {
      await radio.stop();
    }
  });
}

test('a port that cannot be opened says so with the likely cause, and nothing is read', async () => {
  const radio = await startRadio([], { server: server() });
  const page = await openPage(browser().context, server().url, { bridge: radio.address });
  await radio.stop();  // the bridge's device is gone: opening it fails
  await menu(page, 'read');
  await page.locator('#clone[open] #clone-ok').click();
  const text = await answerBox(page);
  assert.match(text, /dialout/);
  assert.ok(await page.locator('#clone[open] #clone-ok').isEnabled(), 'OK can start the run again');
  await page.locator('#clone[open] #clone-cancel').click();
  assert.equal(await cell(page, 0, 1).textContent(), '', 'nothing was read');
  await page.close();
});
