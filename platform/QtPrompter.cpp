#include "platform/QtPrompter.h"

#include <QApplication>
#include <QMessageBox>

using namespace Qt::Literals::StringLiterals;

void QtPrompter::message(const QString &text)
{
    QMessageBox::information(activeOwner(), u"Vellumine"_s, text, QMessageBox::Ok);
}

QWidget *QtPrompter::activeOwner()
{
    return QApplication::activeWindow();
}
