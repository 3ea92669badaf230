#pragma once

class RichTextBox;

// The editing commands of the writer's buttons and edit menu: each focuses the body and does
// what its key does there.
enum class EditCommand { Cut, Copy, Paste, Delete, Undo, SelectAll, Clear };

// Clear removes the whole body as select-all followed by Backspace would, so it can be undone.
void runEditCommand(RichTextBox &body, EditCommand command);
