// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's message boxes as a modal <dialog>: the text, the title, the buttons the core asks
// for, and the answer as the core names it. The buttons' words come from the catalogue.
import type { AnswerName, MessageBox } from '../../module/velquor';
import type { Words } from '../words';

const buttonsOf: Record<MessageBox['buttons'], AnswerName[]> = {
  ok: ['ok'],
  okCancel: ['ok', 'cancel'],
  yesNoCancel: ['yes', 'no', 'cancel'],
  retryCancel: ['retry', 'cancel'],
};

// The catalogue's word for each answer's button.
const buttonWord: Record<AnswerName, string> = {
  ok: 'PortOk', cancel: 'Cancel', yes: 'ButtonYes', no: 'ButtonNo', retry: 'ButtonRetry',
};

// A box that only tells: its text under the title, with OK.
export function note(text: string, title: string, icon: MessageBox['icon']): MessageBox {
  return { text, title, buttons: 'ok', icon, defaultButton: 'ok' };
}

export class MessageBoxes {
  constructor(private readonly dialog: HTMLDialogElement, private readonly words: () => Words) {}

  // Shows the box and resolves with the button chosen; Escape answers as the box's last button
  // (cancel where there is one, otherwise OK), as a desktop box does.
  ask(message: MessageBox): Promise<AnswerName> {
    const words = this.words();
    const answers = buttonsOf[message.buttons];
    const dialog = this.dialog;
    dialog.replaceChildren();
    dialog.className = `message ${message.icon}`;
    dialog.setAttribute('role', message.icon === 'none' ? 'dialog' : 'alertdialog');
    const title = document.createElement('h2');
    title.id = 'message-title';
    title.textContent = message.title;
    const text = document.createElement('p');
    text.id = 'message-text';
    text.textContent = message.text;
    dialog.setAttribute('aria-labelledby', title.id);
    dialog.setAttribute('aria-describedby', text.id);
    const row = document.createElement('div');
    row.className = 'buttons';
    dialog.append(title, text, row);
    return new Promise((resolve) => {
      const finish = (answer: AnswerName) => {
        dialog.close();
        resolve(answer);
      };
      for (const answer of answers) {
        const button = document.createElement('button');
        button.type = 'button';
        button.dataset['answer'] = answer;
        const own = answer === 'yes' ? message.yesText : answer === 'no' ? message.noText : undefined;
        button.textContent = own ?? words.caption(buttonWord[answer]).text;
        button.addEventListener('click', () => finish(answer));
        row.append(button);
        if (answer === message.defaultButton) queueMicrotask(() => button.focus());
      }
      dialog.oncancel = (event) => {
        event.preventDefault();
        finish(answers[answers.length - 1]!);
      };
      dialog.showModal();
    });
  }
}
