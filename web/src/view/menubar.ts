// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar: the desktop's menus with their captions, mnemonics (Alt+letter) and keys, as an
// ARIA menubar of menus that work from the keyboard alone. What an item does is the page's
// command of that name.
import { plainCaption } from '../core';
import type { Words } from '../words';

export interface MenuItem {
  word: string;           // the caption's word in the catalogue
  command: string;        // the page's command ('' for a submenu)
  submenu?: (MenuItem | 'separator')[];
  keys?: string;          // the keys shown beside it, as the desktop's menus show them
  dots?: boolean;         // the caption ends in "...": the item asks for more first
  text?: () => string;    // a caption that changes (Undo and Redo name their step)
  checked?: () => boolean;
  enabled?: () => boolean;
}
export interface Menu {
  word: string;
  items: (MenuItem | 'separator')[];
}

export class MenuBar {
  private open: number | null = null;
  private readonly titles: HTMLButtonElement[] = [];
  private readonly popups: HTMLElement[] = [];
  // Where the focus was before it came into the menu bar: a command chosen, or Escape on a closed
  // menu's title, gives it back there, as the desktop's menus give it back to the window.
  private returnTo: HTMLElement | null = null;

  constructor(private readonly bar: HTMLElement, private readonly menus: Menu[],
              private readonly run: (command: string) => void) {
    bar.setAttribute('role', 'menubar');
    bar.addEventListener('keydown', (event) => this.key(event));
    bar.addEventListener('focusin', (event) => {
      const from = event.relatedTarget;
      if (from instanceof HTMLElement && !bar.contains(from)) this.returnTo = from;
    });
    document.addEventListener('mousedown', (event) => {
      if (!this.bar.contains(event.target as Node)) this.close();
    });
  }

  rebuild(words: Words): void {
    this.close();
    this.bar.replaceChildren();
    this.titles.length = 0;
    this.popups.length = 0;
    this.menus.forEach((menu, index) => {
      const title = document.createElement('button');
      title.type = 'button';
      title.setAttribute('role', 'menuitem');
      title.setAttribute('aria-haspopup', 'menu');
      title.setAttribute('aria-expanded', 'false');
      title.tabIndex = index === 0 ? 0 : -1;
      const caption = words.caption(menu.word);
      title.textContent = caption.text;
      if (caption.mnemonic) {
        title.dataset['mnemonic'] = caption.mnemonic;
        title.setAttribute('aria-keyshortcuts', `Alt+${caption.mnemonic.toUpperCase()}`);
      }
      title.addEventListener('click', () => (this.open === index ? this.close() : this.show(index)));
      const popup = document.createElement('div');
      popup.setAttribute('role', 'menu');
      popup.setAttribute('aria-label', caption.text);
      popup.hidden = true;
      for (const item of menu.items) popup.append(this.itemElement(item, words));
      const holder = document.createElement('div');
      holder.className = 'menu';
      holder.append(title, popup);
      this.bar.append(holder);
      this.titles.push(title);
      this.popups.push(popup);
    });
  }

  // Puts the focus back where it was before the menu bar took it, if that is still on the page.
  private giveFocusBack(): void {
    const to = this.returnTo;
    this.returnTo = null;
    if (to?.isConnected) to.focus();
  }

  // Opens the menu whose mnemonic is this letter (Alt+letter); true when there is one.
  openByMnemonic(letter: string): boolean {
    const index = this.titles.findIndex((title) => title.dataset['mnemonic'] === letter.toLowerCase());
    if (index < 0) return false;
    this.show(index);
    return true;
  }

  close(): void {
    if (this.open === null) return;
    this.popups[this.open]!.hidden = true;
    for (const sub of this.popups[this.open]!.querySelectorAll<HTMLElement>('.submenu')) sub.hidden = true;
    this.titles[this.open]!.setAttribute('aria-expanded', 'false');
    this.open = null;
  }

  private itemElement(item: MenuItem | 'separator', words: Words): HTMLElement {
    if (item === 'separator') {
      const line = document.createElement('div');
      line.setAttribute('role', 'separator');
      return line;
    }
    const button = document.createElement('button');
    button.type = 'button';
    button.tabIndex = -1;
    button.setAttribute('role', item.checked ? 'menuitemcheckbox' : 'menuitem');
    if (item.command) button.dataset['command'] = item.command;
    if (item.submenu) return this.submenuElement(button, item, words);
    const label = document.createElement('span');
    label.className = 'label';
    label.textContent = words.caption(item.word).text + (item.dots ? '...' : '');
    button.append(label);
    if (item.keys) {
      const keys = document.createElement('span');
      keys.className = 'keys';
      keys.textContent = item.keys;
      // The keys are read as the item's shortcut, not as a part of its name.
      keys.setAttribute('aria-hidden', 'true');
      button.setAttribute('aria-keyshortcuts', item.keys.split(', ').join(' ').replace(/Ctrl/g, 'Control'));
      button.append(keys);
    }
    button.addEventListener('click', () => {
      this.close();
      this.giveFocusBack();
      this.run(item.command);
    });
    (button as HTMLButtonElement & { menuItem: MenuItem }).menuItem = item;
    return button;
  }

  // An item that opens a menu of its own beside it (click, Enter or the right arrow; the left
  // arrow or Escape goes back).
  private submenuElement(button: HTMLButtonElement, item: MenuItem, words: Words): HTMLElement {
    button.setAttribute('aria-haspopup', 'menu');
    button.setAttribute('aria-expanded', 'false');
    const label = document.createElement('span');
    label.className = 'label';
    label.textContent = words.caption(item.word).text;
    const arrow = document.createElement('span');
    arrow.className = 'keys';
    arrow.textContent = '▸';
    arrow.setAttribute('aria-hidden', 'true');
    button.append(label, arrow);
    (button as HTMLButtonElement & { menuItem: MenuItem }).menuItem = item;
    const popup = document.createElement('div');
    popup.setAttribute('role', 'menu');
    popup.className = 'submenu';
    popup.setAttribute('aria-label', label.textContent);
    popup.hidden = true;
    for (const sub of item.submenu!) popup.append(this.itemElement(sub, words));
    const show = () => {
      for (const other of button.parentElement!.parentElement!.querySelectorAll<HTMLElement>('.submenu')) {
        if (!other.contains(popup)) other.hidden = true;
      }
      this.refreshItems(popup);
      popup.hidden = false;
      button.setAttribute('aria-expanded', 'true');
      this.items(popup)[0]?.focus();
    };
    button.addEventListener('click', show);
    button.addEventListener('keydown', (event) => {
      if (event.key !== 'ArrowRight' && event.key !== 'Enter' && event.key !== ' ') return;
      event.preventDefault();
      event.stopPropagation();
      show();
    });
    popup.addEventListener('keydown', (event) => {
      if (event.key !== 'ArrowLeft' && event.key !== 'Escape') return;
      event.preventDefault();
      event.stopPropagation();
      popup.hidden = true;
      button.setAttribute('aria-expanded', 'false');
      button.focus();
    });
    const holder = document.createElement('div');
    holder.className = 'has-submenu';
    holder.append(button, popup);
    return holder;
  }

  // Brings the changing parts of the open menu up to date: step names, checks, what is enabled.
  private refreshItems(popup: HTMLElement): void {
    for (const button of popup.querySelectorAll<HTMLButtonElement>('button')) {
      const item = (button as HTMLButtonElement & { menuItem: MenuItem }).menuItem;
      if (!item) continue;
      if (item.text) button.querySelector('.label')!.textContent = plainCaption(item.text()).text;
      if (item.checked) button.setAttribute('aria-checked', String(item.checked()));
      button.disabled = item.enabled ? !item.enabled() : false;
    }
  }

  private show(index: number): void {
    this.close();
    const popup = this.popups[index]!;
    this.refreshItems(popup);
    popup.hidden = false;
    this.titles[index]!.setAttribute('aria-expanded', 'true');
    this.open = index;
    this.items(popup)[0]?.focus();
  }

  // The items of a menu itself, not those of its submenus.
  private items(popup: HTMLElement): HTMLButtonElement[] {
    return [...popup.querySelectorAll<HTMLButtonElement>('button')]
      .filter((b) => !b.disabled && b.closest('[role="menu"]') === popup);
  }

  private key(event: KeyboardEvent): void {
    const current = this.titles.indexOf(event.target as HTMLButtonElement);
    const count = this.titles.length;
    if (this.open === null) {
      if (current < 0) return;
      if (event.key === 'ArrowRight' || event.key === 'ArrowLeft') {
        const next = (current + (event.key === 'ArrowRight' ? 1 : count - 1)) % count;
        this.titles[current]!.tabIndex = -1;
        this.titles[next]!.tabIndex = 0;
        this.titles[next]!.focus();
      } else if (event.key === 'ArrowDown' || event.key === 'Enter' || event.key === ' ') {
        this.show(current);
      } else if (event.key === 'Escape') {
        this.giveFocusBack();
      } else {
        return;
      }
    } else {
      const focused = event.target as HTMLElement;
      const menu = (focused.closest('[role="menu"]') as HTMLElement | null) ?? this.popups[this.open]!;
      const items = this.items(menu);
      const at = items.indexOf(focused as HTMLButtonElement);
      if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        const step = event.key === 'ArrowDown' ? 1 : items.length - 1;
        items[(at + step) % items.length]?.focus();
      } else if (event.key === 'Home' || event.key === 'End') {
        items[event.key === 'Home' ? 0 : items.length - 1]?.focus();
      } else if ((event.key === 'ArrowRight' || event.key === 'ArrowLeft') && menu === this.popups[this.open]) {
        this.show((this.open + (event.key === 'ArrowRight' ? 1 : count - 1)) % count);
      } else if (event.key === 'Escape') {
        const title = this.titles[this.open]!;
        this.close();
        title.focus();
      } else {
        return;
      }
    }
    event.preventDefault();
  }
}
