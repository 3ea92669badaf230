#include "app/DeleteConfirmationDialog.h"

#include "app/AppContext.h"
#include "app/OpenDialog.h"
#include "appearance/DialogColours.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

DeleteConfirmationDialog::DeleteConfirmationDialog(QWidget &owner)
    : QDialog(&owner)
{
    setObjectName(u"Dialog9"_s);
    // An empty title would make the window system show the program's name in the caption.
    setWindowTitle(u" "_s);
    // The dialog has no caption; a screen reader still names it by the command it confirms.
    setAccessibleName(u"删除"_s);
    setModal(true);
    auto *question = new QLabel(u"您确定要删除？按确定继续，按取消返回。"_s, this);
    question->setObjectName(u"Label1"_s);
    auto *confirm = new QPushButton(u"确定"_s, this);
    confirm->setObjectName(u"OKButton"_s);
    confirm->setDefault(true);
    auto *cancel = new QPushButton(u"取消"_s, this);
    cancel->setObjectName(u"CancelButton"_s);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 12);
    layout->setSpacing(14);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(question);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    applyDialogColours(*this);

    connect(confirm, &QPushButton::clicked, this, &DeleteConfirmationDialog::confirmed);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

DeleteConfirmationDialog &DeleteConfirmationDialog::showFor(AppContext &context, QWidget &owner)
{
    return openDialog(new DeleteConfirmationDialog(owner), context.windows().deleteConfirmation);
}
