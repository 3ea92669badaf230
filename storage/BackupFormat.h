#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <cstring>
#include <optional>

// The files of a backup folder, which outlive the program that wrote them and are read by later
// versions of it: their layout is part of the file format (README, "Automatic backups").
//
// A backup stores the diary file's pages as they are on disk, already encrypted, each page once
// however many backups hold it. Pages live in packs (`pages/<name>.pack`, the pages one after the
// other) listed by an index (`pages/<name>.index`, the hash of each page in the pack's order); a
// snapshot (`snapshots/<name>.snapshot`) is the list of a diary's pages by their hashes. All
// three end in a hash of their own bytes, so a damaged file is known as such.
namespace BackupFormat {

inline constexpr int version = 1;

using PageHash = std::array<unsigned char, 32>;
PageHash hashOf(const char *bytes, qsizetype size);

struct PageHashHasher
{
    size_t operator()(const PageHash &hash) const
    {
        size_t value;
        std::memcpy(&value, hash.data(), sizeof value);
        return value;
    }
};

// A diary as it was at one moment.
struct Snapshot
{
    QDateTime made; // in UTC
    qint64 entries = 0;
    int pageBytes = 0;
    QList<PageHash> pages;
};
QByteArray encodeSnapshot(const Snapshot &snapshot);
// Nothing when the bytes are not a whole snapshot of a version this program reads.
std::optional<Snapshot> decodeSnapshot(const QByteArray &bytes);
// The same without the page list and its check, for a listing that must not read every
// snapshot whole.
std::optional<Snapshot> decodeSnapshotHeader(const QByteArray &start);
// How many bytes from a snapshot's start hold its header.
inline constexpr qsizetype headerBytes = 512;

struct PackIndex
{
    int pageBytes = 0;
    QList<PageHash> pages;
};
QByteArray encodePackIndex(const PackIndex &index);
std::optional<PackIndex> decodePackIndex(const QByteArray &bytes);

} // namespace BackupFormat
