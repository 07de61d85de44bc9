// SPDX-License-Identifier: GPL-3.0-or-later
// The WebAssembly core: the document, the clone engine and the catalogue's words. Every rule of
// the radio and every word the page shows come from here; the page lays out and forwards.
import type { Language, VelquorModule } from '../module/velquor';

// velquor.js is loaded by its own <script> element ahead of the page's code (it is the
// emscripten loader, kept as it was built) and leaves its factory here.
declare const createVelquor: (options?: object) => Promise<VelquorModule>;

export async function loadCore(): Promise<VelquorModule> {
  return createVelquor({ locateFile: (file: string) => new URL(file, document.baseURI).href });
}

// The language a first visit starts in: Chinese for a browser that prefers Chinese, otherwise
// English.
export function browserLanguage(languages: readonly string[]): Language {
  const first = languages[0] ?? '';
  return first.toLowerCase().startsWith('zh') ? 'zh' : 'en';
}

// A caption as the desktop writes it ("File(&F)", "Save &As") without its mnemonic marks, and the
// key the mark names: the page shows the letter underlined and binds Alt+letter to it.
export function plainCaption(text: string): { text: string; mnemonic: string | null } {
  const marked = /&([^&])/.exec(text);
  const plain = text.replace(/\(&([^&])\)/, '($1)').replace(/&([^&])/, '$1').replace(/&&/g, '&');
  return { text: plain, mnemonic: marked ? marked[1]!.toLowerCase() : null };
}
