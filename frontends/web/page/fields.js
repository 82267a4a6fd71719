// SPDX-License-Identifier: MIT
// The page's text fields as the calculators see them: which edits are typed characters for the
// keystroke filter, the field's text going to the core after a user's edit and coming from it
// after a program write, and undo.

// The code the keystroke filter decides on before an edit is made, or null when the edit is not a
// typed character and passes unfiltered (pastes, drops, cuts, Delete, word deletes and the like,
// which are the browser's as they are the toolkit's on the desktop). Backspace is 8. A text of
// more than one UTF-16 unit (a character beyond the BMP, a word from a touch keyboard) can never
// be a digit or a comma and is typed as 0, which the filter drops.
export function typedCode(inputType, data) {
  switch (inputType) {
    case "insertText":
      return data.length === 1 ? data.charCodeAt(0) : 0;
    case "deleteContentBackward":
      return 8;
    default:
      return null;
  }
}

// Typed runs that one undo takes back as a whole, as the browser and the desktop's fields do.
const RUNS = new Set(["insertText", "deleteContentBackward"]);

export class Field {
  constructor(element, report) {
    this.element = element;
    this.report = report; // tells the core the element's text: the user changed it
    this.undone = []; // the states that undo goes back to, the last one first
    this.redone = [];
    this.run = null; // the typed run that the next edit may continue, and where it left the field
    this.pending = null; // the edit under way
  }

  state() {
    const { value, selectionStart, selectionEnd } = this.element;
    return { value, start: selectionStart, end: selectionEnd };
  }

  // Before a user's edit of that kind: what undo goes back to, once the edit has changed the
  // text.
  remember(kind) {
    this.pending = { kind, before: this.state() };
  }

  // After a user's edit: the field's history, then the core learns the text and recalculates.
  edited() {
    const after = this.state();
    const { kind, before } = this.pending ?? {};
    this.pending = null;
    if (before && before.value !== after.value) {
      const continues = RUNS.has(kind) && this.run?.kind === kind && same(this.run.after, before);
      if (!continues) this.undone.push(before);
      this.redone = [];
      this.run = RUNS.has(kind) ? { kind, after } : null;
    }
    this.report();
  }

  // Text that the user typed, pasted or dropped, put in by the page itself: replaces the
  // selection and leaves the caret after it.
  insert(text, kind) {
    this.remember(kind);
    const { selectionStart, selectionEnd } = this.element;
    this.element.setRangeText(text, selectionStart, selectionEnd, "end");
    this.edited();
  }

  // Backspace or Delete put in by the page itself: the selection, or one character before or
  // after the caret.
  erase(backward) {
    const { value, selectionStart, selectionEnd } = this.element;
    let start = selectionStart;
    let end = selectionEnd;
    if (start === end) {
      // A character beyond the BMP is two units and goes as a whole.
      if (backward) start -= isPair(value, start - 2) ? 2 : Math.min(start, 1);
      else end += isPair(value, end) ? 2 : Math.min(value.length - end, 1);
    }
    if (start === end) return;
    this.remember(backward ? "deleteContentBackward" : "deleteContentForward");
    this.element.setRangeText("", start, end, "end");
    this.edited();
  }

  // A program write: the text, the caret at its end, and no history, as on the desktop. The
  // same text again leaves the element alone, as the browser would leave its caret.
  show(text) {
    if (this.element.value !== text) this.element.value = text;
    this.undone = [];
    this.redone = [];
    this.run = null;
  }

  // Undo (back) and redo (forward) through the user's own edits of this field.
  step(back) {
    const from = back ? this.undone : this.redone;
    const to = back ? this.redone : this.undone;
    if (from.length === 0) return;
    to.push(this.state());
    const { value, start, end } = from.pop();
    this.element.value = value;
    this.element.setSelectionRange(start, end);
    this.run = null;
    this.report();
  }
}

function same(a, b) {
  return a.value === b.value && a.start === b.start && a.end === b.end;
}

// Whether text holds a surrogate pair at index at.
function isPair(text, at) {
  const lead = text.charCodeAt(at);
  const trail = text.charCodeAt(at + 1);
  return lead >= 0xd800 && lead <= 0xdbff && trail >= 0xdc00 && trail <= 0xdfff;
}
