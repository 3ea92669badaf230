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

    // Each picture twice: as it is, and drawn for screens of twice the density under Qt's "@2x"
    // name beside it.
    bool ok = handPointer().save(resources.filePath(u"art/hand.png"_s), "PNG");
    for (const int scale : { 1, 2 }) {
        const QString suffix = scale == 1 ? QString() : u"@2x"_s;
        const auto save = [&](const QImage &image, const QString &name, const QString &extension) {
            ok &= saveJpeg(image, resources.filePath(name + suffix + extension));
        };
        const QImage sea = Covers::sea(scale);
        const QImage dolphin = Books::dolphin(scale);
        save(sea, u"art/cover"_s, u".jpg"_s);
        save(dolphin, u"art/book"_s, u".jpg"_s);
        // The built-in pictures ship as skins too, so a user who chose another can go back to them.
        save(sea, u"skin/神马出海"_s, u".Askin"_s);
        save(Covers::celadon(scale), u"skin/青瓷"_s, u".Askin"_s);
        save(Covers::bamboo(scale), u"skin/墨竹"_s, u".Askin"_s);
        save(dolphin, u"skin/海豚"_s, u".Bskin"_s);
        save(Books::ricePaper(scale), u"skin/宣纸"_s, u".Bskin"_s);
        save(Books::paleGreen(scale), u"skin/淡青"_s, u".Bskin"_s);
    }

    QFile sound(resources.filePath(u"sud/001.wav"_s));
    ok &= sound.open(QIODevice::WriteOnly) && sound.write(pageTurnSound()) > 0;
    return ok ? 0 : 1;
}
