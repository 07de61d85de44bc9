// SPDX-License-Identifier: GPL-3.0-or-later
// The page offline and as an installed app: after one visit its service worker answers every file
// the page needs with no network (and no server); a rebuilt page replaces the kept files; the web
// app manifest and its icons load and say what they are.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { distDir, fullDataFile, pageAndBrowser, repoRoot } from './harness.mjs';
import { answerAnyBoxes, cell, menu, openFile, openPage, planNames, policyViolations, watchPolicy } from './page.mjs';
import { servePage } from '../serve.mjs';
import { writeServiceWorker } from '../worker.mjs';

const { server, browser } = pageAndBrowser();

// Waits until the page's service worker is active and controls the page.
function controlled(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    }
    return navigator.serviceWorker.controller.scriptURL;
  });
}

// The page's caches, each with the paths it keeps.
function caches(page) {
  return page.evaluate(async () => Promise.all((await self.caches.keys()).map(async (name) => ({
    name, paths: (await (await self.caches.open(name)).keys()).map((r) => decodeURIComponent(new URL(r.url).pathname)).sort(),
  }))));
}

function builtVersion(folder) {
  return /^const version = "([0-9a-f]+)";$/m.exec(fs.readFileSync(path.join(folder, 'sw.js'), 'utf8'))[1];
}

test('after one visit, the page starts with no network, opens a data file and places a plan', async () => {
  const { context } = browser();
  await watchPolicy(context);
  // A server of its own, stopped after the first visit: nothing can come from the network then.
  const own = await servePage({ root: distDir });
  const page = await openPage(context, own.url);
  assert.equal(await controlled(page), `${own.origin}/sw.js`);
  const kept = await caches(page);
  assert.equal(kept.length, 1, 'one cache');
  assert.ok(kept[0].name.endsWith(builtVersion(distDir)), `the cache ${kept[0].name} is of the built version`);
  const listed = fs.readdirSync(distDir, { recursive: true })
    .filter((f) => fs.statSync(path.join(distDir, f)).isFile() && !f.endsWith('.map') && f !== 'sw.js')
    .map((f) => `/${f}`).sort();
  assert.deepEqual(kept[0].paths, listed, 'every file of the page is kept, source maps are not');

  own.close();
  await context.setOffline(true);
  try {
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    assert.equal(await page.evaluate(() => fetch('app.js.map').then(() => 'fetched', () => 'failed')), 'failed',
                 'the network is off: a file the worker does not keep cannot be fetched');
    await openFile(page, fullDataFile);
    assert.match(await page.title(), /^full\.tw - /);
    assert.notEqual(await cell(page, 0, 1).textContent(), '', 'the file\'s first channel is shown');
    const plans = await planNames(page);
    await cell(page, 20, 0).click();
    await menu(page, `plan.${plans.indexOf('PMR446')}`);
    await answerAnyBoxes(page);
    assert.equal(await cell(page, 20, 1).textContent(), '446.00625', 'PMR446 from channel 21');
    assert.deepEqual(await policyViolations(page), []);
    await page.close();

    // The page's address with a query, as a bridge's or a language's link gives it.
    for (const query of ['?lang=zh', `?serial-bridge=${encodeURIComponent(`ws://127.0.0.1:${new URL(own.url).port}/serial-bridge/1`)}`]) {
      const again = await context.newPage();
      await again.goto(own.url + query);
      await again.waitForSelector('body[data-ready="true"]');
      assert.equal(await again.locator('#grid tbody tr').count() > 0, true, `${query}: the grid is laid out`);
      const icons = await again.evaluate(() => fetch('icons/velquor-192.png').then((r) => r.status));
      assert.equal(icons, 200, `${query}: the icons are kept too`);
      assert.deepEqual(await policyViolations(again), [], `${query}: no policy violation`);
      await again.close();
    }
  } finally {
    await context.setOffline(false);
  }
});

test('a rebuilt page (another content hash) replaces the kept files and deletes the old cache', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'velquor-dist-'));
  fs.cpSync(distDir, folder, { recursive: true });
  const own = await servePage({ root: folder });
  try {
    const page = await openPage(browser().context, own.url);
    await controlled(page);
    const first = builtVersion(folder);
    assert.deepEqual((await caches(page)).map((c) => c.name), [`velquor ${own.url} ${first}`]);

    // The same build steps over a changed style: a new version, then the browser's update check.
    fs.appendFileSync(path.join(folder, 'style.css'), '#status { color: #000; }\n');
    const second = writeServiceWorker(folder);
    assert.notEqual(second, first);
    assert.equal(writeServiceWorker(folder), second, 'the version is the same for the same files');
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      const changed = new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
      await registration.update();
      await changed;
    });
    // The new worker is active (it took the page over); its activation deletes the old cache.
    for (let tries = 0; (await caches(page)).length > 1 && tries < 50; ++tries) await new Promise((r) => setTimeout(r, 100));
    assert.deepEqual((await caches(page)).map((c) => c.name), [`velquor ${own.url} ${second}`]);
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    const style = await page.evaluate(async () => (await (await caches.match('style.css')).text()));
    assert.match(style, /#status \{ color: #000; \}/, 'the new style is kept');
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('status')).color), 'rgb(0, 0, 0)');
    await page.close();
  } finally {
    own.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('a browser without requestIdleCallback (Safari) registers the worker all the same', async () => {
  // A server of its own: an origin where no earlier test has registered the worker.
  const own = await servePage({ root: distDir });
  const page = await browser().context.newPage();
  try {
    await page.addInitScript(() => delete window.requestIdleCallback);
    await page.goto(own.url);
    await page.waitForSelector('body[data-ready="true"]');
    assert.equal(await page.evaluate(() => typeof window.requestIdleCallback), 'undefined');
    // Unref'd: once the worker has come, the timer does not hold the test file open.
    const late = new Promise((resolve) => setTimeout(resolve, 10_000, 'no worker within 10 s').unref());
    assert.equal(await Promise.race([controlled(page), late]), `${own.origin}/sw.js`);
  } finally {
    await page.close();
    own.close();
  }
});

test('a worker that cannot be registered leaves the page as it was', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'velquor-dist-'));
  fs.cpSync(distDir, folder, { recursive: true });
  fs.rmSync(path.join(folder, 'sw.js'));
  const own = await servePage({ root: folder });
  try {
    const page = await browser().context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    // The page registers the worker once it has started: note how that registration ends.
    await page.addInitScript(() => {
      const register = ServiceWorkerContainer.prototype.register;
      ServiceWorkerContainer.prototype.register = function (...args) {
        const registering = register.apply(this, args);
        window.registration = registering.then(() => 'registered', (error) => error.name);
        return registering;
      };
    });
    await page.goto(own.url);
    await page.waitForSelector('body[data-ready="true"]');
    await page.waitForFunction(() => window.registration !== undefined);
    assert.equal(await page.evaluate(() => window.registration), 'TypeError');
    assert.equal(await page.evaluate(async () => (await navigator.serviceWorker.getRegistrations()).length), 0);
    assert.deepEqual(errors, []);
    await page.close();
  } finally {
    own.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

// A PNG's width and height, from its IHDR chunk.
function pngSize(bytes) {
  assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], 'a PNG signature');
  assert.equal(bytes.subarray(12, 16).toString('latin1'), 'IHDR');
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

test('the web app manifest loads, parses, and every icon it names has the size it states', async () => {
  const page = await openPage(browser().context, server().url);
  const href = await page.locator('link[rel="manifest"]').evaluate((link) => link.href);
  assert.equal(href, `${server().url}manifest.webmanifest`);
  const response = await fetch(href);
  assert.equal(response.status, 200);
  assert.equal(response.headers.get('content-type'), 'application/manifest+json');
  const manifest = await response.json();
  assert.equal(manifest.name, 'Velquor');
  assert.equal(manifest.display, 'standalone');
  assert.equal(new URL(manifest.start_url, href).href, server().url);
  assert.equal(new URL(manifest.scope, href).href, server().url);
  // The colours of the page's own style: the menu bar's grey and the window's.
  const colours = await page.evaluate(() => [getComputedStyle(document.getElementById('menubar')).backgroundColor,
                                             getComputedStyle(document.body).backgroundColor]);
  const rgb = (hex) => `rgb(${[1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)).join(', ')})`;
  assert.deepEqual([rgb(manifest.theme_color), rgb(manifest.background_color)], colours);

  const sizes = [];
  for (const icon of manifest.icons) {
    const loaded = await fetch(new URL(icon.src, href));
    assert.equal(loaded.status, 200, icon.src);
    assert.equal(loaded.headers.get('content-type'), icon.type, icon.src);
    const bytes = Buffer.from(await loaded.arrayBuffer());
    if (icon.type === 'image/svg+xml') {
      assert.equal(icon.sizes, 'any', icon.src);
      assert.deepEqual(bytes, fs.readFileSync(path.join(repoRoot, 'packaging', 'org.velquor.Programmer.svg')), 'the program\'s icon as it is');
    } else {
      assert.equal(pngSize(bytes), icon.sizes, icon.src);
    }
    sizes.push(icon.sizes);
  }
  assert.deepEqual(sizes.sort(), ['192x192', '512x512', 'any']);
  // The page's own icon: a small PNG of the size it states.
  const pageIcon = await page.locator('link[rel="icon"]').evaluate((link) => ({ href: link.href, sizes: link.sizes.value, type: link.type }));
  const iconLoaded = await fetch(pageIcon.href);
  assert.equal(iconLoaded.headers.get('content-type'), pageIcon.type);
  assert.equal(pngSize(Buffer.from(await iconLoaded.arrayBuffer())), pageIcon.sizes);

  // What the browser itself makes of it.
  const cdp = await page.context().newCDPSession(page);
  const got = await cdp.send('Page.getAppManifest');
  assert.equal(got.url, href);
  assert.deepEqual(got.errors, [], 'the browser reads the manifest without errors');
  const installable = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installable.installabilityErrors, [], 'the browser can install the page');
  await cdp.detach();
  await page.close();
});
