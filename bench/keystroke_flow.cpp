// SPDX-License-Identifier: MIT
#include "bench/keystroke_flow.h"

#include <cstdlib>

namespace bench {

namespace {

// The text for a message: ASCII as it is, any other unit as \uXXXX.
std::string printable(std::u16string_view text)
{
    std::string out;
    for (const char16_t c : text) {
        if (c >= 0x20 && c < 0x7f) {
            out.push_back(static_cast<char>(c));
        } else {
            std::array<char, 8> escaped {};
            std::snprintf(escaped.data(), escaped.size(), "\\u%04x", unsigned(c));
            out += escaped.data();
        }
    }
    return out;
}

} // namespace

int keystrokeCount(int argc, char **argv)
{
    // atoi gives 0 for text that is no number, so "abc", "0" and "-5" all become 1.
    return argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
}

std::vector<std::u16string> texts(const Recorder &recorder)
{
    std::vector<std::u16string> all;
    for (std::string_view name : Recorder::fieldNames())
        all.push_back(recorder.text(name));
    return all;
}

// runKeystrokes also passes one list as both program and floor, to compare a round's end with its
// start; a message then shows that text twice.
bool sameTexts(const Recorder &recorder, const std::vector<std::u16string> &program,
    const std::vector<std::u16string> &floor, const char *what)
{
    const std::vector<std::string_view> names = Recorder::fieldNames();
    const std::vector<std::u16string> expected = texts(recorder);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (program.at(i) != expected[i] || floor.at(i) != expected[i]) {
            // A string_view need not end in a null, hence the explicit length; the printable()
            // temporaries live until fprintf returns.
            std::fprintf(stderr, "%.*s: %s has \"%s\" and \"%s\", the recorder \"%s\"\n",
                int(names[i].size()), names[i].data(), what, printable(program[i]).c_str(),
                printable(floor[i]).c_str(), printable(expected[i]).c_str());
            return false;
        }
    }
    return true;
}

} // namespace bench
