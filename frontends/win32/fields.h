// SPDX-License-Identifier: MIT
#pragma once

// The Win32 side of the calculators' form: an EDIT control that implements calc::TextField and a
// hidden STATIC label that implements calc::FlagLabel.

#include "calc/form.h"

#include <cstdint>
#include <optional>
#include <windows.h>

namespace win32 {

// What a WM_CHAR in a field stands for.
struct CharRoute
{
    enum Kind : std::uint8_t {
        Typed, // a typed character: it meets the keystroke handler
        EditCommand, // Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Z: the edit copies, cuts, pastes or undoes
        SelectAll, // Ctrl+A, which the plain edit control does not know
        KeypadDecimal, // the keypad's decimal key: its comma was typed when the key went down
    };
    Kind kind;
    std::int16_t code; // for Typed
};

// Decides from the character, its key data (lParam of WM_CHAR) and the Ctrl and Alt keys. With
// Ctrl down and Alt up (AltGr is Ctrl+Alt and types), the edit's own command codes pass unfiltered
// and every other code meets the filter, which drops all control characters but backspace. The
// character of the keypad's decimal key (a period or a comma, as the layout has it) is dropped:
// the field typed a comma when the key went down (keypadComma), on every layout, also on those
// that give the key no character. A code beyond one UTF-16 unit is typed as 0, which is dropped.
[[nodiscard]] CharRoute routeChar(WPARAM character, LPARAM keyData, bool ctrl, bool alt);

// Whether a WM_KEYDOWN types the comma: the keypad's decimal key without Ctrl and Alt.
[[nodiscard]] bool keypadComma(WPARAM virtualKey, bool ctrl, bool alt);

// A text field on an EDIT control. setText raises the change itself once the edit holds the text,
// also for an unchanged text, whatever the edit notifies while it writes. The window hands every
// EN_CHANGE of the edit to editChanged(), which raises the change for the user's edits. Typed
// characters pass the keystroke handler in the edit's subclass, which attach() installs.
class Field final : public calc::TextField
{
public:
    explicit Field(HWND edit);
    ~Field() override;
    Field(const Field &) = delete;
    Field &operator=(const Field &) = delete;

    // Subclasses the edit, so that typed characters meet the keystroke handler: the field's
    // procedure takes the edit's place, with the field in the edit's GWLP_USERDATA, and hands on
    // to the edit's own. (Not comctl32's SetWindowSubclass: that looks its data up as a window
    // property for every message, which Wine asks its server for.) The subclass goes with the
    // field or the control, whichever goes first. False where it cannot be installed.
    [[nodiscard]] bool attach();

    [[nodiscard]] std::u16string text() const override;
    void setText(std::u16string_view text) override;
    // The edit's EN_CHANGE: a change of its text, raised unless setText is writing it.
    void editChanged() const;

private:
    static LRESULT CALLBACK subclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    // The edit's own procedure.
    LRESULT edit(UINT message, WPARAM wParam, LPARAM lParam) const;
    LRESULT onChar(WPARAM character, LPARAM keyData);
    // A typed character: through the keystroke handler into the edit, or dropped.
    LRESULT typed(std::int16_t code, LPARAM keyData);
    // Gives the edit its own procedure back.
    void detach();

    HWND m_edit;
    WNDPROC m_editProc = nullptr; // the edit's own procedure while the subclass is installed
    bool m_writing = false; // setText is writing the edit's text
};

// A flag: a hidden STATIC label whose caption is "0" or "1".
class FlagLabel final : public calc::FlagLabel
{
public:
    explicit FlagLabel(HWND label)
        : m_label(label)
    { }

    [[nodiscard]] std::u16string caption() const override;
    void setCaption(std::u16string_view caption) override;

private:
    HWND m_label;
};

} // namespace win32
