#include "platform/Toolkit.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace Toolkit {

void installFontSubstitutions()
{
    const QString serif = u"Noto Serif CJK SC"_s;
    const QString sans = u"Noto Sans CJK SC"_s;
    const QString brush = u"AR PL UKai CN"_s;
    // The brush face's own Latin letters are typewriter-like; a book face writes them instead and
    // the Chinese characters fall back to the brush face.
    const QString bookLatin = u"C059"_s;
    const QString plainLatin = u"DejaVu Serif"_s;
    QFont::insertSubstitutions(u"宋体"_s, { serif, sans });
    QFont::insertSubstitutions(u"新宋体"_s, { serif, sans });
    QFont::insertSubstitutions(u"黑体"_s, { sans, serif });
    QFont::insertSubstitutions(u"微软雅黑"_s, { sans, serif });
    for (const QString &name : { u"楷体"_s, u"楷体_GB2312"_s, u"隶书"_s, u"华文行楷"_s })
        QFont::insertSubstitutions(name, { bookLatin, plainLatin, brush, serif });
}

void installChineseTranslations(QApplication &application)
{
    auto *translator = new QTranslator(&application);
    if (translator->load(u"qtbase_zh_CN"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace Toolkit
