/*
 * Sets up an application folder at m_dir's path with a user subfolder, plus helpers that write and
 * read whole files.
 */
#include "support/TempAppFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

TempAppFolder::TempAppFolder()
    : m_paths(m_dir.path())
{
    QDir(m_dir.path()).mkpath(QStringLiteral("user"));
}

void TempAppFolder::writeFile(const QString &path, const QByteArray &bytes) const
{
    QFile file(path);
    // On failure QVERIFY returns from this function, so the write is skipped.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray TempAppFolder::readFile(const QString &path)
{
    QFile file(path);
    // A file that does not open reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
