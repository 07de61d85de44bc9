// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing the radio from the page: the clone window (progress, OK to start, Cancel)
// over a run of the core's clone engine. The engine holds the protocol, its pacing, its questions
// and its texts; this file gives it a port (Web Serial at 9600 baud, 8 data bits, no parity, 2
// stop bits), timers and the page's message boxes, and feeds their events back.
import type { AnswerName, CloneResult, CloneRun, Document, MessageBox, TimerName, VelquorModule }
  from '../module/velquor';
import { plainCaption } from './core';
import type { PortSource, RadioPort } from './serial/ports';
import { type MessageBoxes, note } from './view/message-box';

export const RadioLine: SerialOptions = { baudRate: 9600, dataBits: 8, stopBits: 2, parity: 'none' };

export interface CloneWindow {
  dialog: HTMLDialogElement;
  boxes: MessageBoxes;
  ports: PortSource;
  // Why a port could not be opened, in the page's language and for the user's system.
  portFailureText(error: unknown): string;
}

// How often the clone window's bar may move, in ms: ten times a second looks as smooth to the eye.
const ProgressInterval = 100;

// One exchange with the radio, from the window's OK to its end. Resolves with the run's result,
// or null when the window was closed before the run started.
export function runClone(core: VelquorModule, doc: Document, direction: 'read' | 'write',
                         view: CloneWindow): Promise<CloneResult | null> {
  return new Promise((resolve) => new CloneSession(core, doc, direction, view, resolve).show());
}

class CloneSession {
  private readonly run: CloneRun;
  private port: RadioPort | null = null;
  private writer: WritableStreamDefaultWriter<Uint8Array> | null = null;
  private reader: ReadableStreamDefaultReader<Uint8Array> | null = null;
  private readonly timers = new Map<TimerName, ReturnType<typeof setTimeout>>();
  private ended = false;
  // The last progress reported and not yet shown, the timer that will show it, and when the bar
  // was last set (see showProgress).
  private progress: { value: number; maximum: number; text: string } | null = null;
  private progressTimer: ReturnType<typeof setTimeout> | null = null;
  private progressShownAt = -Infinity;
  private readonly bar = document.createElement('progress');
  private readonly percent = document.createElement('p');
  private readonly ok = document.createElement('button');
  private readonly cancel = document.createElement('button');

  constructor(core: VelquorModule, doc: Document, direction: 'read' | 'write',
              private readonly view: CloneWindow,
              private readonly done: (result: CloneResult | null) => void) {
    this.run = new core.CloneRun(doc, direction, {
      openPort: () => void this.openPort(),
      closePort: () => void this.closePort(),
      send: (bytes) => void this.writer?.write(new Uint8Array(bytes)).catch(() => this.lost()),
      setTimer: (timer, ms) => {
        clearTimeout(this.timers.get(timer));
        this.timers.set(timer, setTimeout(() => {
          this.timers.delete(timer);
          this.run.timerFired(timer);
        }, ms));
      },
      cancelTimer: (timer) => {
        clearTimeout(this.timers.get(timer));
        this.timers.delete(timer);
      },
      ask: (message: MessageBox) => void this.showProgressNow().view.boxes.ask(message).then((a: AnswerName) => {
        this.run.answer(a);
        // A run that could not start is ready to start again: OK can be pressed once more.
        if (!this.ended && this.run.state === 'idle') this.ok.disabled = false;
      }),
      progress: (value, maximum, text) => this.showProgress(value, maximum, text),
      finished: (result) => void this.finish(result),
    });
  }

  show(): void {
    const captions = this.run.captions();
    const dialog = this.view.dialog;
    const title = document.createElement('h2');
    title.id = 'clone-title';
    title.textContent = captions.window;
    dialog.setAttribute('aria-labelledby', title.id);
    this.bar.id = 'clone-progress';
    this.bar.setAttribute('aria-labelledby', title.id);
    const progress = this.run.progress();
    this.bar.max = progress.maximum;
    this.bar.value = 0;
    this.percent.id = 'clone-percent';
    this.percent.hidden = true;
    this.ok.type = this.cancel.type = 'button';
    this.ok.id = 'clone-ok';
    this.cancel.id = 'clone-cancel';
    this.ok.textContent = plainCaption(captions.okButton).text;
    this.cancel.textContent = plainCaption(captions.cancelButton).text;
    this.ok.onclick = () => void this.start();
    this.cancel.onclick = () => this.close();
    dialog.oncancel = (event) => {
      event.preventDefault();
      this.close();
    };
    const buttons = document.createElement('div');
    buttons.className = 'buttons';
    buttons.append(this.ok, this.cancel);
    dialog.replaceChildren(title, this.bar, this.percent, buttons);
    dialog.showModal();
    this.ok.focus();
  }

  // OK: the port is chosen now, inside the click, as the browser asks.
  private async start(): Promise<void> {
    this.ok.disabled = true;
    try {
      this.port = await this.view.ports.choose();
    } catch (error) {
      this.port = null;
      await this.view.boxes.ask(this.failureBox(this.view.portFailureText(error)));
    }
    if (!this.port) {
      this.ok.disabled = false;
      return;
    }
    this.percent.hidden = false;
    this.run.start();
    if (this.run.state === 'idle') this.ok.disabled = false;  // told why already
  }

  private failureBox(text: string): MessageBox {
    return note(text, this.run.captions().window, 'warning');
  }

  private async openPort(): Promise<void> {
    const port = this.port;
    if (!port) {
      this.run.portOpenFailed('');
      return;
    }
    try {
      await port.open(RadioLine);
    } catch (error) {
      this.run.portOpenFailed(this.view.portFailureText(error));
      return;
    }
    this.writer = port.writable!.getWriter();
    this.reader = port.readable!.getReader();
    this.run.portOpened();
    void this.readLoop(this.reader);
  }

  private async readLoop(reader: ReadableStreamDefaultReader<Uint8Array>): Promise<void> {
    try {
      for (;;) {
        const { value, done } = await reader.read();
        if (done) break;
        if (value && value.length && !this.ended) this.run.bytesReceived(value);
      }
    } catch {
      if (reader === this.reader) this.lost();
    }
  }

  private lost(): void {
    if (!this.ended && this.run.state !== 'ended') this.run.linkLost();
  }

  private async closePort(): Promise<void> {
    const { port, reader, writer } = this;
    this.reader = null;
    this.writer = null;
    await reader?.cancel().catch(() => {});
    reader?.releaseLock();
    await writer?.close().catch(() => {});
    writer?.releaseLock();
    await port?.close().catch(() => {});
  }

  // The run reports progress on each answer, just before it sends the next frame. The bar and its
  // text are set at most every ProgressInterval ms, in a task after that frame has left, and at
  // once when the run asks a question or ends: each setting costs the page a frame of rendering,
  // which on a write's 130 round trips, 23 ms apart, held each next frame to the radio up by half
  // a millisecond.
  private showProgress(value: number, maximum: number, text: string): void {
    this.progress = { value, maximum, text };
    if (this.progressTimer !== null) return;
    const wait = Math.max(0, this.progressShownAt + ProgressInterval - performance.now());
    this.progressTimer = setTimeout(() => this.showProgressNow(), wait);
  }

  private showProgressNow(): this {
    if (this.progressTimer !== null) clearTimeout(this.progressTimer);
    this.progressTimer = null;
    if (this.progress) {
      this.bar.max = this.progress.maximum;
      this.bar.value = this.progress.value;
      this.percent.textContent = this.progress.text;
      this.progress = null;
      this.progressShownAt = performance.now();
    }
    return this;
  }

  // Cancel or Escape: the radio gets nothing more.
  private close(): void {
    if (this.ended) return;
    if (this.run.state === 'idle') {
      this.end(null);
      return;
    }
    this.run.close();
  }

  private async finish(result: CloneResult): Promise<void> {
    this.showProgressNow();
    if (result.message) await this.view.boxes.ask(result.message);
    this.end(result);
  }

  private end(result: CloneResult | null): void {
    if (this.ended) return;
    this.ended = true;
    for (const timer of this.timers.values()) clearTimeout(timer);
    this.timers.clear();
    if (this.progressTimer !== null) clearTimeout(this.progressTimer);
    void this.closePort();
    this.view.dialog.close();
    // The run may have called in from inside one of its own calls: let that call return first.
    queueMicrotask(() => this.run.delete());
    this.done(result);
  }
}
