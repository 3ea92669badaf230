/*
 * Turns a key into a hand-copyable code and back. code appends the key's checksum, packs the bytes
 * five bits per character and groups them. decode drops blanks and dashes, tells codes from
 * passwords, unpacks the bits and checks the checksum again. Key bytes and digits are held in a
 * Wiped, cleared whenever it leaves scope.
 */
#include "storage/RecoveryKey.h"

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace RecoveryKey {

namespace {

constexpr char alphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::size_t payloadBytes = DatabaseKey::bytes + 2;
// Rounded up to whole characters: 34 bytes are 272 bits, so 55 characters carry 275 bits, the last
// three zero.
constexpr int codeCharacters = int((payloadBytes * 8 + 4) / 5);
constexpr int groupCharacters = 5;
// Shorter than any code anyone would take for one, longer than the passwords people choose.
constexpr int leastMeantAsCode = 40;

using Payload = std::array<unsigned char, payloadBytes>;

// Wipes what it holds when it goes, wherever the reading of a code stops.
struct Wiped
{
    Payload payload {};
    std::array<char, codeCharacters> digits {};

    ~Wiped()
    {
        ::explicit_bzero(payload.data(), payload.size());
        ::explicit_bzero(digits.data(), digits.size());
    }
};

quint16 checksum(const unsigned char *data, std::size_t size)
{
    quint16 crc = 0xFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        // Each byte enters the top of the register and is shifted out bit by bit, the polynomial
        // folded in whenever a one leaves the top.
        crc ^= quint16(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

int digitOf(QChar character)
{
    switch (character.toUpper().unicode()) {
    case u'O':
        return 0;
    case u'I':
    case u'L':
        return 1;
    default:
        break;
    }
    // strchr also finds the terminating NUL, which *found rules out; characters beyond ASCII, and
    // U, give -1.
    const char *found = character.unicode() < 128
        ? std::strchr(alphabet, character.toUpper().toLatin1())
        : nullptr;
    return found && *found ? int(found - alphabet) : -1;
}

// The payload typed stands for, in place.
Reading decode(const QString &typed, Wiped &read)
{
    int count = 0;
    bool meantAsCode = true;
    bool legal = true;
    for (QChar character : typed) {
        if (character.isSpace() || character == u'-')
            continue;
        const int digit = digitOf(character);
        meantAsCode = meantAsCode && character.unicode() < 128 && character.isLetterOrNumber();
        legal = legal && digit >= 0;
        // Only the first codeCharacters digits are kept, but the count runs on, so an overlong
        // text is still Mistyped.
        if (count < codeCharacters)
            read.digits[std::size_t(count)] = char(digit);
        ++count;
    }
    // A short or non-ASCII text is taken as a password, not as a mistyped code.
    if (!meantAsCode || count < leastMeantAsCode)
        return Reading::NotACode;
    if (!legal || count != codeCharacters)
        return Reading::Mistyped;
    unsigned buffer = 0;
    int bits = 0;
    std::size_t out = 0;
    for (char digit : read.digits) {
        // Unsigned wrap drops only bits already written out; 272 of the 275 bits fill the payload
        // and three stay in the buffer.
        buffer = (buffer << 5) | unsigned(digit);
        bits += 5;
        if (bits >= 8 && out < payloadBytes) {
            bits -= 8;
            read.payload[out++] = (buffer >> bits) & 0xFF;
        }
    }
    // The bits after the payload are zero in every code the program writes.
    const bool tailClear = (buffer & ((1u << bits) - 1)) == 0;
    const quint16 crc = checksum(read.payload.data(), DatabaseKey::bytes);
    return tailClear && read.payload[DatabaseKey::bytes] == (crc >> 8)
            && read.payload[DatabaseKey::bytes + 1] == (crc & 0xFF)
        ? Reading::Valid
        : Reading::Mistyped;
}

} // namespace

QString code(const DatabaseKey &key)
{
    Wiped written;
    std::copy(key.m_raw.begin(), key.m_raw.end(), written.payload.begin());
    const quint16 crc = checksum(written.payload.data(), DatabaseKey::bytes);
    written.payload[DatabaseKey::bytes] = crc >> 8;
    written.payload[DatabaseKey::bytes + 1] = crc & 0xFF;
    QString text;
    text.reserve(codeCharacters + codeCharacters / groupCharacters);
    unsigned buffer = 0;
    int bits = 0;
    const auto put = [&text](unsigned digit) {
        // When a group of five is complete (text sizes 5, 11, 17 and so on), a dash goes in first.
        if (text.size() % (groupCharacters + 1) == groupCharacters)
            text.append(u'-');
        text.append(QLatin1Char(alphabet[digit]));
    };
    for (unsigned char byte : written.payload) {
        // Masked to 16 bits: at most four unwritten bits remain when a byte is added.
        buffer = ((buffer << 8) | byte) & 0xFFFF;
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            put((buffer >> bits) & 0x1F);
        }
    }
    // The 272 bits leave two over, padded with three zero bits into the 55th character.
    if (bits > 0)
        put((buffer << (5 - bits)) & 0x1F);
    return text;
}

Reading read(const QString &typed)
{
    Wiped read;
    return decode(typed, read);
}

QString miscopied()
{
    return u"恢复密钥有误，请检查是否抄错。"_s;
}

std::optional<DatabaseKey> key(const QString &typed, const DatabaseKey::Salt &salt)
{
    Wiped read;
    if (decode(typed, read) != Reading::Valid)
        return std::nullopt;
    DatabaseKey::Raw raw {};
    // Only the key bytes are taken; the checksum stays in the payload, which Wiped clears on
    // return.
    std::copy_n(read.payload.begin(), raw.size(), raw.begin());
    std::optional<DatabaseKey> made(std::in_place, raw, salt);
    ::explicit_bzero(raw.data(), raw.size());
    return made;
}

} // namespace RecoveryKey
