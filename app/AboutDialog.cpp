/*
 * Builds the About box as a column of labels over a 确定 button that accepts it. showFor hands a new
 * box to openDialog, together with the about slot of the program's windows, and fills it with the
 * diary place from the application paths.
 */
#include "app/AboutDialog.h"

#include "app/AppContext.h"
#include "app/OpenDialog.h"
#include "appearance/Skin.h"
#include "appearance/SkinnedWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

AboutDialog::AboutDialog(const QString &diaryPlace, QWidget &owner)
    : QDialog(&owner)
{
    setObjectName(u"Dialog2"_s);
    setWindowTitle(u"关于"_s);
    setAccessibleName(windowTitle());
    // The writer draws the same page picture as the reader, so either book gives the colour.
    if (const auto *book = qobject_cast<const SkinnedWindow *>(&owner)) {
        QPalette colours = palette();
        colours.setColor(QPalette::Window, book->pageColour(Skin::readerColourPoint));
        setPalette(colours);
        setAutoFillBackground(true);
    }

    auto *layout = new QVBoxLayout(this);
    // Each label is parented to the dialog and named so it can be found by object name. It is
    // appended to the column in call order and returned, so the caller can adjust it further.
    const auto addLine = [this, layout](const QString &name, const QString &text) {
        auto *label = new QLabel(text, this);
        label->setObjectName(name);
        layout->addWidget(label);
        return label;
    };
    addLine(u"Label1"_s, u"Vellumine 版本 "_s + version());
    addLine(u"Label2"_s, u"一本书样的个人日记:写下每天的事,像翻书一样读回来。"_s);
    addLine(u"Label3"_s, u"联系与说明:请看程序附带的 README 文件。"_s);
    // The path is there to be copied into a file manager or a backup tool.
    QLabel *place = addLine(u"Label4"_s, diaryPlace);
    place->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto *close = new QPushButton(u"确定"_s, this);
    close->setObjectName(u"Command1"_s);
    layout->addWidget(close);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

AboutDialog &AboutDialog::showFor(AppContext &context, QWidget &owner)
{
    return openDialog(
        new AboutDialog(context.paths().diaryPlace(), owner), context.windows().about);
}
