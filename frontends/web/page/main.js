// SPDX-License-Identifier: MIT
// The page's start: once the window is shown it takes the keystrokes, the calculators
// (regler317.wasm) are loaded and attached, and the worker that keeps the page for offline use is
// registered.

import { Frm317 } from "./frm317.js";

// The calculators' exports, with texts passed through the module's memory as UTF-16 units.
class Core {
  constructor(exports) {
    this.exports = exports;
  }

  units(pointer, count) {
    return new Uint16Array(this.exports.memory.buffer, pointer >>> 0, count >>> 0);
  }

  text(pointer, count) {
    const units = this.units(pointer, count);
    let text = "";
    for (let i = 0; i < units.length; i += 8192) {
      text += String.fromCharCode(...units.subarray(i, i + 8192));
    }
    return text;
  }

  controlNames() {
    const { controlCount, controlName, controlNameLength, memory } = this.exports;
    const names = [];
    for (let i = 0; i < controlCount(); ++i) {
      const bytes = new Uint8Array(memory.buffer, controlName(i) >>> 0, controlNameLength(i));
      names.push(String.fromCharCode(...bytes));
    }
    return names;
  }

  userEdit(control, text) {
    const units = this.units(this.exports.textBuffer(text.length), text.length);
    for (let i = 0; i < text.length; ++i) units[i] = text.charCodeAt(i);
    this.exports.userEdit(control, text.length);
  }

  keyPress(control, code) {
    return this.exports.keyPress(control, code);
  }

  click(button) {
    this.exports[`${button}_Click`]();
  }
}

// The one-file page (bake/onefile.py) holds the module itself, base64-encoded in a data block
// named after the module's file, and stands alone: it registers no worker.
const embedded = (file) => document.querySelector(`script[data-file="${file}"]`);

function decoded(base64) {
  return Uint8Array.fromBase64?.(base64) ?? Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
}

async function compile(url) {
  const data = embedded(url);
  if (data) return WebAssembly.compile(decoded(data.textContent));
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  // Compiled while it loads where the server names the type, as it should.
  if (response.headers.get("Content-Type")?.startsWith("application/wasm")) {
    return WebAssembly.compileStreaming(response);
  }
  return WebAssembly.compile(await response.arrayBuffer());
}

async function loadCore(window317) {
  const module = await compile("regler317.wasm");
  let core = null;
  const setText = (control, pointer, count) => {
    window317.showText(control, core.text(pointer, count));
  };
  const imports = { page: { setText } };
  // The C library's few system calls (its stdio, on the way to a trap) have no system here.
  const noSystem = 52; // ENOSYS
  for (const { module: from, name } of WebAssembly.Module.imports(module)) {
    if (from === "wasi_snapshot_preview1") {
      imports[from] ??= {};
      imports[from][name] = () => noSystem;
    }
  }
  const instance = await WebAssembly.instantiate(module, imports);
  instance.exports._initialize();
  instance.exports.start();
  core = new Core(instance.exports);
  return core;
}

// Once the browser has painted the window (at once where the page is hidden and paints nothing):
// a module that arrives early would otherwise run before the first paint and keep it waiting.
// Until then the fields are read-only.
function painted() {
  return new Promise((resolve) => {
    if (document.visibilityState === "hidden") resolve();
    else requestAnimationFrame(() => setTimeout(resolve));
  });
}

await painted();
const window317 = new Frm317(document.getElementById("frm317"));
window317.attach(await loadCore(window317));

// Offline use where the browser offers it; without, the page works as long as the server does.
if (!embedded("regler317.wasm")) {
  navigator.serviceWorker
    ?.register("worker.js", { updateViaCache: "none" })
    .catch(() => {});
}
