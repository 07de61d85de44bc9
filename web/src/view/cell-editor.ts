// SPDX-License-Identifier: GPL-3.0-or-later
// The editor of one grid cell: a text box for the frequencies and tones (typed as the grid shows
// them), a list for the two-valued columns. Enter, Tab or leaving the cell commits; Escape drops
// what was typed. Opening and leaving a list is never an edit: only choosing another item is.
import type { SetForField } from '../../module/velquor';
import type { GridHost } from './grid';

const listFields: Record<number, SetForField> = { 5: 'power', 6: 'busyLock', 7: 'bandwidth', 8: 'scanAdd' };
export const firstListColumn = 5;
const toneColumns = new Set([2, 4]);

export class CellEditor {
  private control: HTMLInputElement | HTMLSelectElement | null = null;
  private cell: HTMLElement | null = null;
  private channel = 0;
  private column = 0;
  private openedItem = -1;
  // The channels a list choice spreads to, besides the edited one (the grid's choice).
  private spread: number[] = [];

  constructor(private readonly host: GridHost, private readonly repaint: () => void) {}

  holds(target: EventTarget | null): boolean {
    return this.control !== null && target === this.control;
  }

  open(cell: HTMLElement, channel: number, column: number, typed: string, spread: number[] = []): void {
    this.commit();
    this.cell = cell;
    this.channel = channel;
    this.column = column;
    this.spread = spread;
    const shown = cell.textContent ?? '';
    const control = column >= firstListColumn ? this.makeList(shown) : this.makeText(typed || shown);
    if (toneColumns.has(column)) cell.append(this.toneList(control as HTMLInputElement));
    control.setAttribute('aria-label', cell.closest('table')?.tHead?.rows[0]?.cells[column]?.textContent ?? '');
    control.addEventListener('keydown', (event) => this.key(event as KeyboardEvent));
    control.addEventListener('blur', () => this.commit());
    cell.prepend(control);
    for (const node of [...cell.childNodes]) if (node.nodeType === Node.TEXT_NODE) node.remove();
    this.control = control;
    control.focus();
    if (control instanceof HTMLInputElement && typed) control.setSelectionRange(typed.length, typed.length);
  }

  // Takes what the editor holds into the document, if anything, and closes it.
  commit(): void {
    const control = this.control;
    if (!control) return;
    this.control = null;
    const doc = this.host.document();
    let outcome: { status: string; outOfRange?: boolean; message?: string } | null = null;
    if (control instanceof HTMLSelectElement) {
      const item = control.selectedIndex;
      if (item !== this.openedItem && item >= 0) {
        const field = listFields[this.column]!;
        outcome = this.spread.length > 1
          ? doc.setFor(this.spread, field, item as 0 | 1)
          : doc.chooseListItem(this.channel, this.column, item as 0 | 1);
      }
    } else {
      outcome = doc.enterCell(this.channel, this.column, control.value);
    }
    // An edit repaints through the host; only an editor closed without one restores the cell here.
    this.close(outcome === null);
    if (outcome) this.host.edited(outcome);
  }

  // Closes the editor and leaves the document as it was.
  cancel(): void {
    if (!this.control) return;
    this.control = null;
    this.close();
  }

  private close(repaint = true): void {
    const cell = this.cell;
    this.cell = null;
    if (cell) {
      cell.replaceChildren();
      if (repaint) this.repaint();
      if (cell.isConnected) cell.focus();
    }
  }

  private makeText(text: string): HTMLInputElement {
    const input = document.createElement('input');
    input.type = 'text';
    input.value = text;
    input.spellcheck = false;
    input.autocomplete = 'off';
    return input;
  }

  // The tone columns offer the tone list while the user types, as the desktop's tone box does.
  private toneList(input: HTMLInputElement): HTMLDataListElement {
    const list = document.createElement('datalist');
    list.id = 'cell-tones';
    for (const tone of this.host.document().toneItems()) list.append(new Option(tone));
    input.setAttribute('list', list.id);
    return list;
  }

  private makeList(shown: string): HTMLSelectElement {
    const select = document.createElement('select');
    const items = this.host.document().listItems(this.column);
    for (const item of items) select.add(new Option(item, item));
    this.openedItem = items.indexOf(shown);
    select.selectedIndex = this.openedItem;
    return select;
  }

  private key(event: KeyboardEvent): void {
    if (event.key === 'Escape') {
      this.cancel();
    } else if (event.key === 'Enter' || event.key === 'Tab') {
      this.commit();
    } else {
      return;
    }
    event.preventDefault();
    event.stopPropagation();
  }
}
