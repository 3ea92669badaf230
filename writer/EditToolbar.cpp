/*
 * Builds the writer's editing frame and wires its buttons. Seven picture buttons in one row and
 * seven text buttons in two rows are created from tables. Each button is then connected to
 * runEditCommand on the body, to a paragraph alignment, or to one of the toolbar's request
 * signals. The wiring tables refer to buttons by their index in the creation lists, so both must
 * change together. The toolbar is a child of the window, owns the connections and holds the body
 * by reference.
 */
#include "writer/EditToolbar.h"

#include "appearance/MenuPlace.h"
#include "platform/RichTextBox.h"
#include "writer/EditCommand.h"
#include "writer/ToolbarIcons.h"
#include "writer/WriterControls.h"

#include <QFrame>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

struct PictureCommand
{
    QString name;
    ToolbarIcons::Kind icon;
    QString toolTip;
};

struct TextCommand
{
    QString name;
    QString caption;
    QString toolTip;
    int width;
};

} // namespace

EditToolbar::EditToolbar(QWidget &window, RichTextBox &body)
    : QObject(&window)
    , m_body(body)
{
    using Kind = ToolbarIcons::Kind;
    QFrame *frame = WriterControls::frame(window, u"Frame3"_s, { 40, 262, 404, 100 });
    const PictureCommand pictures[] = {
        { u"Command8"_s, Kind::Cut, u"剪切 Ctrl+X"_s },
        { u"Command9"_s, Kind::Copy, u"复制 Ctrl+C"_s },
        { u"Command10"_s, Kind::Paste, u"粘贴 Ctrl+V"_s },
        { u"Command11"_s, Kind::AlignLeft, u"左对齐"_s },
        { u"Command12"_s, Kind::AlignCentre, u"居中"_s },
        { u"Command13"_s, Kind::AlignRight, u"右对齐"_s },
        { u"Command16"_s, Kind::Delete, u"删除"_s },
    };
    QList<QPushButton *> pictureButtons;
    for (int index = 0; index < 7; ++index) {
        const PictureCommand &command = pictures[index];
        // The alignments stand apart from the clipboard, delete apart from both.
        const int left = 6 + 32 * index + (index >= 3 ? 8 : 0) + (index >= 6 ? 8 : 0);
        pictureButtons.append(WriterControls::pictureButton(*frame, command.name,
            ToolbarIcons::icon(command.icon), command.toolTip, { left, 6, 28, 24 }));
    }
    const TextCommand texts[] = {
        { u"Command17"_s, u"全选"_s, QString(), 56 },
        { u"Command18"_s, u"清空"_s, QString(), 56 },
        { u"Command19"_s, u"撤消"_s, u"撤消最近一次操作"_s, 56 },
        { u"Command14"_s, u"符号"_s, QString(), 56 },
        { u"Command23"_s, u"序号"_s, QString(), 56 },
        { u"Command15"_s, u"QQ动画"_s, u"插入QQ表情(GIF文件)"_s, 80 },
        { u"Command20"_s, u"图片"_s, u"插入图片(JPG或BMP文件)"_s, 56 },
    };
    QList<QPushButton *> textButtons;
    int left = 6;
    for (int index = 0; index < 7; ++index) {
        const TextCommand &command = texts[index];
        // The first five buttons share the row at top 38; from index 5 a new row starts at left 6
        // and top 70. Every button is followed by a 4-pixel gap, so the picture button lands at
        // 6+80+4=90.
        if (index == 5)
            left = 6;
        const int top = index < 5 ? 38 : 70;
        textButtons.append(WriterControls::button(*frame, command.name, command.caption,
            { left, top, command.width, 24 }, command.toolTip));
        left += command.width + 4;
    }

    const std::pair<QPushButton *, EditCommand> edits[] = {
        { pictureButtons[0], EditCommand::Cut },
        { pictureButtons[1], EditCommand::Copy },
        { pictureButtons[2], EditCommand::Paste },
        { pictureButtons[6], EditCommand::Delete },
        { textButtons[0], EditCommand::SelectAll },
        { textButtons[1], EditCommand::Clear },
        { textButtons[2], EditCommand::Undo },
    };
    for (const auto &[button, command] : edits)
        connect(button, &QPushButton::clicked, this,
            [this, command = command] { runEditCommand(m_body, command); });
    const std::pair<QPushButton *, RichTextBox::Alignment> alignments[] = {
        { pictureButtons[3], RichTextBox::Alignment::Left },
        { pictureButtons[4], RichTextBox::Alignment::Centre },
        { pictureButtons[5], RichTextBox::Alignment::Right },
    };
    for (const auto &[button, alignment] : alignments)
        connect(button, &QPushButton::clicked, this, [this, alignment = alignment] {
            m_body.setParagraphAlignment(alignment);
            // Focus goes back to the body after aligning, so typing can continue there.
            m_body.setFocus();
        });
    connect(textButtons[3], &QPushButton::clicked, this,
        [this, button = textButtons[3]] { emit symbolMenuRequested(menuPlaceFor(*button)); });
    connect(textButtons[4], &QPushButton::clicked, this,
        [this, button = textButtons[4]] { emit numberMenuRequested(menuPlaceFor(*button)); });
    // Picture and emoticon clicks are only forwarded as signals; choosing and inserting the file
    // happens wherever they are connected.
    connect(textButtons[5], &QPushButton::clicked, this, &EditToolbar::emoticonRequested);
    connect(textButtons[6], &QPushButton::clicked, this, &EditToolbar::pictureRequested);
}
