/*
 * Builds the cover window, a skinned and shaped window carrying five labels, each bound to a
 * settings section. setupTexts makes the labels and gives each its section's defaults. load then
 * picks the skin named in the settings and applies each section's stored values over those
 * defaults. The open label and Enter go through requestLogin, whose signal the constructor
 * connects to opening the login dialog. The exit label, Escape, Alt+F4 and the user's own close
 * command all end the program through the context.
 */
#include "app/CoverWindow.h"

#include "app/AppContext.h"
#include "app/LoginDialog.h"
#include "appearance/BuiltInArt.h"
#include "appearance/ClickableLabel.h"
#include "appearance/CoverTextSettings.h"
#include "appearance/WindowShaper.h"
#include "settings/SettingsCatalogue.h"

#include <QCloseEvent>
#include <QKeyEvent>

using namespace Qt::Literals::StringLiterals;

namespace Section = SettingsCatalogue::Section;

CoverWindow::CoverWindow(AppContext &context, QWidget *parent)
    : SkinnedWindow(coverSize, BuiltInArt::coverPicture, WindowShaper::coverCuts(), parent)
    , m_context(context)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(u"Vellumine"_s);
    setAccessibleName(windowTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    setupTexts();
    load();
    m_context.windows().cover = this;
}

void CoverWindow::setupTexts()
{
    const auto addText = [this](QLabel *label, const QString &name, const QString &section) {
        label->setObjectName(name);
        label->setTextFormat(Qt::PlainText);
        // A press on a text is not a press on the cover's body, so it never drags the window.
        label->setAttribute(Qt::WA_NoMousePropagation);
        // Defaults come first, so a section missing from the settings file still leaves its label
        // styled; load applies the file's values afterwards.
        CoverTextSettings::applyDefaults(*label, section);
        m_texts.append({ label, section });
    };
    addText(new QLabel(this), u"Label1"_s, Section::author);
    addText(new QLabel(this), u"Label2"_s, Section::title);
    addText(new QLabel(this), u"Label3"_s, Section::publisher);
    auto *open = new ClickableLabel(QString(), this);
    addText(open, u"Label5"_s, Section::open);
    auto *exit = new ClickableLabel(QString(), this);
    addText(exit, u"Label6"_s, Section::exit);

    const QCursor hand = BuiltInArt::handPointer();
    open->setCursor(hand);
    exit->setCursor(hand);
    connect(open, &ClickableLabel::clicked, this, &CoverWindow::requestLogin);
    // requestLogin only emits the signal; this connection is what opens the login dialog over the
    // cover.
    connect(this, &CoverWindow::loginRequested, this,
        [this] { LoginDialog::showFor(m_context, *this); });
    connect(exit, &ClickableLabel::clicked, this, [this] { m_context.exitProgram(); });
}

void CoverWindow::load()
{
    const SettingsFile &settings = m_context.settings();
    const QString coverName
        = SettingsCatalogue::read(settings, Section::skin, SettingsCatalogue::Key::cover);
    loadSkin(m_context.paths().skin(coverName));
    for (const auto &[label, section] : std::as_const(m_texts))
        CoverTextSettings::applyFromFile(*label, settings, section);
}

void CoverWindow::requestLogin()
{
    const QPointer<QWidget> &designer = m_context.windows().coverDesigner;
    // While the cover designer is shown, open requests are ignored, so clicking the open label or
    // pressing Enter during a design does not start a login.
    if (designer && designer->isVisible())
        return;
    emit loginRequested();
}

void CoverWindow::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        requestLogin();
    else if (key == Qt::Key_Escape || (key == Qt::Key_F4 && event->modifiers() == Qt::AltModifier))
        m_context.exitProgram();
    else
        SkinnedWindow::keyPressEvent(event);
}

void CoverWindow::closeEvent(QCloseEvent *event)
{
    // Only the user's own close command ends the program; the program closing the cover after a
    // login, or while it ends, does not.
    event->accept();
    // A close the window system delivers is spontaneous; a close() called from code is not.
    if (event->spontaneous())
        m_context.exitProgram();
}
