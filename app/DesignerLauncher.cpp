/*
 * Opens the three designer windows, each at most once. The context's window slot holds each
 * designer, a new one is built only when the slot is empty, and either way it is brought to the
 * front. The cover designer is built from the cover's labels and their sections, then placed
 * beside the cover. The contents designer's signals reach the open book: leader text goes straight
 * to the reader, and a reload request goes through reloadReader. The background designer's choice
 * goes through reloadShownBook.
 */
#include "app/DesignerLauncher.h"

#include "app/AppContext.h"
#include "app/CoverWindow.h"
#include "app/ReaderLauncher.h"
#include "app/WriterLauncher.h"
#include "designers/BackgroundDesigner.h"
#include "designers/ContentsDesigner.h"
#include "designers/CoverDesigner.h"
#include "reader/ReaderWindow.h"
#include "settings/SettingsCatalogue.h"
#include "writer/WriterWindow.h"

#include <QScreen>

namespace DesignerLauncher {

namespace {

void bringToFront(QWidget &window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

// Only a book that is open is opened afresh: at the cover, the diary stays behind the login.
bool bookOpen(const ProgramWindows &windows)
{
    // Either window being open counts as the book being open.
    return windows.reader || windows.writer;
}

// The cover and its designer side by side in the middle of the cover's screen, so that the
// designer hides nothing of the cover it previews on.
void placeBeside(QWidget &cover, QWidget &designer)
{
    constexpr int gap = 12;
    // Sized first, so the width used below is its final one.
    designer.adjustSize();
    const QRect screen = cover.screen()->availableGeometry();
    const int width = cover.width() + gap + designer.width();
    // The pair is centred as one row. For example, on a screen 1920 wide with a 400-wide designer,
    // the row is 509+12+400=921 and left is (1920-921)/2=499. A row wider than the screen is
    // pinned to the left edge by the max.
    const int left = screen.left() + std::max(0, (screen.width() - width) / 2);
    // Vertical centring uses the cover's height only; the designer's top is aligned with the
    // cover's.
    const int top = screen.top() + std::max(0, (screen.height() - cover.height()) / 2);
    cover.move(left, top);
    designer.move(left + cover.width() + gap, top);
}

void reloadReader(AppContext &context)
{
    if (!bookOpen(context.windows()))
        return;
    // With the writer open, the writer's own reader is the one reloaded.
    if (context.windows().writer)
        WriterLauncher::showReaderForWriter(context);
    else
        ReaderLauncher::showReader(context);
}

void reloadShownBook(AppContext &context)
{
    const ProgramWindows &windows = context.windows();
    // The reader is reloaded only when it is visible; otherwise an open writer takes the new
    // background.
    if (windows.reader && windows.reader->isVisible())
        ReaderLauncher::showReader(context);
    // The writer takes the new page in place, so that nothing written in it is lost.
    else if (auto *writer = qobject_cast<WriterWindow *>(windows.writer.data()))
        writer->applyBackground();
}

} // namespace

void showCoverDesigner(AppContext &context, CoverWindow &cover)
{
    QPointer<QWidget> &slot = context.windows().coverDesigner;
    // The slot is a guarded pointer, so it empties once the designer is destroyed and a new one is
    // then built.
    if (!slot) {
        QList<CoverItem> items;
        for (const auto &[label, section] : cover.texts())
            items.append(CoverItem(*label, section));
        slot = new CoverDesigner(
            context.paths(), context.settings(), context.prompter(), cover, items);
        placeBeside(cover, *slot);
    }
    bringToFront(*slot);
}

void showContentsDesigner(AppContext &context)
{
    QPointer<QWidget> &slot = context.windows().contentsDesigner;
    if (!slot) {
        auto *designer = new ContentsDesigner(context.settings());
        // The designer is the connection's context, so the connection ends when the designer is
        // destroyed; the reader is looked up afresh on each change.
        QObject::connect(designer, &ContentsDesigner::leaderTextChanged, designer,
            [&context](const QString &leaderText) {
                if (auto *reader = qobject_cast<ReaderWindow *>(context.windows().reader.data()))
                    reader->setLeaderText(leaderText);
            });
        QObject::connect(designer, &ContentsDesigner::readerReloadRequested, designer,
            [&context] { reloadReader(context); });
        slot = designer;
    }
    bringToFront(*slot);
}

void showBackgroundDesigner(AppContext &context)
{
    QPointer<QWidget> &slot = context.windows().backgroundDesigner;
    if (!slot) {
        namespace Settings = SettingsCatalogue;
        auto *designer = new BackgroundDesigner(context.paths(), context.settings(),
            Settings::read(context.settings(), Settings::Section::skin, Settings::Key::background));
        QObject::connect(designer, &BackgroundDesigner::backgroundChosen, designer,
            [&context] { reloadShownBook(context); });
        slot = designer;
    }
    bringToFront(*slot);
}

} // namespace DesignerLauncher
