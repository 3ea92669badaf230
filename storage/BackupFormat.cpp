/*
 * Encodes and decodes snapshot and pack index files: a text header of the kind, the version and
 * named fields, a blank line, the raw page hashes, and a SHA-256 of everything before it. Decoding
 * splits the header with decodeHeader, reads numbers through number, checks the page size range,
 * then checks the length and closing hash in decodePages; any mismatch gives nothing.
 * decodeSnapshotHeader needs only the header, so a listing can pass just the start of a file.
 */
#include "storage/BackupFormat.h"

#include <openssl/evp.h>

using namespace Qt::Literals::StringLiterals;

namespace BackupFormat {

namespace {

constexpr QByteArrayView snapshotKind = "vellumine-backup-snapshot";
constexpr QByteArrayView packKind = "vellumine-backup-pages";
// 32, taken from the size of PageHash.
constexpr qsizetype hashBytes = qsizetype(std::tuple_size_v<PageHash>);

using Fields = QList<std::pair<QByteArray, QByteArray>>;

// A line naming the kind and version, one line per field, a blank line, the hashes, and a hash
// of all that.
QByteArray encode(QByteArrayView kind, const Fields &fields, const QList<PageHash> &pages)
{
    QByteArray bytes = kind.toByteArray() + ' ' + QByteArray::number(version) + '\n';
    for (const auto &[name, value] : fields)
        bytes += name + ' ' + value + '\n';
    bytes += '\n';
    // Room for every page hash plus the closing check, so the appends below do not reallocate.
    bytes.reserve(bytes.size() + (pages.size() + 1) * hashBytes);
    for (const PageHash &page : pages)
        bytes.append(reinterpret_cast<const char *>(page.data()), hashBytes);
    // The check covers the header and the page hashes alike, so a changed field or hash makes
    // decodePages fail.
    const PageHash check = hashOf(bytes.constData(), bytes.size());
    bytes.append(reinterpret_cast<const char *>(check.data()), hashBytes);
    return bytes;
}

struct Decoded
{
    QHash<QByteArray, QByteArray> fields;
    qsizetype bodyStart = 0;
};

std::optional<Decoded> decodeHeader(QByteArrayView kind, const QByteArray &bytes)
{
    // The first blank line ends the header, so the body starts two bytes past it; bytes without
    // one are not this format.
    const qsizetype end = bytes.indexOf("\n\n");
    if (end < 0)
        return std::nullopt;
    const QList<QByteArray> lines = bytes.left(end).split('\n');
    // A different kind or version gives nothing, so files of another version are not misread.
    if (lines.first() != kind.toByteArray() + ' ' + QByteArray::number(version))
        return std::nullopt;
    Decoded decoded;
    for (const QByteArray &line : lines.mid(1)) {
        const qsizetype space = line.indexOf(' ');
        // A line without a space, or starting with one, has no name and rejects the whole header;
        // a repeated name keeps its last value.
        if (space <= 0)
            return std::nullopt;
        decoded.fields.insert(line.left(space), line.mid(space + 1));
    }
    decoded.bodyStart = end + 2;
    return decoded;
}

std::optional<qint64> number(const Decoded &decoded, const QByteArray &name)
{
    bool ok = false;
    // A missing field gives an empty value, which toLongLong rejects; negative numbers are
    // rejected too.
    const qint64 value = decoded.fields.value(name).toLongLong(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

// The hashes after the header, when the count the header gives and the closing check agree.
std::optional<QList<PageHash>> decodePages(const Decoded &decoded, const QByteArray &bytes)
{
    const std::optional<qint64> count = number(decoded, "pages");
    // The body must hold exactly count hashes plus the check: with 3 pages and a body starting at
    // byte 100, the file is 100 + 4 × 32 = 228 bytes.
    if (!count || bytes.size() != decoded.bodyStart + (*count + 1) * hashBytes)
        return std::nullopt;
    const qsizetype checked = bytes.size() - hashBytes;
    if (hashOf(bytes.constData(), checked)
        != *reinterpret_cast<const PageHash *>(bytes.constData() + checked))
        return std::nullopt;
    QList<PageHash> pages(*count);
    std::memcpy(pages.data(), bytes.constData() + decoded.bodyStart, size_t(*count * hashBytes));
    return pages;
}

std::optional<int> pageBytesOf(const Decoded &decoded)
{
    const std::optional<qint64> bytes = number(decoded, "page-bytes");
    // Page sizes outside 512 to 65536 bytes are treated as damage.
    if (!bytes || *bytes < 512 || *bytes > 65536)
        return std::nullopt;
    return int(*bytes);
}

} // namespace

// SHA-256, which processors compute in hardware: a backup hashes every page of the diary.
PageHash hashOf(const char *bytes, qsizetype size)
{
    PageHash hash;
    unsigned int length = 0;
    // SHA-256's 32-byte digest fills PageHash exactly, so the length written back is not needed.
    EVP_Digest(bytes, size_t(size), hash.data(), &length, EVP_sha256(), nullptr);
    return hash;
}

QByteArray encodeSnapshot(const Snapshot &snapshot)
{
    return encode(snapshotKind,
        { { "made", snapshot.made.toUTC().toString(Qt::ISODateWithMs).toLatin1() },
            { "entries", QByteArray::number(snapshot.entries) },
            { "page-bytes", QByteArray::number(snapshot.pageBytes) },
            { "pages", QByteArray::number(snapshot.pages.size()) } },
        snapshot.pages);
}

std::optional<Snapshot> decodeSnapshotHeader(const QByteArray &start)
{
    const std::optional<Decoded> decoded = decodeHeader(snapshotKind, start);
    if (!decoded)
        return std::nullopt;
    Snapshot snapshot;
    snapshot.made = QDateTime::fromString(
        QString::fromLatin1(decoded->fields.value("made")), Qt::ISODateWithMs);
    const std::optional<qint64> entries = number(*decoded, "entries");
    const std::optional<int> pageBytes = pageBytesOf(*decoded);
    if (!snapshot.made.isValid() || !entries || !pageBytes)
        return std::nullopt;
    snapshot.entries = *entries;
    snapshot.pageBytes = *pageBytes;
    return snapshot;
}

std::optional<Snapshot> decodeSnapshot(const QByteArray &bytes)
{
    std::optional<Snapshot> snapshot = decodeSnapshotHeader(bytes);
    if (!snapshot)
        return std::nullopt;
    // decodeHeader runs again on the same bytes, which decodeSnapshotHeader has just accepted, so
    // its result is there to dereference.
    std::optional<QList<PageHash>> pages = decodePages(*decodeHeader(snapshotKind, bytes), bytes);
    if (!pages)
        return std::nullopt;
    snapshot->pages = std::move(*pages);
    return snapshot;
}

QByteArray encodePackIndex(const PackIndex &index)
{
    return encode(packKind,
        { { "page-bytes", QByteArray::number(index.pageBytes) },
            { "pages", QByteArray::number(index.pages.size()) } },
        index.pages);
}

std::optional<PackIndex> decodePackIndex(const QByteArray &bytes)
{
    const std::optional<Decoded> decoded = decodeHeader(packKind, bytes);
    if (!decoded)
        return std::nullopt;
    const std::optional<int> pageBytes = pageBytesOf(*decoded);
    // Both are worked out before either is checked; either failing rejects the index.
    std::optional<QList<PageHash>> pages = decodePages(*decoded, bytes);
    if (!pageBytes || !pages)
        return std::nullopt;
    return PackIndex { *pageBytes, std::move(*pages) };
}

} // namespace BackupFormat
