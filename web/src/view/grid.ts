// SPDX-License-Identifier: GPL-3.0-or-later
// The channel table as an ARIA grid: the channel's number and its eight fields per row, the
// desktop's column captions, one cell active at a time (arrow keys, Home, End, Page Up/Down),
// channels chosen by their number (click, Ctrl+click, Shift+click, Space), and a cell editor that
// opens on Enter, F2, a typed character or a double click. What a cell shows and what an entry
// does are the document's; the grid only lays out and forwards.
import type { Document } from '../../module/velquor';
import { CellEditor } from './cell-editor';

export interface GridHost {
  document(): Document;
  // A command of the Edit menu that the grid's own keys run (Delete, Insert, Ctrl+Up/Down) or
  // the clipboard's events (cut, copy, paste with the clipboard's text).
  command(name: string, clipboard?: DataTransfer | null): void;
  // An edit was made (or refused): the grid has already repainted; the page updates the rest.
  edited(outcome: { status: string; outOfRange?: boolean; message?: string }): void;
}

export const ColumnCount = 9;  // the channel's number, then its eight fields

export class ChannelGrid {
  readonly chosen = new Set<number>();
  private anchor = 0;
  private row = 0;
  private column = 1;
  private readonly body: HTMLTableSectionElement;
  private readonly headRow: HTMLTableRowElement;
  private readonly editor: CellEditor;
  private readonly rowTemplate = ChannelGrid.emptyRow();

  constructor(readonly table: HTMLTableElement, private readonly host: GridHost) {
    table.setAttribute('role', 'grid');
    const head = table.createTHead();
    this.headRow = head.insertRow();
    this.body = table.createTBody();
    this.editor = new CellEditor(this.host, () => this.repaint());
    table.addEventListener('keydown', (event) => this.key(event));
    // A clipboard event goes to the page when nothing editable has the focus: the grid takes it
    // while one of its cells has the focus (inside an open cell it is the cell's text).
    for (const name of ['copy', 'cut', 'paste'] as const) {
      document.addEventListener(name, (event) => {
        const focus = document.activeElement;
        if (!focus || !this.body.contains(focus) || this.editor.holds(focus)) return;
        event.preventDefault();
        this.host.command(name, event.clipboardData);
      });
    }
    table.addEventListener('mousedown', (event) => this.click(event));
    // A cell that takes the focus some other way (a screen reader, a script) becomes the active one.
    table.addEventListener('focusin', (event) => {
      const cell = this.cellOf(event.target);
      if (!cell || this.editor.holds(event.target)) return;
      if (cell.channel !== this.row || cell.column !== this.column) {
        this.row = cell.channel;
        this.column = cell.column;
        this.markActive();
      }
    });
    table.addEventListener('dblclick', (event) => {
      const cell = this.cellOf(event.target);
      if (cell && cell.column > 0) this.openEditor('');
    });
  }

  // Lays out the headers and as many rows as the document's model has; the page's refresh that
  // follows every rebuild fills them.
  rebuild(name: string): void {
    const doc = this.host.document();
    this.table.setAttribute('aria-label', name);
    this.headRow.replaceChildren(...doc.headers().map((caption) => {
      const th = document.createElement('th');
      th.setAttribute('role', 'columnheader');
      th.scope = 'col';
      th.textContent = caption;
      return th;
    }));
    const count = doc.channelCount;
    this.table.setAttribute('aria-rowcount', String(count + 1));
    this.table.setAttribute('aria-colcount', String(ColumnCount));
    while (this.body.rows.length > count) this.body.deleteRow(-1);
    if (this.body.rows.length < count) {
      const added = document.createDocumentFragment();
      for (let channel = this.body.rows.length; channel < count; ++channel) added.append(this.newRow(channel));
      this.body.append(added);
    }
    this.row = Math.min(this.row, count - 1);
    for (const c of [...this.chosen]) if (c >= count) this.chosen.delete(c);
    this.markActive();
  }

  // Shows every channel's texts anew, as after an operation that may change any of them.
  repaint(): void {
    this.host.document().rowsText().split('\n').forEach((line, channel) => this.fillRow(channel, line.split('\t')));
    this.markActive();
  }

  clearChoice(): void {
    this.chosen.clear();
    this.repaintChoice();
  }

  chooseAll(): void {
    for (let c = 0; c < this.body.rows.length; ++c) this.chosen.add(c);
    this.repaintChoice();
  }

  // The channels chosen, in order; with none chosen, the channel of the active cell.
  chosenOrActive(): number[] {
    return this.chosen.size ? [...this.chosen].sort((a, b) => a - b) : [this.row];
  }

  activeChannel(): number {
    return this.row;
  }

  // The channels chosen, in order (none: an empty list).
  chosenChannels(): number[] {
    return [...this.chosen].sort((a, b) => a - b);
  }

  // Chooses these channels and no other, the active cell moving by delta with them (a move).
  chooseOnly(channels: number[], delta = 0): void {
    this.chosen.clear();
    for (const c of channels) this.chosen.add(c);
    this.anchor += delta;
    this.row += delta;
    this.repaintChoice();
    this.markActive();
  }

  // Commits an open cell editor, as every menu and toolbar command does first.
  commitEditor(): void {
    this.editor.commit();
  }

  focus(): void {
    this.cellElement(this.row, this.column)?.focus();
  }

  // A row of empty cells for the channel, copied from one made once: 128 rows of nine cells are
  // laid out in one go, at the page's start and after a file is opened.
  private newRow(channel: number): HTMLTableRowElement {
    const tr = this.rowTemplate.cloneNode(true) as HTMLTableRowElement;
    tr.setAttribute('aria-rowindex', String(channel + 2));
    tr.cells[0]!.textContent = String(channel + 1);
    return tr;
  }

  private static emptyRow(): HTMLTableRowElement {
    const tr = document.createElement('tr');
    tr.setAttribute('role', 'row');
    for (let column = 0; column < ColumnCount; ++column) {
      const td = tr.insertCell();
      td.setAttribute('role', column === 0 ? 'rowheader' : 'gridcell');
      td.tabIndex = -1;
      td.dataset['column'] = String(column);
    }
    return tr;
  }

  private fillRow(channel: number, texts: string[]): void {
    const cells = this.body.rows[channel]!.cells;
    texts.forEach((text, i) => {
      const cell = cells[i + 1]!;
      if (cell.textContent !== text) cell.textContent = text;
    });
  }

  private repaintChoice(): void {
    for (const [channel, tr] of [...this.body.rows].entries()) {
      const chosen = this.chosen.has(channel);
      tr.setAttribute('aria-selected', String(chosen));
      tr.classList.toggle('chosen', chosen);
    }
  }

  private markActive(): void {
    for (const cell of this.table.querySelectorAll('[tabindex="0"]')) (cell as HTMLElement).tabIndex = -1;
    const cell = this.cellElement(this.row, this.column);
    if (cell) cell.tabIndex = 0;
  }

  private cellElement(channel: number, column: number): HTMLElement | null {
    return this.body.rows[channel]?.cells[column] ?? null;
  }

  private cellOf(target: EventTarget | null): { channel: number; column: number } | null {
    const td = (target as HTMLElement | null)?.closest?.('td');
    if (!td || !this.body.contains(td)) return null;
    return { channel: (td.parentElement as HTMLTableRowElement).sectionRowIndex, column: td.cellIndex };
  }

  private moveTo(channel: number, column: number): void {
    const count = this.body.rows.length;
    this.row = Math.max(0, Math.min(count - 1, channel));
    this.column = Math.max(0, Math.min(ColumnCount - 1, column));
    this.markActive();
    this.focus();
  }

  // Chooses channels by their number: a plain click chooses one, Ctrl adds or drops one, Shift
  // chooses the run from the last one clicked.
  private choose(channel: number, ctrl: boolean, shift: boolean): void {
    if (shift) {
      if (!ctrl) this.chosen.clear();
      const [from, to] = [Math.min(this.anchor, channel), Math.max(this.anchor, channel)];
      for (let c = from; c <= to; ++c) this.chosen.add(c);
    } else if (ctrl) {
      if (!this.chosen.delete(channel)) this.chosen.add(channel);
      this.anchor = channel;
    } else {
      this.chosen.clear();
      this.chosen.add(channel);
      this.anchor = channel;
    }
    this.repaintChoice();
  }

  private click(event: MouseEvent): void {
    const cell = this.cellOf(event.target);
    if (!cell || this.editor.holds(event.target)) return;
    this.editor.commit();
    if (cell.column === 0) this.choose(cell.channel, event.ctrlKey || event.metaKey, event.shiftKey);
    this.moveTo(cell.channel, cell.column);
    event.preventDefault();
  }

  private openEditor(typed: string): void {
    if (this.host.document().locked) return;
    const column = this.host.document().entryColumn(this.row, this.column);
    if (column !== this.column) this.moveTo(this.row, column);
    const cell = this.cellElement(this.row, this.column);
    if (cell && this.host.document().cellTakesEntry(this.row, this.column)) {
      // A list choice in a chosen channel is made for every chosen channel.
      const spread = this.chosen.has(this.row) ? this.chosenOrActive() : [];
      this.editor.open(cell, this.row, this.column, typed, spread);
    }
  }

  private key(event: KeyboardEvent): void {
    if (this.editor.holds(event.target)) return;
    const page = 16;
    const moves: Record<string, [number, number]> = {
      ArrowUp: [-1, 0], ArrowDown: [1, 0], ArrowLeft: [0, -1], ArrowRight: [0, 1],
      PageUp: [-page, 0], PageDown: [page, 0],
    };
    const move = event.ctrlKey ? undefined : moves[event.key];
    if (move && !event.altKey) {
      this.moveTo(this.row + move[0], this.column + move[1]);
      if (event.shiftKey && this.column === 0) this.choose(this.row, false, true);
    } else if (event.key === 'Home' || event.key === 'End') {
      const end = event.key === 'End';
      if (event.ctrlKey) this.moveTo(end ? this.body.rows.length - 1 : 0, this.column);
      else this.moveTo(this.row, end ? ColumnCount - 1 : 0);
    } else if (event.key === ' ' && this.column === 0) {
      this.choose(this.row, event.ctrlKey, event.shiftKey);
    } else if (event.key === 'Delete' || event.key === 'Insert') {
      this.host.command(event.key === 'Delete' ? 'delete' : 'insert');
    } else if (event.ctrlKey && (event.key === 'ArrowUp' || event.key === 'ArrowDown')) {
      this.host.command(event.key === 'ArrowUp' ? 'moveUp' : 'moveDown');
    } else if (event.key === 'Enter' || event.key === 'F2') {
      if (this.column > 0) this.openEditor('');
    } else if (event.key.length === 1 && !event.ctrlKey && !event.metaKey && !event.altKey &&
               this.column > 0) {
      this.openEditor(event.key);
    } else {
      return;
    }
    event.preventDefault();
  }
}
