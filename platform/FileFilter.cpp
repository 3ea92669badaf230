/*
 * Converts a "|"-separated list of descriptions and pattern lists into Qt's ";;"-separated file
 * dialog filter.
 */
#include "platform/FileFilter.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace FileFilter {

QString toQt(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList qtFilters;
    // Even parts are descriptions and odd parts their patterns; for example "Text|*.txt|All|"
    // gives "Text (*.txt);;All (*)", because the empty part after "All" leaves no patterns and so
    // falls back to "*".
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QStringList patterns = i + 1 < parts.size() ? parts.at(i + 1).split(u';') : QStringList();
        for (QString &pattern : patterns)
            pattern = pattern.trimmed();
        // Drops blank patterns, such as the empty one after a trailing ";".
        patterns.removeAll(QString());
        const QString description = parts.at(i).trimmed();
        // A trailing "|" leaves an empty description with no patterns, which is skipped.
        if (description.isEmpty() && patterns.isEmpty())
            continue;
        if (patterns.isEmpty())
            patterns.append(u"*"_s);
        const QString patternList = patterns.join(u' ');
        qtFilters.append(
            u"%1 (%2)"_s.arg(description.isEmpty() ? patternList : description, patternList));
    }
    return qtFilters.join(u";;"_s);
}

} // namespace FileFilter
