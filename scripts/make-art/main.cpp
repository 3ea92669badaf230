#include "Books.h"
#include "Covers.h"
#include "PageTurnSound.h"
#include "Pointer.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

bool saveJpeg(const QImage &image, const QString &path)
{
    const bool saved = image.save(path, "JPEG", 90);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    return saved;
}

} // namespace

// Usage: vellumine-art <resources folder>
int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vellumine-art <resources folder>\n");
        return 2;
    }
    const QDir resources(QString::fromLocal8Bit(argv[1]));
    for (const QString &folder : { u"art"_s, u"skin"_s, u"sud"_s })
        resources.mkpath(folder);

    const QImage sea = Covers::sea();
    const QImage dolphin = Books::dolphin();
    bool ok = saveJpeg(sea, resources.filePath(u"art/cover.jpg"_s));
    ok &= saveJpeg(dolphin, resources.filePath(u"art/book.jpg"_s));
    ok &= handPointer().save(resources.filePath(u"art/hand.png"_s), "PNG");

    // The built-in pictures ship as skins too, so a user who chose another can go back to them.
    ok &= saveJpeg(sea, resources.filePath(u"skin/神马出海.Askin"_s));
    ok &= saveJpeg(Covers::celadon(), resources.filePath(u"skin/青瓷.Askin"_s));
    ok &= saveJpeg(Covers::bamboo(), resources.filePath(u"skin/墨竹.Askin"_s));
    ok &= saveJpeg(dolphin, resources.filePath(u"skin/海豚.Bskin"_s));
    ok &= saveJpeg(Books::ricePaper(), resources.filePath(u"skin/宣纸.Bskin"_s));
    ok &= saveJpeg(Books::paleGreen(), resources.filePath(u"skin/淡青.Bskin"_s));

    QFile sound(resources.filePath(u"sud/001.wav"_s));
    ok &= sound.open(QIODevice::WriteOnly) && sound.write(pageTurnSound()) > 0;
    return ok ? 0 : 1;
}
