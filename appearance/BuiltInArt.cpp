#include "appearance/BuiltInArt.h"

#include "appearance/Skin.h"

#include <QGuiApplication>
#include <QPixmap>

using namespace Qt::Literals::StringLiterals;

// The pictures are compiled into a static library, whose resources are only linked in when
// something refers to them; the macro must stand outside every namespace.
static void registerResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(vellumine);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

QImage picture(const QString &path, qreal devicePixelRatio)
{
    registerResources();
    return Skin::readSharpest(path, devicePixelRatio);
}

} // namespace

namespace BuiltInArt {

QImage coverPicture()
{
    return coverPictureFor(qGuiApp->devicePixelRatio());
}

QImage coverPictureFor(qreal devicePixelRatio)
{
    return picture(u":/art/cover.jpg"_s, devicePixelRatio);
}

QImage bookPicture()
{
    return picture(u":/art/book.jpg"_s, qGuiApp->devicePixelRatio());
}

QCursor handPointer()
{
    registerResources();
    // Read as the skins are: a picture loaded by its name alone makes Qt load every picture plugin.
    return QCursor(QPixmap::fromImage(Skin::read(u":/art/hand.png"_s)), 9, 1);
}

} // namespace BuiltInArt
