#include "storage/DatabaseKey.h"

#include <cstring>

namespace {

void wipe(void *data, std::size_t size)
{
    ::explicit_bzero(data, size);
}

} // namespace

const DatabaseKey &DatabaseKey::builtIn()
{
    static const DatabaseKey key = [] {
        std::array<unsigned char, bytes> raw {};
        unsigned state = 'V' * 131u + 'e' * 17u + 'l';
        for (unsigned i = 0; i < bytes; ++i) {
            state = state * 1103515245u + 12345u + i * 'm';
            raw[i] = (state >> 16) & 0xFFu;
        }
        return DatabaseKey(raw);
    }();
    return key;
}

DatabaseKey::DatabaseKey(const std::array<unsigned char, bytes> &raw)
    : m_raw(raw)
{ }

DatabaseKey::~DatabaseKey()
{
    wipe(m_raw.data(), m_raw.size());
}

DatabaseKey::EngineText::EngineText(const std::array<unsigned char, bytes> &raw)
{
    static constexpr char digits[] = "0123456789abcdef";
    m_text[0] = 'x';
    m_text[1] = '\'';
    for (std::size_t i = 0; i < bytes; ++i) {
        m_text[2 + 2 * i] = digits[raw[i] >> 4];
        m_text[3 + 2 * i] = digits[raw[i] & 0xFu];
    }
    m_text[2 + 2 * bytes] = '\'';
}

DatabaseKey::EngineText::~EngineText()
{
    wipe(m_text.data(), m_text.size());
}
