#pragma once

#include <QString>
#include <QStringList>

// The skins a designer offers: files whose names end in the kind's extension, exact case.
namespace SkinList {

// The names without the extension, each folder in the order its listing gives; a name an
// earlier folder already gave is not repeated, nor a skin's copy for dense screens ("@2x"). A
// missing folder gives nothing.
QStringList names(const QStringList &folders, const QString &extension);

// A stored file name as the list shows it: every occurrence of the extension removed, then the
// surrounding blanks.
QString shownName(const QString &stored, const QString &extension);

} // namespace SkinList
