#pragma once

class QApplication;

namespace Toolkit {

// Entries and settings name Windows fonts; map them to the Chinese faces installed here.
void installFontSubstitutions();

// Standard buttons and dialogs in Chinese (确定 / 取消).
void installChineseTranslations(QApplication &application);

} // namespace Toolkit
