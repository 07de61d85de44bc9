// SPDX-License-Identifier: GPL-3.0-or-later
// Where the page's serial ports come from: the browser's Web Serial, or, when the page's address
// names a serial bridge, the stand-in port that tests use to reach the virtual radio.
import { BridgePort, bridgeAddress } from './bridge-port';

// The part of a Web Serial port the clone run uses.
export interface RadioPort {
  readonly readable: ReadableStream<Uint8Array> | null;
  readonly writable: WritableStream<Uint8Array> | null;
  open(options: SerialOptions): Promise<void>;
  close(): Promise<void>;
}

export interface PortSource {
  // True when the browser (or the bridge) can reach serial ports at all.
  readonly available: boolean;
  // Asks the user for a port (the browser's chooser); null when the user chose none.
  choose(): Promise<RadioPort | null>;
}

class WebSerialSource implements PortSource {
  readonly available = typeof navigator !== 'undefined' && 'serial' in navigator;
  async choose(): Promise<RadioPort | null> {
    try {
      return await navigator.serial.requestPort();
    } catch (error) {
      // The chooser closed with no port chosen.
      if (error instanceof DOMException && error.name === 'NotFoundError') return null;
      throw error;
    }
  }
}

class BridgeSource implements PortSource {
  readonly available = true;
  constructor(private readonly address: string) {}
  async choose(): Promise<RadioPort | null> {
    return new BridgePort(this.address);
  }
}

export function portSource(pageUrl: string): PortSource {
  const bridge = bridgeAddress(pageUrl);
  return bridge !== null ? new BridgeSource(bridge) : new WebSerialSource();
}
