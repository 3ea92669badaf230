#pragma once

#include <QByteArray>

#include <functional>

// Lets the engine open a diary that exists only as pages kept elsewhere, such as a backup, read
// only and without writing it out as a file first.
namespace SnapshotVfs {

// Reads the page numbered index (from 0) into buffer; false when it cannot.
using PageReader = std::function<bool(qint64 index, char *buffer)>;

// While a mount lives, the engine opens name() under vfsName() as a file of pages × pageBytes
// bytes that reader gives.
class Mount
{
public:
    Mount(qint64 pages, int pageBytes, PageReader reader);
    ~Mount();
    Mount(const Mount &) = delete;
    Mount &operator=(const Mount &) = delete;

    const QByteArray &name() const { return m_name; }
    static const char *vfsName();

private:
    QByteArray m_name;
};

} // namespace SnapshotVfs
