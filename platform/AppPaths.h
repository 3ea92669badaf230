#pragma once

#include <QString>
#include <QStringList>

// Every file the program keeps. A portable copy keeps everything in its program folder; an
// installed copy keeps the diary's own files in the user's data folder and reads skins and sound
// from there before the installed ones. The folders are passed in rather than read from the
// running system so that tests can work on temporary folders.
class AppPaths
{
public:
    // The file whose presence in the program folder marks an installed copy, so that even a user
    // who may write there (root) keeps the diary in the data folder.
    static constexpr auto installedCopyMarker = "installed-copy";

    // A portable copy.
    explicit AppPaths(QString programFolder);
    // An installed copy whose user keeps the diary in dataFolder.
    AppPaths(QString programFolder, QString dataFolder);

    // Decides from the running system: a program folder that is marked, or that cannot be
    // written to and holds no diary, is an installed copy. A diary beside the program is always
    // the one used, even in a folder the program cannot write to.
    static AppPaths forProgramIn(const QString &programFolder);
    // $XDG_DATA_HOME/vellumine, or ~/.local/share/vellumine.
    static QString userDataFolder();

    const QString &folder() const { return m_folder; }
    const QString &dataFolder() const { return m_dataFolder; }
    bool isInstalledCopy() const { return m_dataFolder != m_folder; }

    QString userFolder() const;
    QString database() const;
    QString settings() const;
    QString scaledPicture() const;
    // The line that tells the user where the diary is.
    QString diaryPlace() const;

    // The skin folder the user can write to; skinFolders() lists every folder skins are read
    // from, the user's first.
    QString skinFolder() const;
    QStringList skinFolders() const;
    // The user's file if there is one, otherwise the installed one; where neither exists, the
    // user's path.
    QString skin(const QString &fileName) const;
    QString sound() const;

    // What the user is told once about a diary kept away from the program: by a program folder
    // that is not marked as installed but cannot hold the diary, at the start that first makes
    // the user folder in the data folder. Empty when there is nothing to tell.
    QString diaryElsewhereNotice() const;

    // Creates the user folder with its parents; on failure, problem says so to the user.
    bool createUserFolder(QString &problem) const;
    // Whether the diary can be kept in the user folder: an installed copy creates it, a portable
    // one must be able to write to the one it has. On failure, problem says so to the user.
    bool prepareUserFolder(QString &problem) const;

private:
    QString userFirst(const QString &relativePath) const;

    QString m_folder;
    QString m_dataFolder;
};
