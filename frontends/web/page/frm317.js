// SPDX-License-Identifier: MIT
// The window frm317 on the page: every event of its fields and buttons passed on, like a window
// procedure. A typed character goes to the keystroke filter, a user's edit and a click to the
// calculators, and the calculators' writes come back through showText before their call returns.
// Until the calculators are there, what the user does waits in order and is done then.

import { Field, typedCode } from "./fields.js";

// Edits that wait for the calculators: typed characters and Backspace through the filter, Delete,
// pastes and drops as they are. Other edits (cut, undo, word deletes) are refused until then.
const WAITING = new Set([
  "insertText",
  "deleteContentBackward",
  "deleteContentForward",
  "insertFromPaste",
  "insertFromDrop",
]);

// What the fields are to the browser once they take keystrokes.
const FIELD_ATTRIBUTES = [
  ["inputmode", "decimal"],
  ["autocomplete", "off"],
  ["autocapitalize", "off"],
  ["spellcheck", "false"],
];

export class Frm317 {
  constructor(root) {
    this.root = root;
    this.core = null;
    this.waiting = [];
    this.fields = new Map(); // element -> Field
    this.controls = []; // the core's fields and flags by their index: Field or flag element
    for (const element of root.querySelectorAll("input")) {
      this.fields.set(element, new Field(element, () => this.userEdit(element)));
    }
    // The fields and buttons stand in the table's focus order.
    this.focusOrder = [...root.querySelectorAll("input, button")];
    for (const type of [
      "keydown",
      "beforeinput",
      "input",
      "compositionstart",
      "compositionend",
      "click",
    ]) {
      root.addEventListener(type, this);
    }
    root.ownerDocument.addEventListener("mousedown", this);
    // From now on every keystroke is caught: the input fields may take them, as fields of numbers
    // that touch screens type with the decimal keyboard, without corrections or completion.
    for (const element of this.fields.keys()) {
      for (const [name, value] of FIELD_ATTRIBUTES) element.setAttribute(name, value);
      if (element.hasAttribute("data-input")) element.readOnly = false;
    }
    this.focusOrder[0].focus();
  }

  // The calculators are there: find the controls they name, then do what waited.
  attach(core) {
    this.core = core;
    this.controls = core.controlNames().map((name) => {
      const element = document.getElementById(name);
      return this.fields.get(element) ?? element;
    });
    this.index = new Map(this.controls.map((control, i) => [control, i]));
    for (const action of this.waiting.splice(0)) action();
    this.root.removeAttribute("aria-busy");
  }

  // What the user did, now or once the calculators are there.
  act(action) {
    if (this.core) action();
    else this.waiting.push(action);
  }

  // The calculators wrote text into a field or a flag.
  showText(control, text) {
    const target = this.controls[control];
    if (target instanceof Field) target.show(text);
    else if (target.firstChild) target.firstChild.data = text; // a flag: its text node
    else target.textContent = text;
  }

  userEdit(element) {
    const field = this.fields.get(element);
    this.core.userEdit(this.index.get(field), element.value);
  }

  // A character typed by other means than a plain key (the keypad's decimal key, an input
  // method's result, one that waited), through the filter like every typed character.
  type(field, text) {
    if (field.element.readOnly) return; // a result field refuses typing
    const code = typedCode("insertText", text);
    if (this.core.keyPress(this.index.get(field), code) !== 0) field.insert(text, "insertText");
  }

  handleEvent(event) {
    const field = this.fields.get(event.target);
    switch (event.type) {
      case "keydown":
        this.onKeyDown(event, field);
        break;
      case "beforeinput":
        if (field) this.onBeforeInput(event, field);
        break;
      case "input":
        // A composition's text counts once it is complete (compositionend).
        if (field && event.inputType !== "insertCompositionText") {
          this.act(() => field.edited());
        }
        break;
      case "compositionstart":
        if (field) this.composing = field.state();
        break;
      case "compositionend":
        if (field) this.onCompositionEnd(event, field);
        break;
      case "click":
        if (event.target.localName === "button") {
          const name = event.target.id;
          this.act(() => this.core.click(name));
        }
        break;
      case "mousedown":
        // As on the desktop, a click beside the fields and buttons leaves the focus where it is.
        if (!field && event.target.localName !== "button") event.preventDefault();
        break;
    }
  }

  onKeyDown(event, field) {
    if (event.isComposing) return; // the input method's keys
    const { key, shiftKey, altKey } = event;
    const command = event.ctrlKey || event.metaKey;
    if (key === "Tab" && !command && !altKey) {
      // The focus order wraps around at both ends, as in the window.
      const first = this.focusOrder[0];
      const last = this.focusOrder[this.focusOrder.length - 1];
      const to = shiftKey ? last : first;
      if (event.target === (shiftKey ? first : last)) {
        event.preventDefault();
        to.focus();
        if (this.fields.has(to)) to.select(); // as Tab selects a field's text
      }
    } else if (key === "Enter") {
      // Enter presses no button: neither is the window's default button.
      event.preventDefault();
    } else if (command && !altKey && (key.toLowerCase() === "z" || key.toLowerCase() === "y")) {
      // Undo (Ctrl+Z) and redo (Ctrl+Y, Ctrl+Shift+Z) per field, through the user's own edits:
      // the browser's undo would take back edits of other fields too.
      event.preventDefault();
      const back = key.toLowerCase() === "z" && !shiftKey;
      if (field) this.act(() => field.step(back));
    } else if (field && event.code === "NumpadDecimal" && key.length === 1 && !command && !altKey) {
      // The keypad's decimal key types the decimal comma, whatever the keyboard layout.
      event.preventDefault();
      this.act(() => this.type(field, ","));
    }
  }

  onBeforeInput(event, field) {
    const { inputType } = event;
    if (inputType === "historyUndo" || inputType === "historyRedo") {
      // From the browser's menu: the field's own history.
      event.preventDefault();
      this.act(() => field.step(inputType === "historyUndo"));
      return;
    }
    if (inputType === "insertCompositionText") return; // counted at its end
    const code = typedCode(inputType, event.data ?? "");
    if (this.core) {
      if (code !== null && this.core.keyPress(this.index.get(field), code) === 0) {
        event.preventDefault(); // dropped: the text stays and no change follows
      } else {
        field.remember(inputType);
      }
      return;
    }
    event.preventDefault();
    if (!WAITING.has(inputType)) return;
    if (code === 8) {
      this.waiting.push(() => {
        if (this.core.keyPress(this.index.get(field), 8) !== 0) field.erase(true);
      });
    } else if (inputType === "deleteContentForward") {
      this.waiting.push(() => field.erase(false));
    } else if (code !== null) {
      const text = event.data;
      this.waiting.push(() => this.type(field, text));
    } else {
      const text = event.dataTransfer?.getData("text/plain") ?? event.data ?? "";
      this.waiting.push(() => field.insert(text, inputType));
    }
  }

  onCompositionEnd(event, field) {
    // An input method's result is typed like a character of a key: back to the text before the
    // composition, then through the filter.
    const before = this.composing ?? field.state();
    this.composing = null;
    field.element.value = before.value;
    field.element.setSelectionRange(before.start, before.end);
    const text = event.data;
    if (text) this.act(() => this.type(field, text));
  }
}
