#pragma once

#include "platform/AppPaths.h"

#include <QTemporaryDir>

// A fresh application folder with an empty user folder, removed with the test case.
class TempAppFolder
{
public:
    TempAppFolder();

    bool isValid() const { return m_dir.isValid(); }
    const AppPaths &paths() const { return m_paths; }

    void writeFile(const QString &path, const QByteArray &bytes) const;
    static QByteArray readFile(const QString &path);

private:
    QTemporaryDir m_dir;
    AppPaths m_paths;
};
