#pragma once

#include <QByteArray>

#include <array>
#include <cstddef>
#include <optional>

class DatabaseKey;
class QString;

namespace RecoveryKey {
QString code(const DatabaseKey &key);
}

// The 256-bit raw key a diary file is encrypted with, and for a key made from a password the salt
// it was made with, which the engine keeps in the file's first bytes. One is owned by whoever
// opens the diary and handed to every piece that opens the file; its bytes are wiped when it goes.
class DatabaseKey
{
public:
    static constexpr std::size_t bytes = 32;
    static constexpr std::size_t saltBytes = 16;
    using Raw = std::array<unsigned char, bytes>;
    using Salt = std::array<unsigned char, saltBytes>;

    // A key made from a password: a file encrypted with it carries the salt, so that whoever
    // knows the password can make the key again, and every copy the engine writes keeps it.
    DatabaseKey(const Raw &raw, const Salt &salt);

    // The key of a diary whose password is still the initial one. It is computed byte by byte,
    // never stored as one text, so it does not stand in the program's binary. Changing it makes
    // every such diary unreadable.
    static const DatabaseKey &builtIn();

    DatabaseKey(const DatabaseKey &) = default;
    DatabaseKey &operator=(const DatabaseKey &) = default;
    ~DatabaseKey();

    bool isBuiltIn() const;
    const std::optional<Salt> &salt() const { return m_salt; }

    // The key as the engine takes it, as a key and in ATTACH … KEY: a blob literal of the raw
    // bytes, which spares the engine's own passphrase derivation on every connection, followed by
    // the salt where there is one, which a file the engine creates with it then carries. Wiped
    // when it goes.
    class EngineText
    {
    public:
        EngineText(const Raw &raw, const std::optional<Salt> &salt);
        ~EngineText();
        EngineText(const EngineText &) = delete;
        EngineText &operator=(const EngineText &) = delete;

        const char *data() const { return m_text.data(); }
        int size() const { return m_size; }
        // The same characters without a copy, valid while this lives.
        QByteArray view() const { return QByteArray::fromRawData(data(), size()); }

    private:
        std::array<char, 2 + 2 * (bytes + saltBytes) + 1> m_text {}; // x'…'
        int m_size = 0;
    };
    EngineText engineText() const { return EngineText(m_raw, m_salt); }

    // Whether two keys open the same files, compared in a time that does not tell where they
    // differ.
    bool sameAs(const DatabaseKey &other) const;

private:
    // The code a person copies down to open the diary without its password is the raw key.
    friend QString RecoveryKey::code(const DatabaseKey &key);

    explicit DatabaseKey(const Raw &raw);

    Raw m_raw {};
    std::optional<Salt> m_salt;
};
