// SPDX-License-Identifier: GPL-3.0-or-later
// The small windows the commands on many channels ask their values in (a tone, an offset, a
// frequency to find, a series): labelled fields with OK and Cancel. They only collect the texts;
// what the texts become is the document's.
import type { Words } from '../words';

export interface Field {
  label: string;
  kind: 'text' | 'tone' | 'list' | 'count';
  value?: string;
  items?: string[];       // a list's items, or a tone box's suggestions
  max?: number;           // a count's largest value
}

// Shows the form and resolves with the fields' texts (a list gives its item's index as text), or
// null when it was cancelled.
export function askForm(dialog: HTMLDialogElement, words: Words, title: string, fields: Field[]):
    Promise<string[] | null> {
  dialog.replaceChildren();
  dialog.className = 'form';
  dialog.setAttribute('role', 'dialog');
  const heading = document.createElement('h2');
  heading.id = 'form-title';
  heading.textContent = title;
  dialog.setAttribute('aria-labelledby', heading.id);
  dialog.removeAttribute('aria-describedby');
  const form = document.createElement('form');
  form.method = 'dialog';
  const controls = fields.map((field, index) => {
    const label = document.createElement('label');
    label.textContent = field.label;
    label.htmlFor = `form-field-${index}`;
    const control = makeControl(field, index, dialog);
    form.append(label, control);
    return control;
  });
  const ok = document.createElement('button');
  const cancel = document.createElement('button');
  ok.type = cancel.type = 'button';
  ok.id = 'form-ok';
  cancel.id = 'form-cancel';
  ok.textContent = words.say('PortOk');
  cancel.textContent = words.say('Cancel');
  const row = document.createElement('div');
  row.className = 'buttons';
  row.append(ok, cancel);
  dialog.append(heading, form, row);
  return new Promise((resolve) => {
    const finish = (values: string[] | null) => {
      dialog.close();
      resolve(values);
    };
    const values = () => controls.map((c) => (c instanceof HTMLSelectElement ? String(c.selectedIndex) : c.value));
    ok.onclick = () => finish(values());
    cancel.onclick = () => finish(null);
    form.onsubmit = (event) => {
      event.preventDefault();
      finish(values());
    };
    form.onkeydown = (event) => {
      if (event.key === 'Enter' && !(event.target instanceof HTMLSelectElement)) {
        event.preventDefault();
        finish(values());
      }
    };
    dialog.oncancel = (event) => {
      event.preventDefault();
      finish(null);
    };
    dialog.showModal();
    controls[0]?.focus();
    if (controls[0] instanceof HTMLInputElement) controls[0].select();
  });
}

function makeControl(field: Field, index: number, dialog: HTMLDialogElement): HTMLInputElement | HTMLSelectElement {
  if (field.kind === 'list') {
    const select = document.createElement('select');
    for (const item of field.items ?? []) select.add(new Option(item, item));
    select.selectedIndex = Number(field.value ?? 0);
    select.id = `form-field-${index}`;
    return select;
  }
  const input = document.createElement('input');
  input.id = `form-field-${index}`;
  input.value = field.value ?? '';
  input.autocomplete = 'off';
  input.spellcheck = false;
  if (field.kind === 'count') {
    input.type = 'number';
    input.min = '1';
    input.max = String(field.max ?? 1);
    input.step = '1';
  } else {
    input.type = 'text';
  }
  if (field.kind === 'tone' && field.items) {
    const list = document.createElement('datalist');
    list.id = `form-tones-${index}`;
    for (const item of field.items) list.append(new Option(item));
    dialog.append(list);
    input.setAttribute('list', list.id);
  }
  return input;
}
