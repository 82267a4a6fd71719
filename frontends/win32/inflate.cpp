// SPDX-License-Identifier: MIT
#include "frontends/win32/inflate.h"

#include <array>
#include <cstdint>

namespace win32 {

namespace {

constexpr int kLongestCode = 15;

// The stream's bits, the least significant bit of each byte first.
class Bits
{
public:
    explicit Bits(std::span<const unsigned char> stream)
        : m_stream(stream)
    { }

    // The next count bits (at most 16), the first in the lowest place; 0 past the end, which
    // marks the stream as ended early.
    unsigned take(int count)
    {
        while (m_held < count) {
            if (m_next == m_stream.size()) {
                m_ended = true;
                return 0;
            }
            m_buffer |= std::uint32_t(m_stream[m_next++]) << m_held;
            m_held += 8;
        }
        const unsigned value = m_buffer & ((1U << count) - 1);
        m_buffer >>= count;
        m_held -= count;
        return value;
    }

    // Drops the bits up to the next byte boundary, as a stored block begins there.
    void toByte()
    {
        m_buffer = 0;
        m_held = 0;
    }

    [[nodiscard]] bool ended() const { return m_ended; }

private:
    std::span<const unsigned char> m_stream;
    std::size_t m_next = 0;
    std::uint32_t m_buffer = 0;
    int m_held = 0;
    bool m_ended = false;
};

// A canonical Huffman code, given by the code length of each symbol (0: the symbol is unused).
class Code
{
public:
    // False where the lengths give more codes than the bits can tell apart.
    bool build(std::span<const std::uint8_t> lengths)
    {
        m_counts.fill(0);
        for (const std::uint8_t length : lengths)
            ++m_counts[length];
        m_counts[0] = 0;
        int left = 1;
        for (int length = 1; length <= kLongestCode; ++length) {
            left = 2 * left - m_counts[length];
            if (left < 0)
                return false;
        }
        std::array<std::uint16_t, kLongestCode + 1> next {};
        for (int length = 1; length < kLongestCode; ++length)
            next[length + 1] = std::uint16_t(next[length] + m_counts[length]);
        m_symbols.assign(lengths.size(), 0);
        for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol)
            if (lengths[symbol] != 0)
                m_symbols[next[lengths[symbol]]++] = std::uint16_t(symbol);
        return true;
    }

    // The next symbol, or -1 where the bits spell no code.
    int decode(Bits &bits) const
    {
        // Codes of one length are consecutive numbers, in the order of their symbols, and the
        // first code of each length follows the last of the length before, doubled.
        int code = 0, first = 0, index = 0;
        for (int length = 1; length <= kLongestCode; ++length) {
            code |= int(bits.take(1));
            const int count = m_counts[length];
            if (code - first < count)
                return m_symbols[std::size_t(index + code - first)];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

private:
    std::array<std::uint16_t, kLongestCode + 1> m_counts {};
    std::vector<std::uint16_t> m_symbols;
};

constexpr std::array<std::uint16_t, 29> kLengthBase { 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19,
    23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258 };
constexpr std::array<std::uint8_t, 29> kLengthExtra { 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
    2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0 };
constexpr std::array<std::uint16_t, 30> kDistanceBase { 1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65,
    97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385,
    24577 };
constexpr std::array<std::uint8_t, 30> kDistanceExtra { 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13 };

// The symbols of one compressed block into out, up to its end symbol.
bool decodeBlock(Bits &bits, const Code &literals, const Code &distances,
    std::vector<unsigned char> &out, std::size_t limit)
{
    for (;;) {
        const int symbol = literals.decode(bits);
        if (symbol < 0 || bits.ended())
            return false;
        if (symbol < 256) {
            if (out.size() == limit)
                return false;
            out.push_back(static_cast<unsigned char>(symbol));
            continue;
        }
        if (symbol == 256)
            return true;
        const auto lengthIndex = std::size_t(symbol - 257);
        if (lengthIndex >= kLengthBase.size())
            return false;
        const std::size_t length = kLengthBase[lengthIndex] + bits.take(kLengthExtra[lengthIndex]);
        const int distanceSymbol = distances.decode(bits);
        if (distanceSymbol < 0 || std::size_t(distanceSymbol) >= kDistanceBase.size())
            return false;
        const auto distanceIndex = std::size_t(distanceSymbol);
        const std::size_t distance =
            kDistanceBase[distanceIndex] + bits.take(kDistanceExtra[distanceIndex]);
        if (bits.ended() || distance > out.size() || length > limit - out.size())
            return false;
        // Byte by byte: a copy may overlap the bytes it makes.
        const std::size_t from = out.size() - distance;
        for (std::size_t i = 0; i < length; ++i)
            out.push_back(out[from + i]);
    }
}

// The codes of a block with its own codes: the code lengths, themselves in a Huffman code.
bool readCodes(Bits &bits, Code &literals, Code &distances)
{
    const unsigned literalCount = bits.take(5) + 257;
    const unsigned distanceCount = bits.take(5) + 1;
    const unsigned lengthCodeCount = bits.take(4) + 4;
    constexpr std::array<std::uint8_t, 19> kOrder { 16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3,
        13, 2, 14, 1, 15 };
    std::array<std::uint8_t, 19> lengthLengths {};
    for (unsigned i = 0; i < lengthCodeCount; ++i)
        lengthLengths[kOrder[i]] = std::uint8_t(bits.take(3));
    Code lengthCode;
    if (bits.ended() || literalCount > 286 || distanceCount > 30
        || !lengthCode.build(lengthLengths))
        return false;

    std::array<std::uint8_t, 286 + 30> lengths {};
    const unsigned total = literalCount + distanceCount;
    for (unsigned i = 0; i < total;) {
        const int symbol = lengthCode.decode(bits);
        if (symbol < 0 || bits.ended())
            return false;
        if (symbol < 16) {
            lengths[i++] = std::uint8_t(symbol);
            continue;
        }
        std::uint8_t repeated = 0;
        unsigned times = 0;
        if (symbol == 16) {
            if (i == 0)
                return false;
            repeated = lengths[i - 1];
            times = 3 + bits.take(2);
        } else if (symbol == 17) {
            times = 3 + bits.take(3);
        } else {
            times = 11 + bits.take(7);
        }
        if (times > total - i)
            return false;
        for (; times > 0; --times)
            lengths[i++] = repeated;
    }
    // A block without an end symbol could never end.
    if (lengths[256] == 0)
        return false;
    const std::span<const std::uint8_t> all(lengths.data(), total);
    return literals.build(all.first(literalCount)) && distances.build(all.subspan(literalCount));
}

} // namespace

std::optional<std::vector<unsigned char>> inflate(
    std::span<const unsigned char> stream, std::size_t limit)
{
    Bits bits(stream);
    std::vector<unsigned char> out;
    for (bool last = false; !last;) {
        last = bits.take(1) != 0;
        const unsigned type = bits.take(2);
        if (type == 0) {
            // Stored: the length and its complement, then the bytes as they are.
            bits.toByte();
            const unsigned length = bits.take(16);
            const unsigned complement = bits.take(16);
            if (bits.ended() || (length ^ complement) != 0xffff || length > limit - out.size())
                return std::nullopt;
            for (unsigned i = 0; i < length; ++i)
                out.push_back(static_cast<unsigned char>(bits.take(8)));
        } else if (type == 1) {
            // The fixed codes of the format.
            static const auto fixed = [] {
                std::array<std::uint8_t, 288 + 30> lengths {};
                for (std::size_t i = 0; i < 288; ++i)
                    lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
                for (std::size_t i = 288; i < lengths.size(); ++i)
                    lengths[i] = 5;
                std::pair<Code, Code> codes;
                const std::span<const std::uint8_t> all(lengths);
                codes.first.build(all.first(288));
                codes.second.build(all.subspan(288));
                return codes;
            }();
            if (!decodeBlock(bits, fixed.first, fixed.second, out, limit))
                return std::nullopt;
        } else if (type == 2) {
            Code literals, distances;
            if (!readCodes(bits, literals, distances)
                || !decodeBlock(bits, literals, distances, out, limit))
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        if (bits.ended())
            return std::nullopt;
    }
    return out;
}

} // namespace win32
