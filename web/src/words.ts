// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue's words in the language the page shows, looked up by name.
import type { Language, VelquorModule } from '../module/velquor';
import { plainCaption } from './core';

export class Words {
  constructor(private readonly core: VelquorModule, readonly language: Language) {}

  // The program's name, the title of its own message boxes.
  get productName(): string {
    return this.core.productName;
  }

  // The word's text; a name the catalogue does not hold is a fault of the page, shown as the
  // name itself so that it is seen and fixed.
  say(name: string): string {
    return this.core.word(name, this.language) || name;
  }

  // A pattern word with its places "%1", "%2", ... filled in order.
  fill(name: string, ...values: string[]): string {
    return this.say(name).replace(/%(\d)/g, (place, n: string) => values[Number(n) - 1] ?? place);
  }

  // A menu or button caption without its mnemonic marks, and the mnemonic's letter.
  caption(name: string): { text: string; mnemonic: string | null } {
    return plainCaption(this.say(name));
  }
}
