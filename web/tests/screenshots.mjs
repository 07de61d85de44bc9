// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the web page for the README, in Debian's headless Chromium at 1280 x 800:
//   web-page-en.png  the page holding channels placed from two channel plans, in English;
//   web-page-zh.png  the same in Chinese;
//   web-clone.png    the clone window in the middle of a read from the paced virtual radio;
//   web-card.png     the channel card as it prints (print media), once Print has laid it out, the
//                    whole card at the width of an A4 page (794 pixels).
//
//   node tests/screenshots.mjs [OUTDIR]      (default docs/screenshots; run by scripts/screenshots.sh)
//
// Needs the built page (VELQUOR_WEB_DIST, default web/dist) and velquor-radio-sim
// (VELQUOR_BUILD, default build/). Chinese needs a CJK font: fonts-wqy-zenhei.
import fs from 'node:fs';
import path from 'node:path';
import { launchBrowser, repoRoot, servePage, startRadio } from './harness.mjs';
import { answerAnyBoxes, cell, menu, openPage, planNames } from './page.mjs';

const out = path.resolve(process.argv[2] ?? path.join(repoRoot, 'docs', 'screenshots'));
const viewport = { width: 1280, height: 800 };
// The plans placed, by name, and the channel (from 0) each starts at.
const plans = [['FRS', 0], ['PMR446', 22]];

fs.mkdirSync(out, { recursive: true });
const server = await servePage();
const browser = await launchBrowser();

async function open(language, bridge = null) {
  const page = await openPage(browser.context, server.url, { language, bridge });
  await page.setViewportSize(viewport);
  return page;
}

// File > Channel plans > the plan, from the channel given, answering what the page asks with OK.
async function placePlans(page) {
  const names = await planNames(page);
  for (const [name, first] of plans) {
    if (!names.includes(name)) throw new Error(`no channel plan ${name} in the page`);
    await cell(page, first, 0).click();
    await menu(page, `plan.${names.indexOf(name)}`);
    await answerAnyBoxes(page);
  }
  // Channel 1 chosen and its frequency the active cell, as a user leaves it.
  await cell(page, 0, 0).click();
  await cell(page, 0, 1).click();
}

// Waits for the page's fonts and a painted frame, then saves the viewport (or the whole page).
async function shoot(page, name, fullPage = false) {
  await page.evaluate(() => document.fonts.ready.then(() => new Promise((r) => requestAnimationFrame(() => r()))));
  await page.screenshot({ path: path.join(out, name), fullPage });
  console.log(path.join(out, name));
}

try {
  for (const language of ['en', 'zh']) {
    const page = await open(language);
    await placePlans(page);
    await shoot(page, `web-page-${language}.png`);
    if (language === 'en') {
      // Print lays the card out, then asks the browser for its print dialog, which a headless
      // browser does not show: the card is pictured as print media shows it.
      await page.evaluate(() => (window.print = () => {}));
      await page.keyboard.press('Control+p');
      await page.locator('#card h1').waitFor({ state: 'attached' });
      await page.emulateMedia({ media: 'print' });
      await page.setViewportSize({ width: 794, height: viewport.height });
      await shoot(page, 'web-card.png', true);
    }
    await page.close();
  }

  // The read is caught when the bar has passed two fifths.
  const radio = await startRadio([], { server });
  try {
    const page = await open('en', radio.address);
    await placePlans(page);
    await menu(page, 'read');
    await page.locator('#clone[open] #clone-ok').click();
    await page.waitForFunction(() => {
      const bar = document.getElementById('clone-progress');
      return bar.value >= 0.4 * bar.max;
    }, null, { polling: 'raf', timeout: 30_000 });
    await page.screenshot({ path: path.join(out, 'web-clone.png') });
    console.log(path.join(out, 'web-clone.png'));
    await page.close();
  } finally {
    await radio.stop();
  }
} finally {
  await browser.close();
  server.close();
}
