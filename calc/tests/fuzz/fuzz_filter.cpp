// SPDX-License-Identifier: MIT
// The keystroke filter on any code and any text: it passes the code or drops it, and passes
// exactly digits, backspace and a comma into a non-empty text without one.

#include "calc/filter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

[[noreturn]] void fail(const char *what, std::int16_t code, std::int16_t result)
{
    std::fprintf(stderr, "fuzz_filter: %s (code %d, result %d)\n", what, code, result);
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const auto code = static_cast<std::int16_t>(data[0] | data[1] << 8);
    std::u16string text;
    for (std::size_t i = 2; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));

    const std::int16_t result = calc::FilterKey(code, text);
    const bool passed = result != 0;
    if (passed && result != code)
        fail("passed a code other than the typed one", code, result);

    const bool digit = code >= 48 && code <= 57;
    const bool backspace = code == 8;
    const bool comma = code == 44;
    if (passed && !digit && !backspace && !comma)
        fail("passed a code that is no digit, backspace or comma", code, result);
    if ((digit || backspace) && !passed)
        fail("dropped a digit or backspace", code, result);
    if (comma && passed != (!text.empty() && text.find(u',') == std::u16string::npos))
        fail("decided a comma against the text", code, result);
    return 0;
}
