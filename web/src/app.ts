// SPDX-License-Identifier: GPL-3.0-or-later
// The page: the main window's menus, toolbar, channel table, band box, function settings and
// status line over one document of the core. Every command commits an open cell editor first,
// runs one document operation and repaints what it may have changed.
import type { Document, Language, MessageBox, VelquorModule } from '../module/velquor';
import { chooseFileToOpen, chooseSaveTarget, readFile, withDataFileExtension, writeFile } from './files';
import { type ChannelPlan, exportCsv, importCsv, type ListsHost, placePlan } from './lists';
import { runClone } from './radio';
import type { PortSource } from './serial/ports';
import { printCard } from './card';
import { ChannelEdits } from './edits';
import { ChannelGrid } from './view/grid';
import { menus, toolbarButtons } from './view/commands';
import { MenuBar } from './view/menubar';
import { MessageBoxes, note } from './view/message-box';
import { SettingsPanel } from './view/panel';
import { Words } from './words';

export interface PageElements {
  menubar: HTMLElement;
  toolbar: HTMLElement;
  grid: HTMLTableElement;
  bandBox: HTMLElement;
  settings: HTMLElement;
  status: HTMLElement;
  message: HTMLDialogElement;
  clone: HTMLDialogElement;
  form: HTMLDialogElement;
  openInput: HTMLInputElement;
  csvInput: HTMLInputElement;
  card: HTMLElement;
}

export class App {
  readonly doc: Document;
  private words_: Words;
  private fileHandle: FileSystemFileHandle | null = null;
  private readonly grid: ChannelGrid;
  private readonly panel: SettingsPanel;
  private readonly menubar: MenuBar;
  private readonly boxes: MessageBoxes;
  private busy = false;
  private readonly edits: ChannelEdits;

  constructor(private readonly core: VelquorModule, private readonly page: PageElements,
              private readonly ports: PortSource, language: Language,
              private readonly plans: ChannelPlan[] = []) {
    this.doc = new core.Document();
    this.doc.language = language;
    this.words_ = new Words(core, language);
    this.boxes = new MessageBoxes(page.message, () => this.words_);
    this.grid = new ChannelGrid(page.grid, {
      document: () => this.doc,
      edited: (outcome) => void this.edited(outcome),
      command: (name, clipboard) => void this.run(name, clipboard ?? null),
    });
    this.panel = new SettingsPanel(page.bandBox, page.settings, {
      document: () => this.doc,
      words: () => this.words_,
      bandChosen: (index) => void this.chooseBand(index),
      edited: (outcome) => void this.edited(outcome),
    });
    this.edits = new ChannelEdits({
      doc: this.doc, grid: this.grid, form: page.form, words: () => this.words_,
      tell: (text, icon) => this.tell(text, icon),
    });
    this.menubar = new MenuBar(page.menubar, menus(this, plans), (command) => void this.run(command));
    document.addEventListener('keydown', (event) => this.key(event));
    window.addEventListener('beforeunload', (event) => {
      if (this.doc.modified) event.preventDefault();
    });
    document.addEventListener('dragover', (event) => event.preventDefault());
    document.addEventListener('drop', (event) => void this.drop(event));
    this.rebuild();
  }

  words(): Words {
    return this.words_;
  }

  // Lays the page out in its language and shows the document: the full refresh.
  rebuild(): void {
    const words = this.words_;
    document.documentElement.lang = words.language === 'zh' ? 'zh-CN' : 'en';
    this.menubar.rebuild(words);
    this.page.toolbar.setAttribute('role', 'toolbar');
    this.page.toolbar.replaceChildren(...toolbarButtons.map((button) => {
      const element = document.createElement('button');
      element.type = 'button';
      element.dataset['command'] = button.command;
      element.textContent = words.say(button.word);
      element.title = words.say(button.word);
      element.addEventListener('click', () => void this.run(button.command));
      return element;
    }));
    this.grid.rebuild(words.say('ChannelTableName'));
    this.panel.rebuild();
    this.refresh();
  }

  // Shows what an operation may have changed: the table, the panel, the title and status line.
  refresh(): void {
    this.grid.repaint();
    this.panel.refresh();
    const title = this.doc.title();
    document.title = title.windowTitle;
    this.page.status.textContent = title.rangeText;
    this.page.grid.setAttribute('aria-disabled', String(this.doc.locked));
    this.page.grid.classList.toggle('locked', this.doc.locked);
  }

  // A box that only tells, under the program's name unless another title is given.
  private tell(text: string, icon: 'information' | 'warning', title = this.words_.productName) {
    return this.ask(note(text, title, icon));
  }

  // Writes a file; a write that fails is told with the file's name. True when it was written.
  private async write(name: string, handle: FileSystemFileHandle | null,
                      bytes: Uint8Array<ArrayBuffer>): Promise<boolean> {
    try {
      await writeFile(name, handle, bytes);
      return true;
    } catch (error) {
      await this.tell(`${name}: ${error instanceof Error ? error.message : String(error)}`, 'warning');
      return false;
    }
  }

  ask(message: MessageBox) {
    return this.boxes.ask(message);
  }

  // Runs a command of the menus, the toolbar or the keys. clipboard: the data of a cut, copy or
  // paste event, where the command came from one (otherwise the system clipboard is asked).
  async run(command: string, clipboard: DataTransfer | null = null): Promise<void> {
    if (this.busy) return;
    this.grid.commitEditor();
    this.menubar.close();
    this.busy = true;
    try {
      await this.command(command, clipboard);
    } finally {
      this.busy = false;
    }
    this.refresh();
  }

  private async command(command: string, clipboard: DataTransfer | null): Promise<void> {
    const doc = this.doc;
    switch (command) {
      case 'copy': return this.copy(clipboard);
      case 'cut': return this.cut(clipboard);
      case 'paste': return this.paste(clipboard);
      case 'delete': return this.tellRefusal(doc.deleteChannels(this.grid.chosenChannels()));
      case 'insert': return this.tellRefusal(doc.insertEmptyChannel(this.grid.chosenChannels()));
      case 'moveUp': return this.move(-1);
      case 'moveDown': return this.move(1);
      case 'print': return printCard(this.page.card, doc);
      case 'importCsv': return importCsv(this.listsHost());
      case 'exportCsv': return exportCsv(this.listsHost());
      default:
        if (command.startsWith('plan.')) return placePlan(this.listsHost(), this.plans[Number(command.slice(5))]!);
        await this.edits.run(command);
        return;
      case 'new': return this.newFile();
      case 'open': return this.openFile();
      case 'save': return void (await this.save(false));
      case 'saveAs': return void (await this.save(true));
      case 'undo': return void doc.undo();
      case 'redo': return void doc.redo();
      case 'selectAll': return this.grid.chooseAll();
      case 'lock': doc.locked = !doc.locked; return;
      case 'read': return this.radio('read');
      case 'write': return this.radio('write');
      case 'chinese': return this.setLanguage('zh');
      case 'english': return this.setLanguage('en');
      case 'about': return void (await this.ask({
        text: [`${this.words_.productName}${this.words_.say('AboutSoftware')}`,
               `${this.words_.say('Edition')}${this.core.version}`,
               this.words_.say('AllRightsReserved')].join('\n'),
        title: 'Help', buttons: 'ok', icon: 'none', defaultButton: 'ok' }));
    }
  }

  private listsHost(): ListsHost {
    return {
      doc: this.doc, words: () => this.words_, ask: (message) => this.ask(message),
      firstChannel: () => this.grid.chosenOrActive()[0]!, csvInput: this.page.csvInput,
      save: async (name, bytes) => {
        const target = await chooseSaveTarget(name, 'csv');
        if (target) await this.write(target.name, target.handle, bytes);
      },
    };
  }

  // Copies the chosen channels (or the active cell's channel) as the desktop's tab-separated text.
  private async copy(clipboard: DataTransfer | null): Promise<void> {
    const text = this.doc.copy(this.grid.chosenOrActive());
    if (clipboard) clipboard.setData('text/plain', text);
    else await navigator.clipboard.writeText(text);
  }

  private async cut(clipboard: DataTransfer | null): Promise<void> {
    const chosen = this.grid.chosenChannels();
    if (!chosen.length || this.doc.locked) return;
    await this.copy(clipboard);
    this.doc.deleteChannels(chosen);
  }

  // Pastes from the first chosen channel (or the active one) on: the whole paste or nothing.
  private async paste(clipboard: DataTransfer | null): Promise<void> {
    if (this.doc.locked) return;
    const text = clipboard ? clipboard.getData('text/plain') : await navigator.clipboard.readText();
    const outcome = this.doc.paste(text, this.grid.chosenOrActive()[0]!);
    this.refresh();
    if (outcome.refusal) await this.tell(outcome.refusal, 'warning');
    else if (outcome.warning) await this.tell(outcome.warning, 'warning', this.words_.say('Caution'));
  }

  private async move(delta: -1 | 1): Promise<void> {
    const chosen = this.grid.chosenChannels();
    if (!chosen.length) return;
    const outcome = this.doc.moveChannels(chosen, delta);
    if (outcome.status === 'done') this.grid.chooseOnly(chosen.map((c) => c + delta), delta);
  }

  private async tellRefusal(outcome: { refusal: string }): Promise<void> {
    if (!outcome.refusal) return;
    this.refresh();
    await this.tell(outcome.refusal, 'warning');
  }

  private setLanguage(language: Language): void {
    this.doc.language = language;
    this.words_ = new Words(this.core, language);
    this.rebuild();
  }

  private async edited(outcome: { status: string; outOfRange?: boolean; message?: string }): Promise<void> {
    this.refresh();
    if (outcome.outOfRange && outcome.message) {
      await this.tell(outcome.message, 'warning', this.words_.say('Caution'));
      this.grid.focus();
    }
  }

  private async chooseBand(index: number): Promise<void> {
    this.grid.commitEditor();
    if (index === this.doc.band().index) return;
    const answer = await this.ask(this.doc.question('changeBand'));
    if (answer === 'ok' && this.doc.changeBand(index).status === 'done') this.grid.clearChoice();
    this.refresh();
  }

  // The unsaved-changes question before the document is replaced; false: keep it.
  private async keepChangesAsked(): Promise<boolean> {
    if (!this.doc.modified) return true;
    const answer = await this.ask(this.doc.question('saveChanges'));
    if (answer === 'yes') return this.save(false);
    return answer === 'no';
  }

  private async newFile(): Promise<void> {
    const answer = await this.ask(this.doc.question('newFile'));
    if (answer !== 'ok') return;
    this.doc.newFile();
    this.fileHandle = null;
    this.grid.clearChoice();
  }

  private async openFile(): Promise<void> {
    if (!(await this.keepChangesAsked())) return;
    const chosen = await chooseFileToOpen(this.page.openInput);
    if (chosen) await this.load(chosen.name, chosen.bytes, chosen.handle);
  }

  private async drop(event: DragEvent): Promise<void> {
    event.preventDefault();
    const file = event.dataTransfer?.files[0];
    if (!file || this.busy) return;
    this.grid.commitEditor();
    if (!(await this.keepChangesAsked())) return;
    const chosen = await readFile(file, null);
    await this.load(chosen.name, chosen.bytes, null);
    this.refresh();
  }

  private async load(name: string, bytes: Uint8Array, handle: FileSystemFileHandle | null): Promise<void> {
    const opened = this.doc.open(bytes, name);
    if (!opened.ok) {
      if (opened.message) await this.ask(opened.message);
      return;
    }
    this.fileHandle = handle;
    this.grid.clearChoice();
    this.grid.rebuild(this.words_.say('ChannelTableName'));
  }

  // Save writes back to the file it came from where the browser allows, otherwise (and Save As)
  // to a file the user names, or a download. True when the file was written.
  private async save(asNew: boolean): Promise<boolean> {
    let name = this.doc.name;
    let handle = this.fileHandle;
    if (asNew || !name || (!handle && asNew)) {
      const target = await chooseSaveTarget(withDataFileExtension(name || 'Untitled'));
      if (!target) return false;
      name = withDataFileExtension(target.name);
      handle = target.handle;
    }
    if (!(await this.write(name, handle, new Uint8Array(this.doc.fileBytes())))) return false;
    this.doc.markSaved(name);
    this.fileHandle = handle;
    return true;
  }

  private async radio(direction: 'read' | 'write'): Promise<void> {
    if (!this.ports.available) {
      await this.tell(this.words_.say('WebSerialMissing'), 'information');
      return;
    }
    if (direction === 'write') this.doc.markWrite();
    const result = await runClone(this.core, this.doc, direction, {
      dialog: this.page.clone, boxes: this.boxes, ports: this.ports,
      portFailureText: (error) => this.portFailureText(error),
    });
    if (result && direction === 'read' && result.completed && result.image) {
      this.doc.loadRead(result.image);
      this.fileHandle = null;
      this.grid.clearChoice();
      this.grid.rebuild(this.words_.say('ChannelTableName'));
    }
  }

  // Why a port would not open, with the likely cause on the user's system.
  private portFailureText(error: unknown): string {
    const system = error instanceof Error ? error.message : String(error);
    const platform = navigator.userAgent;
    const cause = /Windows/.test(platform) ? 'PortFailedWindows'
      : /Mac OS/.test(platform) ? 'PortFailedMac'
      : /CrOS/.test(platform) ? 'PortFailedChromeOs' : 'PortFailedLinux';
    return `${system} ${this.words_.say(cause)}`.trim();
  }

  private key(event: KeyboardEvent): void {
    if (this.page.message.open || this.page.clone.open || this.page.form.open) return;
    if (event.key === 'F3' && !event.ctrlKey && !event.altKey) {
      event.preventDefault();
      void this.run('findNext');
      return;
    }
    if (event.altKey && !event.ctrlKey && event.key.length === 1) {
      if (this.menubar.openByMnemonic(event.key)) event.preventDefault();
      return;
    }
    if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
    const key = event.key.toLowerCase();
    const shift = event.shiftKey;
    const commands: Record<string, string> = {
      o: 'open', s: shift ? 'saveAs' : 'save', z: shift ? 'redo' : 'undo', y: 'redo', r: 'read',
      n: 'new', w: 'write', f: 'find', p: 'print',
    };
    const command = commands[key];
    if (!command) return;
    // Inside an open cell, undo and redo act on the cell's text.
    const inEditor = (event.target as HTMLElement).matches?.('td input, td select');
    if (inEditor && (command === 'undo' || command === 'redo')) return;
    event.preventDefault();
    void this.run(command);
  }
}
