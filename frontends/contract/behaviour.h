// SPDX-License-Identifier: MIT
#pragma once

// The window's behaviour as a table of rows (behaviour.json, the same file the web page's runner
// reads): each row a user's actions on a window as the program starts it and what the window
// then shows. The table is built into the program that reads it, so that test programs need no
// path to the sources (under Wine neither).

#include "frontends/contract/contract.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace contract {

struct Step
{
    enum class Verb : std::uint8_t {
        Focus, // control
        Type, // text
        Key, // control holds the key's name
        Clipboard, // text
        Click, // control
        Expect, // expected
        ExpectFocus, // control
        ExpectClipboard, // text
    };
    // A field's expected text: one of these (more than one where toolkits differ).
    struct Expected
    {
        std::string field;
        std::vector<std::u16string> accepted;
    };

    Verb verb;
    std::string control; // in UTF-8, as written
    std::u16string text;
    std::vector<Expected> expected;
};

struct Row
{
    std::string name;
    std::vector<Step> steps;
};

// What does not read as a table, with where: the row and step and the place in the text.
class TableError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reads a table in the format of behaviour.json. Checks the form of every row and step, not the
// names of controls and keys (a runner fails the row that names one it does not know).
[[nodiscard]] std::vector<Row> readTable(std::string_view json);

// The text of behaviour.json as it was built in.
[[nodiscard]] std::string_view builtInTable();

struct Table
{
    std::vector<Row> rows;
    std::string error; // why the built-in table did not read; then rows is empty
};

// The built-in table, read once.
[[nodiscard]] const Table &behaviourTable();

// Runs a row's steps on a window as the program starts it. Returns every failed expectation,
// each with its step number, what was expected and what was seen; a step that cannot run (an
// unknown control or key) ends the row with a failure. After the last step the window's hidden
// flags must be at rest ("0"), which the row's expectations cannot see.
[[nodiscard]] std::vector<std::string> runRow(const Row &row, Driver &driver);

// A text for messages: printable ASCII as it is, everything else as \uXXXX, a long text cut short
// with its length.
[[nodiscard]] std::string describe(std::u16string_view text);

} // namespace contract
