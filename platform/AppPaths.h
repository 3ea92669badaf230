#pragma once

#include <QString>

// Every file the program keeps lies in its application folder; the folder is passed in rather
// than read from the running executable so that tests can work on a temporary folder.
class AppPaths
{
public:
    explicit AppPaths(QString applicationFolder);

    const QString &folder() const { return m_folder; }
    QString userFolder() const;
    QString database() const;
    QString settings() const;
    QString skinFolder() const;
    QString skin(const QString &fileName) const;
    QString sound() const;
    QString scaledPicture() const;

private:
    QString m_folder;
};
