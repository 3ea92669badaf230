#include "format/RtfTokenizer.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The bytes that end a run of text: group marks, control words and line breaks, which RTF ignores.
constexpr std::array<bool, 256> endsText = [] {
    // Built at compile time, so scanning text costs one table lookup per byte.
    std::array<bool, 256> table {};
    for (const unsigned char c : { '\\', '{', '}', '\r', '\n' })
        table[c] = true;
    return table;
}();

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

RtfTokenizer::RtfTokenizer(QByteArrayView input)
    : m_input(input)
{ }

RtfTokenizer::Token RtfTokenizer::next()
{
    const qsizetype size = m_input.size();
    while (m_position < size) {
        const char c = m_input[m_position];
        // Each brace is a token of its own.
        if (c == '{' || c == '}') {
            ++m_position;
            return { c == '{' ? Type::GroupStart : Type::GroupEnd, {}, false, 0, 0 };
        }
        if (c == '\\')
            return controlWord();
        if (c == '\r' || c == '\n') {
            ++m_position;
            continue;
        }
        // Picture data comes as megabytes of text: this loop is most of reading it.
        const char *const begin = m_input.data() + m_position;
        const char *const end = m_input.data() + size;
        const char *const stop = std::find_if(
            begin, end, [](char d) { return endsText[static_cast<unsigned char>(d)]; });
        m_position += stop - begin;
        return { Type::Text, QByteArrayView(begin, stop), false, 0, 0 };
    }
    return {};
}

int RtfTokenizer::skipEscapedBytes(int count)
{
    const qsizetype size = m_input.size();
    int skipped = 0;
    // Only \'hh forms count as fallback bytes here. Line breaks between them are passed over, and
    // anything else stops the skip, leaving the rest to the caller; a count of 2 over \'c4\'e3
    // advances 8 bytes.
    while (skipped < count) {
        qsizetype at = m_position;
        while (at < size && (m_input[at] == '\r' || m_input[at] == '\n'))
            ++at;
        if (at + 4 > size || m_input[at] != '\\' || m_input[at + 1] != '\''
            || hexValue(m_input[at + 2]) < 0 || hexValue(m_input[at + 3]) < 0)
            break;
        m_position = at + 4;
        ++skipped;
    }
    return skipped;
}

RtfTokenizer::Token RtfTokenizer::controlWord()
{
    const qsizetype size = m_input.size();
    ++m_position;
    // A backslash as the last byte ends the input.
    if (m_position >= size)
        return {};
    const char c = m_input[m_position];
    if (!isLetter(c)) {
        ++m_position;
        // A backslash before a line break is the old form of \par.
        if (c == '\r' || c == '\n')
            return { Type::ControlWord, "par", false, 0, 0 };
        const int high = m_position < size ? hexValue(m_input[m_position]) : -1;
        const int low = m_position + 1 < size ? hexValue(m_input[m_position + 1]) : -1;
        if (c == '\'' && high >= 0 && low >= 0) {
            m_position += 2;
            return { Type::HexByte, {}, false, 0, static_cast<unsigned char>(high * 16 + low) };
        }
        // A \' without two hex digits falls through to become a control symbol.
        return { Type::ControlSymbol, {}, false, 0, static_cast<unsigned char>(c) };
    }

    const qsizetype start = m_position;
    while (m_position < size && isLetter(m_input[m_position]))
        ++m_position;
    Token token { Type::ControlWord, m_input.sliced(start, m_position - start), false, 0, 0 };
    if (m_position < size && (isDigit(m_input[m_position]) || m_input[m_position] == '-')) {
        token.hasParameter = true;
        token.parameter = parameter();
    }
    // One space after a word is its delimiter, not text.
    if (m_position < size && m_input[m_position] == ' ')
        ++m_position;

    // The bytes after \binN are raw data of that length, whatever they contain.
    if (token.bytes == "bin") {
        // The length is clamped to what remains: \bin5 with 3 bytes left takes 3.
        const qsizetype length = std::clamp<qsizetype>(token.parameter, 0, size - m_position);
        token = { Type::Binary, m_input.sliced(m_position, length), false, 0, 0 };
        m_position += length;
    }
    return token;
}

int RtfTokenizer::parameter()
{
    const qsizetype size = m_input.size();
    const bool negative = m_input[m_position] == '-';
    if (negative)
        ++m_position;
    // Saturate rather than overflow: some writers put absurd numbers in damaged files.
    qint64 value = 0;
    while (m_position < size && isDigit(m_input[m_position])) {
        value = qMin<qint64>(
            value * 10 + (m_input[m_position] - '0'), std::numeric_limits<int>::max());
        ++m_position;
    }
    // A lone "-" gives 0, and negative values saturate at -2147483647.
    return static_cast<int>(negative ? -value : value);
}
