// SPDX-License-Identifier: MIT
#pragma once

// The decompressor of the embedded pictures: raw deflate streams (RFC 1951), as Python's zlib
// writes them at build time, since Windows itself offers none to a program before Windows 8.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace win32 {

// The bytes a raw deflate stream holds, or nothing where the stream is broken, ends early or would
// give more than limit bytes.
[[nodiscard]] std::optional<std::vector<unsigned char>> inflate(
    std::span<const unsigned char> stream, std::size_t limit);

} // namespace win32
