// SPDX-License-Identifier: GPL-3.0-or-later
// The commands on many channels: set a field for the chosen channels, sort, close gaps, fill a
// series, find. The page asks for their values; the document decides what they become and says
// what it adjusted or refused, which is shown as the desktop shows it.
import type { ChannelEditOutcome, Document, SetForField } from '../module/velquor';
import type { ChannelGrid } from './view/grid';
import { askForm } from './view/forms';
import type { Words } from './words';

export interface EditsHost {
  doc: Document;
  grid: ChannelGrid;
  form: HTMLDialogElement;
  words(): Words;
  tell(text: string, icon: 'information' | 'warning'): Promise<unknown>;
}

const setForLists: Record<string, [SetForField, 0 | 1]> = {
  'setFor.power.0': ['power', 0], 'setFor.power.1': ['power', 1],
  'setFor.busyLock.0': ['busyLock', 0], 'setFor.busyLock.1': ['busyLock', 1],
  'setFor.bandwidth.0': ['bandwidth', 0], 'setFor.bandwidth.1': ['bandwidth', 1],
  'setFor.scanAdd.0': ['scanAdd', 0], 'setFor.scanAdd.1': ['scanAdd', 1],
};

export class ChannelEdits {
  private findText = '';

  constructor(private readonly host: EditsHost) {}

  // Runs the command if it is one of these; false for any other.
  async run(command: string): Promise<boolean> {
    const { doc, grid } = this.host;
    const list = setForLists[command];
    if (list) await this.setFor((chosen) => doc.setFor(chosen, list[0], list[1]));
    else if (command === 'setFor.txAsRx') await this.setFor((chosen) => doc.setFor(chosen, 'txAsRx', 0));
    else if (command === 'setFor.noTx') await this.setFor((chosen) => doc.setFor(chosen, 'noTx', 0));
    else if (command === 'setFor.rxTone' || command === 'setFor.txTone') await this.askTone(command === 'setFor.rxTone');
    else if (command === 'setFor.txOffset') await this.askOffset();
    else if (command === 'sort') await this.report(doc.sortChannels(grid.chosenChannels()));
    else if (command === 'closeGaps') await this.report(doc.closeGaps(grid.chosenChannels()));
    else if (command === 'fill') await this.fill();
    else if (command === 'find') await this.find();
    else if (command === 'findNext') await this.findNext();
    else return false;
    return true;
  }

  // The chosen channels, or a word that some must be chosen first.
  private async chosen(): Promise<number[]> {
    if (this.host.doc.locked) return [];
    const chosen = this.host.grid.chosenChannels();
    if (!chosen.length) await this.host.tell(this.host.words().say('EditChooseChannels'), 'information');
    return chosen;
  }

  private async setFor(edit: (chosen: number[]) => ChannelEditOutcome): Promise<void> {
    const chosen = await this.chosen();
    if (chosen.length) await this.report(edit(chosen));
  }

  private async report(outcome: ChannelEditOutcome): Promise<void> {
    if (outcome.status === 'refused') {
      if (outcome.refusal) await this.host.tell(outcome.refusal, 'warning');
    } else if (outcome.notes.length) {
      await this.host.tell([this.host.words().say('EditAdjusted'), ...outcome.notes].join('\n'), 'information');
    }
  }

  private async askTone(rx: boolean): Promise<void> {
    const chosen = await this.chosen();
    if (!chosen.length) return;
    const words = this.host.words();
    const tones = this.host.doc.toneItems();
    const values = await askForm(this.host.form, words, words.say('EditSetFor'),
      [{ label: words.say(rx ? 'EditRxTone' : 'EditTxTone'), kind: 'tone', items: tones, value: tones[0] ?? '' }]);
    if (values) await this.report(this.host.doc.setToneFor(chosen, rx, values[0]!));
  }

  private async askOffset(): Promise<void> {
    const chosen = await this.chosen();
    if (!chosen.length) return;
    const words = this.host.words();
    const values = await askForm(this.host.form, words, words.say('EditTxOffset'),
      [{ label: words.say('EditOffsetLabel'), kind: 'text' }]);
    if (values) await this.report(this.host.doc.setTxOffsetFor(chosen, values[0]!));
  }

  // The series from the first chosen channel (or the active one); a refused run brings the form
  // back with what was typed, to be mended there.
  private async fill(): Promise<void> {
    const { doc, grid } = this.host;
    if (doc.locked) return;
    const words = this.host.words();
    const first = grid.chosenOrActive()[0]!;
    const tones = doc.toneItems();
    let typed = [doc.seriesStart(first), '12.5', String(doc.channelCount - first), tones[0] ?? '', tones[0] ?? '', '1', '0'];
    for (;;) {
      const values = await askForm(this.host.form, words, words.say('EditFillSeries'), [
        { label: words.say('SeriesStart'), kind: 'text', value: typed[0]! },
        { label: words.say('SeriesStep'), kind: 'text', value: typed[1]! },
        { label: words.say('SeriesCount'), kind: 'count', value: typed[2]!, max: doc.channelCount - first },
        { label: words.say('EditRxTone'), kind: 'tone', value: typed[3]!, items: tones },
        { label: words.say('EditTxTone'), kind: 'tone', value: typed[4]!, items: tones },
        { label: words.say('ColumnPower'), kind: 'list', value: typed[5]!, items: doc.listItems(5) },
        { label: words.say('ColumnBandwidth'), kind: 'list', value: typed[6]!, items: doc.listItems(7) },
      ]);
      if (!values) return;
      typed = values;
      const outcome = doc.fillSeries({
        start: values[0]!, step: values[1]!, count: Number(values[2]), rxTone: values[3]!, txTone: values[4]!,
        power: values[5] === '0' ? 'low' : 'high', bandwidth: values[6] === '0' ? 'wide' : 'narrow',
      }, first);
      await this.report(outcome);
      if (outcome.status !== 'refused') return;
    }
  }

  private async find(): Promise<void> {
    const words = this.host.words();
    const values = await askForm(this.host.form, words, words.say('EditFind'),
      [{ label: words.say('EditFindLabel'), kind: 'text', value: this.findText }]);
    if (!values) return;
    this.findText = values[0]!;
    if (this.findText) await this.findNext();
  }

  private async findNext(): Promise<void> {
    if (!this.findText) return this.find();
    const found = this.host.doc.findChannel(this.findText, this.host.grid.activeChannel());
    if (found < 0) {
      await this.host.tell(this.host.words().fill('FindNothing', this.findText), 'information');
      return;
    }
    this.host.grid.chooseOnly([found], found - this.host.grid.activeChannel());
    this.host.grid.focus();
  }
}
