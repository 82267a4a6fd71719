// SPDX-License-Identifier: MIT
// The decompressor of the embedded pictures, on streams that Python's zlib wrote (raw deflate,
// as bake_images.py writes the pictures) and on broken ones. The pictures themselves, inflated in
// the real window, are compared with the JPEGs' pixels by real_window_test.

#include "frontends/win32/inflate.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// "Regler 317" in a stored block.
const Bytes kStored { 0x01, 0x0a, 0x00, 0xf5, 0xff, 0x52, 0x65, 0x67, 0x6c, 0x65, 0x72, 0x20, 0x33,
    0x31, 0x37 };
// "abc" six times in a block of the fixed codes: the letters, then a copy that overlaps itself.
const Bytes kFixed { 0x4b, 0x4c, 0x4a, 0x4e, 0x44, 0x45, 0x00 };
// "aaaaaaaaaabbbbbccd" four times in a block with its own codes, letters only.
const Bytes kOwnCodes { 0x05, 0xc1, 0x01, 0x01, 0x00, 0x00, 0x08, 0xc3, 0xa0, 0xac, 0xec, 0xf6,
    0xcf, 0x20, 0x00, 0x50, 0xd5, 0x76, 0x00, 0x54, 0xb5, 0x1d, 0x00, 0x55, 0x6d, 0x07, 0x40, 0x55,
    0xdb, 0x3d };
// "Konstante Spannung, konstanter Strom: Vout = 1,25 * (1 + R2 / R1) + Iadj * R2, IL = Vref / R1. "
// three times: fixed codes with copies from far back.
const Bytes kFixedCopies { 0xf3, 0xce, 0xcf, 0x2b, 0x2e, 0x49, 0xcc, 0x2b, 0x49, 0x55, 0x08, 0x2e,
    0x48, 0xcc, 0xcb, 0x2b, 0xcd, 0x4b, 0xd7, 0x51, 0xc8, 0x86, 0x89, 0x15, 0x29, 0x04, 0x97, 0x14,
    0xe5, 0xe7, 0x5a, 0x29, 0x84, 0xe5, 0x97, 0x96, 0x28, 0xd8, 0x2a, 0x18, 0xea, 0x18, 0x99, 0x2a,
    0x68, 0x29, 0x68, 0x18, 0x2a, 0x68, 0x2b, 0x04, 0x19, 0x29, 0xe8, 0x2b, 0x04, 0x19, 0x6a, 0x02,
    0x99, 0x9e, 0x89, 0x29, 0x59, 0x40, 0xe1, 0x20, 0x23, 0x1d, 0x05, 0x4f, 0x1f, 0xa0, 0xb2, 0xb0,
    0xa2, 0xd4, 0x34, 0xb0, 0xa4, 0x9e, 0x82, 0xf7, 0x90, 0x36, 0x1e, 0x00 };
// "317 " in a stored block that is not the last, and an empty one, as a flush writes them.
const Bytes kNotLast { 0x00, 0x04, 0x00, 0xfb, 0xff, 0x33, 0x31, 0x37, 0x20, 0x00, 0x00, 0x00, 0xff,
    0xff };

Bytes operator+(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes repeated(const std::string &text, int times)
{
    Bytes out;
    for (int i = 0; i < times; ++i)
        out.insert(out.end(), text.begin(), text.end());
    return out;
}

Bytes withoutLast(Bytes bytes)
{
    bytes.pop_back();
    return bytes;
}

TEST(Inflate, givesTheBytesOfEachKindOfBlock)
{
    const struct
    {
        const char *name;
        Bytes stream, bytes;
    } cases[] {
        { "stored", kStored, repeated("Regler 317", 1) },
        { "fixed codes", kFixed, repeated("abc", 6) },
        { "own codes", kOwnCodes, repeated("aaaaaaaaaabbbbbccd", 4) },
        { "copies from far back", kFixedCopies,
            repeated("Konstante Spannung, konstanter Strom: Vout = 1,25 * (1 + R2 / R1) + Iadj "
                     "* R2, IL = Vref / R1. ",
                3) },
        { "blocks after blocks", kNotLast + kFixed, repeated("317 ", 1) + repeated("abc", 6) },
        { "nothing but an empty last block", Bytes { 0x03, 0x00 }, Bytes {} },
    };
    for (const auto &c : cases) {
        const auto bytes = win32::inflate(c.stream, 1000);
        ASSERT_TRUE(bytes) << c.name;
        EXPECT_EQ(*bytes, c.bytes) << c.name;
        // Exactly as many bytes as the limit are allowed, one more not.
        EXPECT_TRUE(win32::inflate(c.stream, c.bytes.size())) << c.name;
        if (!c.bytes.empty()) {
            EXPECT_FALSE(win32::inflate(c.stream, c.bytes.size() - 1)) << c.name;
        }
    }
}

TEST(Inflate, refusesBrokenStreams)
{
    Bytes badComplement = kStored;
    badComplement[3] = 0xf4;
    // A fixed-code block whose first symbol is a copy: a distance before the start.
    const Bytes copyBeforeStart { 0x03, 0x02, 0x00 };
    const struct
    {
        const char *name;
        Bytes stream;
    } cases[] {
        { "empty", {} },
        { "stored, cut short", withoutLast(kStored) },
        { "fixed codes, cut short", withoutLast(kFixed) },
        { "own codes, cut short", withoutLast(kOwnCodes) },
        { "no last block", kNotLast },
        { "the stored length's complement wrong", badComplement },
        { "the reserved block type", Bytes { 0x07, 0x00 } },
        { "a copy from before the start", copyBeforeStart },
    };
    for (const auto &c : cases)
        EXPECT_FALSE(win32::inflate(c.stream, 1000)) << c.name;
}

} // namespace
