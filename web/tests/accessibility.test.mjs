// SPDX-License-Identifier: GPL-3.0-or-later
// The page as assistive technology meets it. axe-core audits every state a user reaches (the main
// window in English and Chinese, a file in the grid, the menus, the cell editors, the clone window
// before and during a read, a message box and the forms) and allows no serious or critical
// violation. Chromium's own accessibility tree then gives the names a screen reader reads, which
// must be the captions the page shows, in the page's language.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { fullDataFile, pageAndBrowser, startRadio } from './harness.mjs';
import { cell, menu, openFile, openPage } from './page.mjs';

const { server, browser } = pageAndBrowser();

// axe's source, run in the page through the DevTools protocol's evaluate: that is not a script
// the page loads, so the page's Content-Security-Policy (no inline script) does not stop it.
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// The serious and critical violations axe finds in the page as it is now, each as its rule and
// the elements that break it.
async function violations(page) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => `${v.id} (${v.impact}): ${v.help}\n` +
        v.nodes.map((n) => `  ${n.target.join(' ')}: ${n.failureSummary.replace(/\n\s*/g, ' ')}`).join('\n'));
  });
}

// Each state a user reaches, made as a user makes it, from a page just opened (with a radio on
// the bridge where the state needs one).
const states = [
  ['the main window', async () => {}],
  ['a file in the grid, channels chosen', async (page) => {
    await openFile(page, fullDataFile);
    await cell(page, 2, 0).click();
    await cell(page, 4, 0).click({ modifiers: ['Shift'] });
  }],
  ['the File menu with its channel plans open', async (page) => {
    await page.keyboard.press('Alt+f');
    await page.locator('#menubar [role=menu]:not([hidden]) button[aria-haspopup=menu]').first().click();
  }],
  ['a frequency being typed into a cell', async (page) => {
    await cell(page, 0, 1).click();
    await page.keyboard.type('446.1');
  }],
  ['a tone cell open with its suggestions', async (page) => {
    await cell(page, 0, 2).click();
    await page.keyboard.press('F2');
  }],
  ['a list cell open', async (page) => {
    await openFile(page, fullDataFile);
    await cell(page, 0, 5).click();
    await page.keyboard.press('Enter');
    await page.locator('#grid td select').waitFor();
  }],
  ['the grid locked', async (page) => {
    await openFile(page, fullDataFile);
    await menu(page, 'lock');
  }],
  ['the clone window', async (page) => {
    await menu(page, 'read');
    await page.locator('#clone[open]').waitFor();
  }],
  ['the clone window during a read', async (page) => {
    await menu(page, 'read');
    await page.locator('#clone[open] #clone-ok').click();
    await page.waitForFunction(() => document.getElementById('clone-progress')?.value > 0);
  }, { radio: true }],
  ['a message box (About)', async (page) => {
    await menu(page, 'about');
    await page.locator('#message[open]').waitFor();
  }],
  ['a warning box (out of range)', async (page) => {
    await cell(page, 0, 1).click();
    await page.keyboard.type('999');
    await page.keyboard.press('Enter');
    await page.locator('#message[open]').waitFor();
  }],
  ['the unsaved-changes question', async (page) => {
    await cell(page, 0, 1).click();
    await page.keyboard.type('446.1');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Control+o');
    await page.locator('#message[open]').waitFor();
  }],
  ['Fill a series', async (page) => {
    await menu(page, 'fill');
    await page.locator('#form[open]').waitFor();
  }],
  ['Find', async (page) => {
    await page.locator('#grid').focus();
    await page.keyboard.press('Control+f');
    await page.locator('#form[open]').waitFor();
  }],
  ['Set for selected: receive tone', async (page) => {
    await cell(page, 0, 0).click();
    await menu(page, 'setFor.rxTone');
    await page.locator('#form[open]').waitFor();
  }],
  ['Set for selected: transmit offset', async (page) => {
    await cell(page, 0, 0).click();
    await menu(page, 'setFor.txOffset');
    await page.locator('#form[open]').waitFor();
  }],
];

for (const language of ['en', 'zh']) {
  test(`in ${language}: axe finds no serious or critical violation in any state of the page`, async (t) => {
    for (const [name, make, { radio: withRadio = false } = {}] of states) {
      await t.test(name, async () => {
        const radio = withRadio ? await startRadio([], { server: server() }) : null;
        const page = await openPage(browser().context, server().url, { language, bridge: radio?.address });
        try {
          await make(page);
          assert.deepEqual(await violations(page), [], `${name} in ${language}`);
        } finally {
          await page.close();
          await radio?.stop();
        }
      });
    }
  });
}

test('the audit sees what it is there for: a nameless button and text too faint to read', async () => {
  const page = await openPage(browser().context, server().url);
  await page.evaluate(() => {
    document.getElementById('toolbar').append(document.createElement('button'));
    document.getElementById('status').style.color = '#c8c8c8';
  });
  const found = (await violations(page)).map((v) => v.split(' ')[0]);
  assert.deepEqual(found.sort(), ['button-name', 'color-contrast']);
  await page.close();
});

// The controls a screen reader names, as Chromium's accessibility tree gives them: role, name and
// shortcut keys, in the page's order. The closed menus are opened for it, as a user opens them.
const namedControls = '#menubar button, #menubar [role=menu], #toolbar button, main select, #grid, #grid th';

async function readNames(page) {
  await page.evaluate(() => {
    for (const menu of document.querySelectorAll('#menubar [role=menu]')) menu.hidden = false;
  });
  const cdp = await page.context().newCDPSession(page);
  try {
    const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
    const { nodeIds } = await cdp.send('DOM.querySelectorAll', { nodeId: root.nodeId, selector: namedControls });
    const read = [];
    for (const nodeId of nodeIds) {
      const [node] = (await cdp.send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: false })).nodes;
      const keys = node.properties?.find((p) => p.name === 'keyshortcuts')?.value.value ?? '';
      read.push({ role: node.role?.value, name: node.name?.value ?? '', keys });
    }
    return read;
  } finally {
    await cdp.detach();
  }
}

// What a sighted user reads as each of those controls' captions: a button's caption without the
// keys beside it, a list's label, a column's header, a menu's or the grid's title.
function shownCaptions(page) {
  return page.evaluate((selector) => [...document.querySelectorAll(selector)].map((e) => {
    if (e.tagName === 'SELECT') return e.labels[0].textContent;
    if (e.getAttribute('role') === 'menu') return e.previousElementSibling.querySelector('.label')?.textContent ?? e.previousElementSibling.textContent;
    if (e.id === 'grid') return window.velquor.words().say('ChannelTableName');
    return (e.querySelector(':scope > .label') ?? e).textContent.trim();
  }), namedControls);
}

test('every control is read by the caption the page shows, in its language, even after a switch', async () => {
  const names = {};
  for (const [language, switchTo] of [['en', null], ['zh', null], ['en', 'chinese']]) {
    const page = await openPage(browser().context, server().url, { language });
    if (switchTo) await menu(page, switchTo);
    const read = await readNames(page);
    assert.deepEqual(read.map((n) => n.name), await shownCaptions(page), `${language}${switchTo ? ` then ${switchTo}` : ''}`);
    names[switchTo ?? language] = read;
    await page.close();
  }
  // A page switched to Chinese reads as one that started in Chinese: no name is left behind.
  assert.deepEqual(names.chinese, names.zh);
  // The keys shown beside an item, and a menu's Alt+letter, are read as its shortcut keys.
  const shortcuts = Object.fromEntries(names.en.filter((n) => n.keys).map((n) => [n.name, n.keys]));
  assert.equal(shortcuts['File(F)'], 'Alt+F');
  assert.equal(shortcuts['Open(O)'], 'Control+O');
  assert.equal(shortcuts['Redo'], 'Control+Y Control+Shift+Z');
});

// The keyboard alone, after a command or a window: the focus goes back to the cell it was in, so
// that the arrows and typing go on in the grid.
for (const [what, keys] of [
  ['a command from a menu (Edit > Select All Channels)', ['Alt+e', 'End', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'Enter']],
  ['a box from a menu (Help > About), answered', ['Alt+h', 'Enter', 'Enter']],
  ['a form from its key (Find), cancelled', ['Control+f', 'Escape']],
  ['the clone window from its key, cancelled', ['Control+r', 'Escape']],
  ['a menu left by Escape twice', ['Alt+f', 'Escape', 'Escape']],
]) {
  test(`from the keyboard alone, ${what} gives the focus back to the grid`, async () => {
    const page = await openPage(browser().context, server().url);
    await cell(page, 3, 1).click();
    for (const key of keys) await page.keyboard.press(key);
    await page.locator('dialog[open]').waitFor({ state: 'detached' }).catch(() => {});
    await page.keyboard.press('ArrowDown');
    await page.keyboard.type('446.1');
    await page.keyboard.press('Enter');
    assert.equal(await cell(page, 4, 1).textContent(), '446.10000');
    await page.close();
  });
}
