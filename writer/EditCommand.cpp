/*
 * Carries out one editing command on the rich text box, focusing the box first so that the command
 * and the caret land in the body.
 */
#include "writer/EditCommand.h"

#include "platform/RichTextBox.h"

void runEditCommand(RichTextBox &body, EditCommand command)
{
    body.setFocus();
    switch (command) {
    case EditCommand::Cut:
        return body.cut();
    case EditCommand::Copy:
        return body.copy();
    case EditCommand::Paste:
        return body.paste();
    case EditCommand::Delete:
        return body.deleteForward();
    case EditCommand::Undo:
        return body.undo();
    case EditCommand::SelectAll:
        return body.selectAll();
    case EditCommand::Clear: {
        body.selectAll();
        QTextCursor cursor = body.textCursor();
        // With everything selected, deleting the previous character removes the whole selection as
        // one edit, and the cursor is then set back on the box.
        cursor.deletePreviousChar();
        body.setTextCursor(cursor);
        return;
    }
    }
}
