/*
 * Resolves every path from two folders, the program folder and the data folder; a portable copy
 * uses the program folder for both, and that equality is what isInstalledCopy tests. The diary's
 * own files sit in the data folder's "user" folder, while skins and sound are looked up there
 * first and then in the program folder. forProgramIn chooses between the two layouts, and
 * prepareUserFolder or createUserFolder check before a diary is written that its folder can take
 * it.
 */
#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

AppPaths::AppPaths(QString programFolder)
    : m_folder(QDir::cleanPath(std::move(programFolder)))
    , m_dataFolder(m_folder)
{ }

AppPaths::AppPaths(QString programFolder, QString dataFolder)
    : m_folder(QDir::cleanPath(std::move(programFolder)))
    , m_dataFolder(QDir::cleanPath(std::move(dataFolder)))
{ }

AppPaths AppPaths::forProgramIn(const QString &programFolder)
{
    const AppPaths portable(programFolder);
    // Starting an empty diary elsewhere would make the user's own look lost.
    const bool installed
        = QFileInfo::exists(QDir(programFolder).filePath(QString::fromLatin1(installedCopyMarker)))
        || (!QFileInfo(programFolder).isWritable() && !QFileInfo::exists(portable.database()));
    return installed ? AppPaths(programFolder, userDataFolder()) : portable;
}

QString AppPaths::userDataFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // The XDG rules say to ignore a relative value as well as an empty one.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + u"/.local/share"_s;
    return QDir::cleanPath(base + u"/vellumine"_s);
}

QString AppPaths::userFolder() const
{
    return m_dataFolder + u"/user"_s;
}
QString AppPaths::database() const
{
    return userFolder() + u"/user.dbf"_s;
}
QString AppPaths::settings() const
{
    return userFolder() + u"/user.ini"_s;
}
QString AppPaths::scaledPicture() const
{
    return userFolder() + u"/btemp"_s;
}
QString AppPaths::diaryPlace() const
{
    return u"日记数据文件：%1"_s.arg(QDir::toNativeSeparators(database()));
}
QString AppPaths::skinFolder() const
{
    return m_dataFolder + u"/skin"_s;
}

QStringList AppPaths::skinFolders() const
{
    if (!isInstalledCopy())
        return { skinFolder() };
    // The user's folder is listed first, so its skins come before the installed ones.
    return { skinFolder(), m_folder + u"/skin"_s };
}

QString AppPaths::skin(const QString &fileName) const
{
    return userFirst(u"skin/"_s + fileName);
}
QString AppPaths::sound() const
{
    return userFirst(u"sud/001.wav"_s);
}

QString AppPaths::userFirst(const QString &relativePath) const
{
    const QString own = m_dataFolder + u'/' + relativePath;
    // A portable copy has no other place to look and always answers with its own path.
    if (!isInstalledCopy() || QFileInfo::exists(own))
        return own;
    const QString installed = m_folder + u'/' + relativePath;
    return QFileInfo::exists(installed) ? installed : own;
}

QString AppPaths::diaryElsewhereNotice() const
{
    // Told only for an installed copy chosen because the folder could not be written (no marker),
    // and only while the user folder does not yet exist, so once it is made the notice stops.
    if (!isInstalledCopy()
        || QFileInfo::exists(QDir(m_folder).filePath(QString::fromLatin1(installedCopyMarker)))
        || QFileInfo::exists(userFolder()))
        return {};
    return u"程序文件夹 %1 不能写入，里面也没有日记，所以您的日记保存在这里：\n%2\n"
           u"“关于”和“数据工具”里的“数据大小”都会显示日记的位置。"_s.arg(
               QDir::toNativeSeparators(m_folder), QDir::toNativeSeparators(database()));
}

bool AppPaths::createUserFolder(QString &problem) const
{
    const QString folder = userFolder();
    // mkpath also succeeds on a folder that already exists, so writability is checked separately.
    if (QDir().mkpath(folder) && QFileInfo(folder).isWritable())
        return true;
    problem = u"无法建立用户文件夹 %1，日记无法保存。请检查该位置是否可以写入。"_s.arg(
        QDir::toNativeSeparators(folder));
    return false;
}

bool AppPaths::prepareUserFolder(QString &problem) const
{
    if (isInstalledCopy())
        return createUserFolder(problem);
    const QString folder = userFolder();
    // A portable copy never had its user folder made by the program; without one there is no
    // diary to speak of yet, and the store says what is missing when it is first needed.
    if (!QFileInfo(folder).isDir() || ::access(QFile::encodeName(folder).constData(), W_OK) == 0)
        return true;
    // errno is saved at once, before any later call can change it; EROFS picks the read-only disk
    // message and anything else the permission one.
    const int refusal = errno;
    const QString why = refusal == EROFS ? u"它在只读的磁盘上"_s : u"您没有写入它的权限"_s;
    problem = u"日记保存在文件夹 %1 里，但这个文件夹不能写入：%2。"
              u"程序没有另建一本日记；请让这个文件夹可以写入，"
              u"或者把整个程序文件夹复制到可以写入的地方再启动。"_s.arg(
                  QDir::toNativeSeparators(folder), why);
    return false;
}
