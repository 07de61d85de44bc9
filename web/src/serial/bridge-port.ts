// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for a Web Serial port whose bytes travel over a WebSocket to bridge/serial-bridge.mjs,
// which copies them to a serial device such as the virtual radio's pseudo-terminal. Tests open the
// page with serial-bridge=ws://HOST:PORT/PATH (on the page's own origin) in its address: a browser
// lists no pseudo-terminal, and headless it cannot answer the port chooser. The clone run sees the
// same interface as a real port's: open, a readable and a writable stream of bytes, close.

// The bridge closes the socket with this code when the device hangs up (see serial-bridge.mjs).
const HangUp = 4001;

export class BridgePort {
  readable: ReadableStream<Uint8Array> | null = null;
  writable: WritableStream<Uint8Array> | null = null;
  private socket: WebSocket | null = null;

  constructor(private readonly address: string) {}

  getInfo(): SerialPortInfo {
    return {};
  }

  async open(_options: SerialOptions): Promise<void> {
    const socket = new WebSocket(this.address);
    socket.binaryType = 'arraybuffer';
    // The bridge says "open" once it holds the device, or closes the socket with the reason.
    await new Promise<void>((resolve, reject) => {
      const refuse = () => reject(new DOMException('Failed to open serial port.', 'NetworkError'));
      socket.onmessage = (event) => (event.data === 'open' ? resolve() : refuse());
      socket.onerror = refuse;
      socket.onclose = refuse;
    });
    this.socket = socket;
    this.readable = new ReadableStream<Uint8Array>({
      start: (controller) => {
        socket.onmessage = (event) => {
          if (event.data instanceof ArrayBuffer) controller.enqueue(new Uint8Array(event.data));
        };
        socket.onclose = (event) => {
          if (event.code === HangUp) {
            controller.error(new DOMException('The device has been lost.', 'NetworkError'));
          } else {
            controller.close();
          }
        };
      },
      cancel: () => socket.close(),
    });
    this.writable = new WritableStream<Uint8Array>({
      write: (chunk) => {
        if (socket.readyState !== WebSocket.OPEN) {
          throw new DOMException('The device has been lost.', 'NetworkError');
        }
        socket.send(chunk);
      },
    });
  }

  async close(): Promise<void> {
    this.socket?.close();
    this.socket = null;
    this.readable = null;
    this.writable = null;
  }
}

// The serial-bridge address given in the page's own address, if any. Only a WebSocket on the
// page's own origin counts (ws: beside http:, wss: beside https:): the page talks to no other
// host, and an address that names one is ignored.
export function bridgeAddress(pageUrl: string): string | null {
  const page = new URL(pageUrl);
  const given = page.searchParams.get('serial-bridge');
  if (given === null) return null;
  let address: URL;
  try {
    address = new URL(given);
  } catch {
    return null;
  }
  const socketScheme = page.protocol === 'https:' ? 'wss:' : page.protocol === 'http:' ? 'ws:' : null;
  return address.protocol === socketScheme && address.host === page.host ? address.href : null;
}
