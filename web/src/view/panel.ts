// SPDX-License-Identifier: GPL-3.0-or-later
// The band box and the thirteen function settings beside the grid: lists whose items, captions
// and effects are the document's. A list is named by its caption for screen readers.
import type { Document } from '../../module/velquor';
import type { Words } from '../words';

export interface PanelHost {
  document(): Document;
  words(): Words;
  // The band the user chose (the page asks before the channels go) and a setting chosen.
  bandChosen(index: number): void;
  edited(outcome: { status: string }): void;
}

export class SettingsPanel {
  private readonly band = document.createElement('select');
  private lists: HTMLSelectElement[] = [];

  constructor(private readonly bandBox: HTMLElement, private readonly settingsBox: HTMLElement,
              private readonly host: PanelHost) {
    this.band.id = 'band';
    this.band.addEventListener('change', () => this.host.bandChosen(this.band.selectedIndex));
  }

  // Lays out the captions and items in the page's language; the page's refresh that follows
  // every rebuild shows the document's choices.
  rebuild(): void {
    const words = this.host.words();
    const bandLabel = document.createElement('label');
    bandLabel.htmlFor = 'band';
    bandLabel.textContent = words.say('FrequencyRange');
    this.bandBox.replaceChildren(bandLabel, this.band);
    const legend = document.createElement('h2');
    legend.textContent = words.say('FunctionSettings');
    const settings = this.host.document().settings();
    this.lists = settings.map((setting, index) => {
      const select = document.createElement('select');
      select.id = `setting-${index}`;
      for (const item of setting.items) select.add(new Option(item, item));
      select.addEventListener('change', () =>
        this.host.edited(this.host.document().chooseSetting(index, select.selectedIndex)));
      return select;
    });
    const rows = settings.map((setting, index) => {
      const label = document.createElement('label');
      label.htmlFor = `setting-${index}`;
      label.textContent = setting.label;
      const row = document.createElement('div');
      row.className = 'setting';
      row.append(label, this.lists[index]!);
      return row;
    });
    this.settingsBox.replaceChildren(legend, ...rows);
  }

  // Shows the document's band and settings as they are now.
  refresh(): void {
    const doc = this.host.document();
    const band = doc.band();
    if (this.band.options.length !== band.items.length ||
        [...this.band.options].some((option, i) => option.text !== band.items[i])) {
      this.band.replaceChildren(...band.items.map((item) => new Option(item, item)));
    }
    this.band.selectedIndex = band.index;
    doc.settings().forEach((setting, index) => {
      const list = this.lists[index];
      if (list) list.selectedIndex = setting.item;
    });
    const locked = doc.locked;
    for (const control of [this.band, ...this.lists]) control.disabled = locked;
  }
}
