#pragma once

#include <QByteArray>

#include <array>
#include <cstddef>

// The 256-bit raw key a diary file is encrypted with. One is owned by whoever opens the diary and
// handed to every piece that opens the file; its bytes are wiped when it goes.
class DatabaseKey
{
public:
    static constexpr std::size_t bytes = 32;

    // The key of a diary whose password is still the initial one. It is computed byte by byte,
    // never stored as one text, so it does not stand in the program's binary. Changing it makes
    // every such diary unreadable.
    static const DatabaseKey &builtIn();

    DatabaseKey(const DatabaseKey &) = default;
    DatabaseKey &operator=(const DatabaseKey &) = default;
    ~DatabaseKey();

    // The key as the engine takes it, as a key and in ATTACH … KEY: a blob literal of the raw
    // bytes, which spares the engine's own passphrase derivation on every connection. Wiped when
    // it goes.
    class EngineText
    {
    public:
        explicit EngineText(const std::array<unsigned char, bytes> &raw);
        ~EngineText();
        EngineText(const EngineText &) = delete;
        EngineText &operator=(const EngineText &) = delete;

        const char *data() const { return m_text.data(); }
        int size() const { return int(m_text.size()); }
        // The same characters without a copy, valid while this lives.
        QByteArray view() const { return QByteArray::fromRawData(data(), size()); }

    private:
        std::array<char, 2 + 2 * bytes + 1> m_text {}; // x'…'
    };
    EngineText engineText() const { return EngineText(m_raw); }

private:
    explicit DatabaseKey(const std::array<unsigned char, bytes> &raw);

    std::array<unsigned char, bytes> m_raw {};
};
