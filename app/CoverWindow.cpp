#include "app/CoverWindow.h"

#include "app/AppContext.h"

using namespace Qt::Literals::StringLiterals;

CoverWindow::CoverWindow(AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(u"Vellumine"_s);
    setAccessibleName(windowTitle());
    setFixedSize(coverSize);
}
