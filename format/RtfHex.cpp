#include "format/RtfHex.h"

#include <array>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace RtfHex {

namespace {

constexpr std::array<signed char, 256> digitTable = [] {
    std::array<signed char, 256> table {};
    table.fill(-1);
    for (int i = 0; i < 10; ++i)
        table['0' + i] = static_cast<signed char>(i);
    for (int i = 0; i < 6; ++i) {
        table['a' + i] = static_cast<signed char>(10 + i);
        table['A' + i] = static_cast<signed char>(10 + i);
    }
    return table;
}();

constexpr char digits[] = "0123456789abcdef";
constexpr qsizetype bytesPerLine = 64;

// Decodes sixteen digits at a time for as long as they come sixteen in a row, which is most of a
// picture's lines; returns where it stopped, leaving anything else to the caller.
const char *decodeBlocks(const char *from, const char *end, char *&to)
{
#ifdef __SSE2__
    const auto inRange = [](__m128i values, char last) {
        return _mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(last)), values);
    };
    for (; end - from >= 16; from += 16, to += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
        const __m128i decimal = _mm_sub_epi8(chars, _mm_set1_epi8('0'));
        // Setting the case bit maps 'A'-'F' onto 'a'-'f' and nothing else there.
        const __m128i letter
            = _mm_sub_epi8(_mm_or_si128(chars, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
        const __m128i isDecimal = inRange(decimal, 9);
        const __m128i isLetter = inRange(letter, 5);
        if (_mm_movemask_epi8(_mm_or_si128(isDecimal, isLetter)) != 0xffff)
            break;
        const __m128i values = _mm_or_si128(_mm_and_si128(isDecimal, decimal),
            _mm_and_si128(isLetter, _mm_add_epi8(letter, _mm_set1_epi8(10))));
        // Each pair of digits, high then low, is one 16-bit lane: its byte is high << 4 | low.
        const __m128i bytes
            = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(values, 4), _mm_set1_epi16(0xf0)),
                _mm_srli_epi16(values, 8));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(to), _mm_packus_epi16(bytes, bytes));
    }
#else
    Q_UNUSED(end);
    Q_UNUSED(to);
#endif
    return from;
}

} // namespace

int digitValue(char c)
{
    return digitTable[static_cast<unsigned char>(c)];
}

qsizetype appendedSize(qsizetype bytes)
{
    return bytes * 2 + (bytes + bytesPerLine - 1) / bytesPerLine;
}

void append(QByteArray &out, QByteArrayView bytes)
{
    const qsizetype start = out.size();
    out.resize(start + appendedSize(bytes.size()));
    char *to = out.data() + start;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        *to++ = digits[byte >> 4];
        *to++ = digits[byte & 0xf];
        if (i % bytesPerLine == bytesPerLine - 1 || i + 1 == bytes.size())
            *to++ = '\n';
    }
}

void Decoder::feed(QByteArrayView input)
{
    decode<false>(input);
}

qsizetype Decoder::feedRun(QByteArrayView input)
{
    // In pieces, so that the bytes grow with what is decoded rather than with all that follows.
    constexpr qsizetype pieceSize = 64 * 1024;
    qsizetype used = 0;
    while (used < input.size()) {
        const QByteArrayView piece = input.sliced(used, qMin(pieceSize, input.size() - used));
        const qsizetype taken = decode<true>(piece);
        used += taken;
        if (taken < piece.size())
            break;
    }
    return used;
}

template <bool stopAtMark> qsizetype Decoder::decode(QByteArrayView input)
{
    const qsizetype start = m_bytes.size();
    m_bytes.resize(start + (input.size() + 1) / 2);
    char *to = m_bytes.data() + start;
    const char *from = input.data();
    const char *const end = from + input.size();
    // Pairs of digits are the common case; anything else is taken one character at a time.
    while (from < end) {
        if (m_pendingHigh < 0)
            from = decodeBlocks(from, end, to);
        while (m_pendingHigh < 0 && end - from >= 2) {
            const int high = digitTable[static_cast<unsigned char>(from[0])];
            const int low = digitTable[static_cast<unsigned char>(from[1])];
            if ((high | low) < 0)
                break;
            *to++ = static_cast<char>(high << 4 | low);
            from += 2;
        }
        if (from == end)
            break;
        const char c = *from++;
        const int value = digitTable[static_cast<unsigned char>(c)];
        if (value < 0) {
            if constexpr (stopAtMark) {
                if (c == '\\' || c == '{' || c == '}') {
                    --from;
                    break;
                }
            }
            continue;
        }
        if (m_pendingHigh < 0) {
            m_pendingHigh = value;
        } else {
            *to++ = static_cast<char>(m_pendingHigh << 4 | value);
            m_pendingHigh = -1;
        }
    }
    m_bytes.resize(to - m_bytes.data());
    return from - input.data();
}

void Decoder::appendRaw(QByteArrayView bytes)
{
    m_pendingHigh = -1;
    m_bytes.append(bytes);
}

QByteArray Decoder::take()
{
    m_pendingHigh = -1;
    return std::exchange(m_bytes, {});
}

} // namespace RtfHex
