// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the page: loads the core, picks the language (the last one chosen, else the browser's)
// and lays the window out; registers the service worker that lets it start offline.
import type { Language } from '../module/velquor';
import { App } from './app';
import { loadPlans } from './lists';
import { browserLanguage, loadCore } from './core';
import { portSource } from './serial/ports';

const LanguageKey = 'velquor.language';

function element<T extends HTMLElement>(id: string): T {
  const found = document.getElementById(id);
  if (!found) throw new Error(`the page has no #${id}`);
  return found as T;
}

async function start(): Promise<void> {
  const [core, plans] = await Promise.all([loadCore(), loadPlans(document.baseURI)]);
  const stored = localStorage.getItem(LanguageKey);
  const language: Language = stored === 'zh' || stored === 'en' ? stored : browserLanguage(navigator.languages);
  const app = new App(core, {
    menubar: element('menubar'), toolbar: element('toolbar'), grid: element('grid'),
    bandBox: element('band-box'), settings: element('settings'), status: element('status'),
    message: element('message'), clone: element('clone'), form: element('form'), openInput: element('open-file'),
    csvInput: element('csv-file'), card: element('card'),
  }, portSource(location.href), language, plans);
  window.addEventListener('pagehide', () => localStorage.setItem(LanguageKey, app.doc.language));
  (window as unknown as { velquor: App }).velquor = app;
  document.body.dataset['ready'] = 'true';
}

// The service worker (sw.js) keeps the page's files for use offline. Where there is none (an
// insecure context, a browser without) or its registration fails, the page works as before. It is
// registered once the page has started and the browser is idle: on a first visit it fetches every
// file of the page again, which would otherwise compete with the page's own start.
function keepForOffline(): void {
  try {
    navigator.serviceWorker?.register(new URL('sw.js', document.baseURI)).catch(() => undefined);
  } catch {
    // navigator.serviceWorker itself may throw, where the browser keeps no storage for the page.
  }
}

// Safari has no requestIdleCallback: there, the next task.
const whenIdle = window.requestIdleCallback?.bind(window) ?? ((callback: () => void) => setTimeout(callback));
void start().then(() => whenIdle(keepForOffline, { timeout: 2000 }));
