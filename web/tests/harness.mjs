// SPDX-License-Identifier: GPL-3.0-or-later
// What the page tests stand on: the built page served on 127.0.0.1, Debian's Chromium driven
// headless by playwright-core, and the virtual radio reached through the serial bridge.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { once } from 'node:events';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';
import { servePage as serve } from '../serve.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
export const distDir = path.resolve(process.env.VELQUOR_WEB_DIST ?? path.join(here, '..', 'dist'));
export const nativeBuild = path.resolve(process.env.VELQUOR_BUILD ?? path.join(here, '..', '..', 'build'));
export const repoRoot = path.resolve(here, '..', '..');
// A data file with all 128 channels in use.
export const fullDataFile = path.join(repoRoot, 'fuzz', 'corpus', 'open', 'full.tw');

// Debian's Chromium, headless, and none of its calls home (the machine's network is closed and
// every refused connection slows the start).
export const chromiumOptions = {
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
};

// The built page served from distDir on 127.0.0.1 (web/serve.mjs), with its serial bridges.
export function servePage({ isolated = false } = {}) {
  return serve({ root: distDir, isolated });
}

// The page served and a browser for a test file: started before its first test, closed after its
// last. Call the getters inside the tests.
export function pageAndBrowser() {
  let server = null;
  let browser = null;
  before(async () => {
    server = await servePage();
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });
  return { server: () => server, browser: () => browser };
}

// Chromium with a fresh profile of its own.
export async function launchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velquor-chromium-'));
  const context = await chromium.launchPersistentContext(profile, chromiumOptions);
  // The page's paste reads the system clipboard, as a user allows it to.
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  return {
    context,
    close: async () => {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The virtual radio on a pseudo-terminal, with the faults given (velquor-radio-sim --help), and,
// given the page's server, a bridge to it on the page's origin: `address` goes into the page's
// serial-bridge= parameter. stop() ends the radio and gives its memory as a data file's bytes.
export async function startRadio(faultArgs = [], { server = null, observe = null } = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velquor-radio-'));
  const link = path.join(dir, 'radio');
  const saved = path.join(dir, 'radio.tw');
  const sim = spawn(path.join(nativeBuild, 'tools', 'velquor-radio-sim'),
                    ['--link', link, '--save', saved, ...faultArgs], { stdio: ['ignore', 'pipe', 'pipe'] });
  let said = '';
  sim.stderr.on('data', (chunk) => (said += chunk));
  while (!said.includes('radio on')) {
    const exited = once(sim, 'exit').then(() => {
      throw new Error(`velquor-radio-sim stopped: ${said}`);
    });
    await Promise.race([once(sim.stderr, 'data'), exited]);
  }
  const bridge = server ? server.bridge(link, observe) : null;
  let stopped = null;
  return {
    link,
    // What the radio said on its standard error so far (with --exit-after-end, its byte counts).
    said: () => said,
    exited: () => (sim.exitCode === null ? once(sim, 'exit') : Promise.resolve()),
    address: bridge?.address ?? null,
    stop: () => {
      stopped ??= (async () => {
        bridge?.close();
        if (sim.exitCode === null) {
          sim.kill('SIGINT');
          await once(sim, 'exit');
        }
        const memory = fs.existsSync(saved) ? fs.readFileSync(saved) : null;
        fs.rmSync(dir, { recursive: true, force: true });
        return memory;
      })();
      return stopped;
    },
  };
}
