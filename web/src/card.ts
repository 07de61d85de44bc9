// SPDX-License-Identifier: GPL-3.0-or-later
// File > Print: the channel card, the same content the desktop prints (the core's card), laid out
// as a page the browser prints. On screen the card stays hidden; in print only the card shows.
import type { Document } from '../module/velquor';

function element<K extends keyof HTMLElementTagNameMap>(tag: K, text = ''): HTMLElementTagNameMap[K] {
  const e = document.createElement(tag);
  if (text) e.textContent = text;
  return e;
}

// The day as YYYY-MM-DD in the user's own time zone.
export function isoDate(day: Date): string {
  const two = (n: number) => String(n).padStart(2, '0');
  return `${day.getFullYear()}-${two(day.getMonth() + 1)}-${two(day.getDate())}`;
}

export function renderCard(container: HTMLElement, doc: Document, day: Date): void {
  const card = doc.card(isoDate(day));
  const facts = element('dl');
  for (const [label, value] of card.facts) facts.append(element('dt', label), element('dd', value));
  const table = element('table');
  const head = table.createTHead().insertRow();
  for (const header of card.headers) head.append(element('th', header));
  const body = table.createTBody();
  for (const channel of card.channels) {
    const row = body.insertRow();
    for (const text of channel) row.insertCell().textContent = text;
  }
  const settings = element('dl');
  settings.className = 'settings';
  for (const [label, item] of card.settings) settings.append(element('dt', label), element('dd', item));
  container.replaceChildren(element('h1', card.title), facts, element('p', card.channelsInUse), table,
                            element('h2', card.settingsTitle), settings);
}

// Lays the card out and opens the browser's print dialog; the page's title names the file, which
// a browser proposes as the name of a PDF.
export function printCard(container: HTMLElement, doc: Document): void {
  renderCard(container, doc, new Date());
  window.print();
}
