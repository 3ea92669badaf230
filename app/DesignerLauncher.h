#pragma once

class AppContext;
class CoverWindow;

// The three designers of the main menu's "皮肤设计". A designer already open is brought to the
// front rather than opened twice.
namespace DesignerLauncher {

// The cover designer beside the cover and owned by it, restyling its texts and picture.
void showCoverDesigner(AppContext &context, CoverWindow &cover);
// The contents-page designer; its "确定" opens the book afresh on the reader.
void showContentsDesigner(AppContext &context);
// The background designer; each choice opens the reader afresh if it is shown, else the writer.
void showBackgroundDesigner(AppContext &context);

} // namespace DesignerLauncher
