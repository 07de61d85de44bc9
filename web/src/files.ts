// SPDX-License-Identifier: GPL-3.0-or-later
// Data files in a browser. Where the browser has the File System Access API (Chrome, Edge), Open
// keeps the file's handle and Save writes back in place; Save As asks for a new file. Elsewhere a
// file comes from the file picker or a drop, and Save hands the bytes over as a download under
// the file's name.

// What the page needs of a chosen file: its name, its bytes, and where the bytes can be written
// back (null: only as a download).
export interface ChosenFile {
  name: string;
  bytes: Uint8Array;
  handle: FileSystemFileHandle | null;
}

interface FilePickers {
  showOpenFilePicker(options?: object): Promise<FileSystemFileHandle[]>;
  showSaveFilePicker(options?: object): Promise<FileSystemFileHandle>;
}

// The pickers' file types, named as the desktop's file dialogs name them.
const pickerTypes = [{ description: 'tw Files', accept: { 'application/octet-stream': ['.tw'] } }];
const csvTypes = [{ description: 'CSV', accept: { 'text/csv': ['.csv'] } }];

function pickers(): FilePickers | null {
  return 'showOpenFilePicker' in window && 'showSaveFilePicker' in window
    ? (window as unknown as FilePickers) : null;
}

function isAbort(error: unknown): boolean {
  return error instanceof DOMException && error.name === 'AbortError';
}

export async function readFile(file: File, handle: FileSystemFileHandle | null): Promise<ChosenFile> {
  return { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()), handle };
}

// Asks the user for a data file; null when none was chosen.
export async function chooseFileToOpen(input: HTMLInputElement): Promise<ChosenFile | null> {
  const api = pickers();
  if (api) {
    try {
      const [handle] = await api.showOpenFilePicker({ types: pickerTypes, multiple: false });
      return handle ? readFile(await handle.getFile(), handle) : null;
    } catch (error) {
      if (isAbort(error)) return null;
      throw error;
    }
  }
  const chosen = await pickFile(input);
  return chosen ? readFile(chosen, null) : null;
}

// The file the user picks through a file input; null when the picker was closed.
export function pickFile(input: HTMLInputElement): Promise<File | null> {
  input.value = '';
  return new Promise<File | null>((resolve) => {
    input.onchange = () => resolve(input.files?.[0] ?? null);
    input.oncancel = () => resolve(null);
    input.click();
  });
}

// Where Save As writes: a new file the user names (null: cancelled), or, without the API, a
// download under the suggested name.
export async function chooseSaveTarget(suggested: string, kind: 'data' | 'csv' = 'data'):
    Promise<{ name: string; handle: FileSystemFileHandle | null } | null> {
  const api = pickers();
  if (!api) return { name: suggested, handle: null };
  try {
    const handle = await api.showSaveFilePicker({ suggestedName: suggested,
                                                  types: kind === 'csv' ? csvTypes : pickerTypes });
    return { name: handle.name, handle };
  } catch (error) {
    if (isAbort(error)) return null;
    throw error;
  }
}

// Writes the bytes to the handle, whole, or offers them as a download. A failed write throws and
// leaves the file as it was: the browser swaps the new contents in only when the stream closes.
export async function writeFile(name: string, handle: FileSystemFileHandle | null,
                                bytes: Uint8Array<ArrayBuffer>): Promise<void> {
  if (handle) {
    const stream = await handle.createWritable();
    try {
      await stream.write(bytes);
      await stream.close();
    } catch (error) {
      await stream.abort().catch(() => {});
      throw error;
    }
    return;
  }
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}

// A name typed without an extension gets ".tw", as the desktop does.
export function withDataFileExtension(name: string): string {
  return /\.[^./\\]+$/.test(name) ? name : `${name}.tw`;
}
