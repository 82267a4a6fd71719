// SPDX-License-Identifier: MIT
#pragma once

// What the keystroke benchmarks' floors replay: the writes that the program's window makes into
// its fields for each keystroke and each click, found without a toolkit. Both calculator groups
// run here on plain stand-in fields and flags that start with the window's start texts, typed into
// at the end of the text as the benchmarks type into the window. Each step gives whether the
// keystroke filter dropped the key and every program write into a field, in order and nested
// writes included, with its text; the edit that a key makes itself is not among them, and neither
// are the writes into the flags (the floors have none).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

struct FieldWrite
{
    std::string_view field;
    std::u16string text;
};

struct Step
{
    bool dropped = false; // by the keystroke filter: the key left the text as it was
    std::vector<FieldWrite> writes;
};

class Recorder
{
public:
    Recorder();
    ~Recorder();
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    // A key typed at the end of the field's text; u'\b' is backspace.
    [[nodiscard]] Step type(std::string_view field, char16_t key);
    // A click on the clear button "btC" or "btCC".
    [[nodiscard]] Step click(std::string_view button);
    // The field's text now, which the window's and the floor's must equal.
    [[nodiscard]] std::u16string text(std::string_view field) const;

    // The names of the window's fields.
    [[nodiscard]] static std::vector<std::string_view> fieldNames();

private:
    struct Form;
    std::unique_ptr<Form> m_form;
};

} // namespace bench
