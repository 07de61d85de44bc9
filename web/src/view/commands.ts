// SPDX-License-Identifier: GPL-3.0-or-later
// The page's menus and toolbar: the desktop window's items, captions and keys, each naming the
// page command it runs.
import type { Menu, MenuItem } from './menubar';

export interface CommandState {
  readonly doc: {
    history(): { canUndo: boolean; canRedo: boolean; undoText: string; redoText: string };
    listItems(column: number): string[];
    describePlan(csv: string, name: string): { text: string; fits: boolean };
    locked: boolean;
    language: string;
  };
}

// Set for selected channels: the four two-valued fields, the tones, the transmit frequency.
function setForMenu(state: CommandState): MenuItem {
  const lists: [string, string, number][] = [
    ['ColumnPower', 'power', 5], ['ColumnBusyLock', 'busyLock', 6],
    ['ColumnBandwidth', 'bandwidth', 7], ['ColumnScanAdd', 'scanAdd', 8]];
  return {
    word: 'EditSetFor', command: '', submenu: [
      ...lists.map(([word, field, column]): MenuItem => ({
        word, command: '', submenu: [0, 1].map((item) => ({
          word, command: `setFor.${field}.${item}`, text: () => state.doc.listItems(column)[item] ?? '',
        })),
      })),
      { word: 'EditRxTone', command: 'setFor.rxTone', dots: true },
      { word: 'EditTxTone', command: 'setFor.txTone', dots: true },
      { word: 'ColumnTxFrequency', command: '', submenu: [
        { word: 'EditTxAsRx', command: 'setFor.txAsRx' },
        { word: 'EditTxOffset', command: 'setFor.txOffset', dots: true },
        { word: 'EditNoTx', command: 'setFor.noTx' },
      ] },
    ],
  };
}

// File > Channel plans: each plan named with its channel count, and the band it needs where it
// does not fit the band in force (then it cannot be chosen).
function plansMenu(state: CommandState, plans: { name: string; csv: string }[]): MenuItem {
  return {
    word: 'MenuFilePlans', command: '', submenu: plans.map((plan, index) => ({
      word: 'MenuFilePlans', command: `plan.${index}`,
      text: () => state.doc.describePlan(plan.csv, plan.name).text,
      enabled: () => !state.doc.locked && state.doc.describePlan(plan.csv, plan.name).fits,
    })),
  };
}

export function menus(state: CommandState, plans: { name: string; csv: string }[]): Menu[] {
  const history = () => state.doc.history();
  return [
    { word: 'MenuFile', items: [
      { word: 'MenuFileNew', command: 'new', keys: 'Ctrl+N' },
      { word: 'MenuFileOpen', command: 'open', keys: 'Ctrl+O' },
      { word: 'MenuFileSave', command: 'save', keys: 'Ctrl+S' },
      { word: 'MenuFileSaveAs', command: 'saveAs', keys: 'Ctrl+Shift+S' },
      'separator',
      { word: 'MenuFileImportCsv', command: 'importCsv' },
      { word: 'MenuFileExportCsv', command: 'exportCsv' },
      plansMenu(state, plans),
      { word: 'MenuFilePrint', command: 'print', keys: 'Ctrl+P' },
    ] },
    { word: 'MenuEdit', items: [
      { word: 'EditUndo', command: 'undo', keys: 'Ctrl+Z', text: () => history().undoText,
        enabled: () => history().canUndo },
      { word: 'EditRedo', command: 'redo', keys: 'Ctrl+Y, Ctrl+Shift+Z', text: () => history().redoText,
        enabled: () => history().canRedo },
      'separator',
      { word: 'RowCut', command: 'cut', keys: 'Ctrl+X' },
      { word: 'RowCopy', command: 'copy', keys: 'Ctrl+C' },
      { word: 'RowPaste', command: 'paste', keys: 'Ctrl+V' },
      { word: 'RowDelete', command: 'delete', keys: 'Delete' },
      'separator',
      { word: 'RowInsert', command: 'insert', keys: 'Insert' },
      { word: 'RowMoveUp', command: 'moveUp', keys: 'Ctrl+Up' },
      { word: 'RowMoveDown', command: 'moveDown', keys: 'Ctrl+Down' },
      'separator',
      { word: 'EditSelectAll', command: 'selectAll' },
      setForMenu(state),
      { word: 'EditSort', command: 'sort' },
      { word: 'EditCloseGaps', command: 'closeGaps' },
      { word: 'EditFillSeries', command: 'fill', dots: true },
      { word: 'EditFind', command: 'find', keys: 'Ctrl+F', dots: true },
      { word: 'EditFindNext', command: 'findNext', keys: 'F3' },
    ] },
    { word: 'MenuProgram', items: [
      { word: 'MenuProgramRead', command: 'read', keys: 'Ctrl+R' },
      { word: 'MenuProgramWrite', command: 'write', keys: 'Ctrl+W' },
    ] },
    { word: 'MenuSettings', items: [
      { word: 'MenuSettingsLock', command: 'lock', checked: () => state.doc.locked },
    ] },
    { word: 'MenuLanguages', items: [
      { word: 'LanguageChinese', command: 'chinese', checked: () => state.doc.language === 'zh' },
      { word: 'MenuEnglish', command: 'english', checked: () => state.doc.language === 'en' },
    ] },
    { word: 'MenuHelp', items: [{ word: 'About', command: 'about' }] },
  ];
}

// The toolbar's buttons, named as the desktop's tool tips name them.
export const toolbarButtons = [
  { word: 'New', command: 'new' },
  { word: 'Open', command: 'open' },
  { word: 'Save', command: 'save' },
  { word: 'Read', command: 'read' },
  { word: 'Write', command: 'write' },
  { word: 'About', command: 'about' },
];
