/*
 * Lists the skin names found in a set of folders and turns a stored skin file name back into the
 * name the list shows.
 */
#include "designers/SkinList.h"

#include <QDirIterator>

namespace SkinList {

QStringList names(const QStringList &folders, const QString &extension)
{
    QStringList found;
    for (const QString &folder : folders) {
        QDirIterator files(folder, QDir::Files);
        while (files.hasNext()) {
            const QString fileName = files.nextFileInfo().fileName();
            // With extension ".skn" a file named "Blue.SKN" is skipped.
            if (!fileName.endsWith(extension, Qt::CaseSensitive))
                continue;
            const QString name = fileName.chopped(extension.size());
            // A copy drawn for dense screens belongs to the skin beside it.
            if (name.endsWith(u"@2x"))
                continue;
            // The first folder to give a name keeps its place; later copies are dropped.
            if (!found.contains(name))
                found.append(name);
        }
    }
    return found;
}

QString shownName(const QString &stored, const QString &extension)
{
    return QString(stored).remove(extension, Qt::CaseSensitive).trimmed();
}

} // namespace SkinList
