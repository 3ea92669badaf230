#include "appearance/WindowSystem.h"

#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

namespace WindowSystem {

bool isWayland()
{
    // Qt names its Wayland plugins "wayland", "wayland-egl" and the like.
    return QGuiApplication::platformName().startsWith(u"wayland"_s);
}

} // namespace WindowSystem
