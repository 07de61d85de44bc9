// SPDX-License-Identifier: GPL-3.0-or-later
// Channel lists from outside the table: the channel plans that come with the page, and CSV files
// imported and exported. The document reads and places them and says what it changed; the page
// shows that as the desktop does.
import type { Document, MessageBox } from '../module/velquor';
import { pickFile } from './files';
import { note } from './view/message-box';
import type { Words } from './words';

export interface ListsHost {
  doc: Document;
  words(): Words;
  ask(message: MessageBox): Promise<string>;
  // The first chosen channel, or the active one: where a plan's run starts.
  firstChannel(): number;
  csvInput: HTMLInputElement;
  save(name: string, bytes: Uint8Array<ArrayBuffer>): Promise<void>;
}

export interface ChannelPlan {
  name: string;
  csv: string;
}

// The plans that come with the page: plans/plans.json holds each one's name and text, in menu
// order (one request, so that the page is ready a round trip sooner).
export async function loadPlans(base: string): Promise<ChannelPlan[]> {
  const response = await fetch(new URL('plans/plans.json', base));
  return response.ok ? ((await response.json()) as ChannelPlan[]) : [];
}

function tell(host: ListsHost, text: string, icon: 'information' | 'warning'): Promise<string> {
  return host.ask(note(text, host.words().productName, icon));
}

function listed(words: Words, heading: string, lines: string[]): string {
  return [words.say(heading), ...lines].join('\n');
}

export async function placePlan(host: ListsHost, plan: ChannelPlan): Promise<void> {
  if (host.doc.locked) return;
  const outcome = host.doc.placePlan(plan.csv, plan.name, host.firstChannel());
  if (outcome.status === 'refused') {
    await tell(host, outcome.refusal, 'warning');
  } else if (outcome.adjustments.length) {
    await tell(host, listed(host.words(), 'PlanPlacedAdjusted', outcome.adjustments), 'information');
  }
}

// File > Import CSV: the file, then whether it is the whole table or a few channels to change.
export async function importCsv(host: ListsHost): Promise<void> {
  const file = await pickFile(host.csvInput);
  if (!file) return;
  const words = host.words();
  const answer = await host.ask(host.doc.question('csvImport'));
  if (answer !== 'yes' && answer !== 'no') return;
  const outcome = host.doc.importCsv(new Uint8Array(await file.arrayBuffer()), answer === 'no');
  if (outcome.status === 'refused') {
    await tell(host, listed(words, 'CsvImportRefused', outcome.refusals), 'warning');
    return;
  }
  const report: string[] = [];
  if (outcome.emptied > 0) report.push(words.fill('CsvChannelsEmptied', String(outcome.emptied)));
  if (outcome.cleared > 0) report.push(words.fill('CsvChannelsCleared', String(outcome.cleared)));
  if (outcome.adjustments.length) report.push(listed(words, 'CsvImportAdjusted', outcome.adjustments));
  if (report.length) await tell(host, report.join('\n'), 'information');
}

// File > Export CSV: the table as the channel list file, named after the document.
export async function exportCsv(host: ListsHost): Promise<void> {
  const exported = host.doc.exportCsv();
  const base = (host.doc.name || host.words().say('Untitled')).replace(/\.[^.]*$/, '');
  await host.save(`${base}.csv`, new TextEncoder().encode(exported.csv));
  if (exported.warnings.length) {
    await tell(host, listed(host.words(), 'CsvExportWarnings', exported.warnings), 'information');
  }
}
