/*
 * Holds a diary's raw key and optional salt and wipes them when it goes. It compares two keys
 * without stopping at the first difference, and writes the x'…' hex text the engine takes.
 */
#include "storage/DatabaseKey.h"

#include <cstring>

namespace {

// The wipe cannot be skipped as a dead store, as a plain memset of memory that is about to go
// could be.
void wipe(void *data, std::size_t size)
{
    ::explicit_bzero(data, size);
}

// Writes two lowercase digits per byte, high half first, so 0xA7 becomes "a7". It returns the
// position just after the last digit.
template <std::size_t size> char *writeHex(char *out, const std::array<unsigned char, size> &bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    for (unsigned char byte : bytes) {
        *out++ = digits[byte >> 4];
        *out++ = digits[byte & 0xFu];
    }
    return out;
}

} // namespace

const DatabaseKey &DatabaseKey::builtIn()
{
    // Computed once, on the first call; the static's initialisation is thread-safe.
    static const DatabaseKey key = [] {
        Raw raw {};
        unsigned state = 'V' * 131u + 'e' * 17u + 'l';
        for (unsigned i = 0; i < bytes; ++i) {
            state = state * 1103515245u + 12345u + i * 'm';
            raw[i] = (state >> 16) & 0xFFu;
        }
        return DatabaseKey(raw);
    }();
    return key;
}

DatabaseKey::DatabaseKey(const Raw &raw)
    : m_raw(raw)
{ }

DatabaseKey::DatabaseKey(const Raw &raw, const Salt &salt)
    : m_raw(raw)
    , m_salt(salt)
{ }

DatabaseKey::~DatabaseKey()
{
    wipe(m_raw.data(), m_raw.size());
}

bool DatabaseKey::isBuiltIn() const
{
    return sameAs(builtIn());
}

bool DatabaseKey::sameAs(const DatabaseKey &other) const
{
    // Starts at 1 when only one key has a salt. Every byte is ORed in with no early return, so the
    // time taken depends only on which keys carry salts.
    unsigned char difference = m_salt.has_value() == other.m_salt.has_value() ? 0 : 1;
    for (std::size_t i = 0; i < bytes; ++i)
        difference |= m_raw[i] ^ other.m_raw[i];
    if (m_salt && other.m_salt) {
        for (std::size_t i = 0; i < saltBytes; ++i)
            difference |= (*m_salt)[i] ^ (*other.m_salt)[i];
    }
    return difference == 0;
}

DatabaseKey::EngineText::EngineText(const Raw &raw, const std::optional<Salt> &salt)
{
    char *out = m_text.data();
    *out++ = 'x';
    *out++ = '\'';
    out = writeHex(out, raw);
    if (salt)
        out = writeHex(out, *salt);
    *out++ = '\'';
    // 67 characters without a salt and 99 with one, which fills the array exactly; nothing ends
    // the text, so size() must be used.
    m_size = int(out - m_text.data());
}

DatabaseKey::EngineText::~EngineText()
{
    wipe(m_text.data(), m_text.size());
}
