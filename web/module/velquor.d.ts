// SPDX-License-Identifier: GPL-3.0-or-later
// Types of the velquor module (velquor.js + velquor.wasm, CommonJS: module.exports = createVelquor), written by hand beside it. Channels are
// 0-based; grid columns 1..8 (Rx Frequency, QT/DQT Decode, Tx Frequency, QT/DQT Encode, Tx Power,
// Busy Lock, Bandwidth, Scan Add); languages "en" and "zh". Objects made with `new` hold C++
// memory: call delete() when done with them.

export type Language = "en" | "zh";
export type EditStatus = "done" | "unchanged" | "locked" | "refused";
export type AnswerName = "ok" | "cancel" | "yes" | "no" | "retry";

export interface Outcome { status: EditStatus; }
export interface CellOutcome extends Outcome { outOfRange: boolean; message: string; }
export interface ChannelEditOutcome extends Outcome { refusal: string; notes: string[]; }
export interface PlanOutcome extends Outcome {
  refusal: string; refusals: string[]; adjustments: string[]; replaced: number; emptied: number;
}
export interface CsvImportOutcome extends Outcome {
  refusals: string[]; adjustments: string[]; emptied: number; cleared: number;
}
export interface PasteOutcome extends Outcome { refusal: string; warning: string; }
export interface MessageBox {
  text: string; title: string;
  buttons: "ok" | "okCancel" | "yesNoCancel" | "retryCancel";
  icon: "none" | "information" | "warning" | "error";
  defaultButton: AnswerName;
  // A question whose Yes and No stand for two named choices: the words on those buttons.
  yesText?: string;
  noText?: string;
}
export type OpenResult = { ok: true } | { ok: false; message?: MessageBox };
export interface History { canUndo: boolean; canRedo: boolean; undoText: string; redoText: string; }
export interface Setting { label: string; items: string[]; item: number; }
export interface SeriesRequest {
  start: string; step: string; count: number; rxTone?: string; txTone?: string;
  power?: "low" | "high"; bandwidth?: "wide" | "narrow";
}
export type SetForField = "power" | "busyLock" | "bandwidth" | "scanAdd" | "txAsRx" | "noTx";

export interface ChannelCard {
  title: string;
  facts: [string, string][];
  channelsInUse: string;
  headers: string[];
  channels: string[][];
  settingsTitle: string;
  settings: [string, string][];
}

export declare class Document {
  constructor();
  language: Language;
  decimal: "." | ",";
  readonly model: number;
  readonly channelCount: number;
  readonly name: string;
  readonly modified: boolean;
  locked: boolean;
  chooseModel(model: 0 | 1): Outcome;
  newFile(): void;
  open(bytes: Uint8Array, name: string): OpenResult;
  save(name: string): Uint8Array;
  // The data file's bytes, leaving the document as it is; markSaved once they are written.
  fileBytes(): Uint8Array;
  markSaved(name: string): void;
  // The band's caption, the status line's range, and the whole window title with the file's name
  // and the mark of changes not saved.
  title(): { title: string; rangeText: string; windowTitle: string };
  // The question asked before the document is replaced, as the window asks it.
  question(kind: "newFile" | "saveChanges" | "changeBand" | "csvImport"): MessageBox;
  headers(): string[];
  row(channel: number): string[];
  // Every channel's row() in one text: cells separated by tabs, channels by newlines.
  rowsText(): string;
  cellTakesEntry(channel: number, column: number): boolean;
  entryColumn(channel: number, column: number): number;
  enterCell(channel: number, column: number, text: string): CellOutcome;
  listItems(column: number): string[];
  // The tone columns' list: None, the CTCSS tones, the DCS codes, in the page's language.
  toneItems(): string[];
  // The next channel after `after` (-1: from the top, going round) whose Rx or Tx frequency
  // holds the query; -1 for none.
  findChannel(query: string, after: number): number;
  chooseListItem(channel: number, column: number, item: 0 | 1): CellOutcome;
  undo(): Outcome;
  redo(): Outcome;
  history(): History;
  band(): { items: string[]; index: number };
  changeBand(index: number): Outcome;
  settings(): Setting[];
  chooseSetting(setting: number, item: number): Outcome;
  // What the plans menu shows for a plan (its CSV text) with the band in force; only a plan that
  // fits can be placed.
  describePlan(csv: string, name: string): { text: string; fits: boolean };
  placePlan(csv: string, name: string, first: number): PlanOutcome;
  importCsv(text: string | Uint8Array, merge: boolean): CsvImportOutcome;
  exportCsv(): { csv: string; warnings: string[] };
  paste(text: string, first: number): PasteOutcome;
  copy(channels: number[]): string;
  setFor(channels: number[], field: SetForField, item: 0 | 1): ChannelEditOutcome;
  setToneFor(channels: number[], rx: boolean, text: string): ChannelEditOutcome;
  setTxOffsetFor(channels: number[], text: string): ChannelEditOutcome;
  sortChannels(chosen: number[]): ChannelEditOutcome;
  closeGaps(chosen: number[]): ChannelEditOutcome;
  fillSeries(request: SeriesRequest, first: number): ChannelEditOutcome;
  seriesStart(first: number): string;
  deleteChannels(chosen: number[]): ChannelEditOutcome;
  insertEmptyChannel(chosen: number[]): ChannelEditOutcome;
  moveChannels(chosen: number[], delta: -1 | 1): ChannelEditOutcome;
  // The channel card's content for the day given (YYYY-MM-DD), as every front end prints it.
  card(isoDate: string): ChannelCard;
  image(): Uint8Array;
  loadRead(image: Uint8Array): boolean;
  markWrite(): boolean;
  delete(): void;
}

export type TimerName = "send" | "reply";
export interface CloneResult {
  direction: "read" | "write";
  outcome: "notEnded" | "completed" | "modelMismatch" | "connectionCancelled" | "portFailed" | "closed";
  completed: boolean;
  rowsMoved: number;
  resends: number;
  failure: "none" | "noAnswer" | "refused" | "unreadable" | "linkLost";
  message: MessageBox | null;
  image: Uint8Array | null;
  band: { index: number; customText: string };
}
// What the page does for a run; every method is optional.
export interface CloneHost {
  openPort?(): void;
  closePort?(): void;
  send?(bytes: Uint8Array): void;
  discardInput?(): void;
  discardOutput?(): void;
  setTimer?(timer: TimerName, ms: number): void;
  cancelTimer?(timer: TimerName): void;
  ask?(message: MessageBox): void;
  progress?(value: number, maximum: number, text: string): void;
  finished?(result: CloneResult): void;
  traceFrame?(frame: Uint8Array): void;
  traceAnswer?(bytes: Uint8Array): void;
}

export declare class CloneRun {
  constructor(document: Document, direction: "read" | "write", host: CloneHost);
  readonly direction: "read" | "write";
  readonly state: "idle" | "starting" | "running" | "waiting" | "ended";
  captions(): { window: string; okButton: string; cancelButton: string; passwordLabel: string; newPasswordLabel: string };
  start(): void;
  close(): void;
  portOpened(): void;
  portOpenFailed(systemText: string): void;
  bytesReceived(bytes: Uint8Array): void;
  timerFired(timer: TimerName): void;
  answer(button: AnswerName): void;
  linkLost(): void;
  progress(): { value: number; maximum: number; text: string };
  result(): CloneResult;
  delete(): void;
}

export interface VelquorModule {
  Document: typeof Document;
  CloneRun: typeof CloneRun;
  // A word of the catalogue by its name ("Undo", "FrequencyOutOfRange"); "" for an unknown name.
  word(name: string, language: Language): string;
  // The program's version ("1.03"), as the About window shows it, and its name ("Velquor").
  readonly version: string;
  readonly productName: string;
}

export default function createVelquor(options?: object): Promise<VelquorModule>;
