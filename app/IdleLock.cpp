#include "app/IdleLock.h"

#include "app/AppContext.h"
#include "app/CoverWindow.h"
#include "app/ModalDialogs.h"
#include "platform/Clock.h"
#include "settings/SettingValue.h"
#include "settings/SettingsCatalogue.h"

#include <QApplication>
#include <QEvent>

namespace {

bool isInput(const QEvent &event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

} // namespace

IdleLock::IdleLock(AppContext &context, int intervalMs, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    qApp->installEventFilter(this);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &IdleLock::check);
    m_timer.start();
}

bool IdleLock::eventFilter(QObject *watched, QEvent *event)
{
    if (isInput(*event))
        m_inputSeen = true;
    return QObject::eventFilter(watched, event);
}

void IdleLock::check()
{
    const QDateTime now = m_context.clock().now();
    // A clock set back would otherwise put the lock off by as much.
    if (m_inputSeen || now < m_lastInput) {
        m_inputSeen = false;
        m_lastInput = now;
    }
    if (!m_context.isDiaryOpen()) {
        m_diaryWasOpen = false;
        return;
    }
    if (!m_diaryWasOpen) {
        // Read once per login rather than at every check: a file that cannot be read would
        // otherwise report itself every few seconds.
        m_diaryWasOpen = true;
        m_limitMinutes = readLimitMinutes();
        m_lastInput = now;
    }
    if (!m_limitMinutes || m_context.databaseKey().isBuiltIn() || m_locking)
        return;
    const double idleMs = double(m_lastInput.msecsTo(now));
    const double limitMs = *m_limitMinutes * 60'000;
    if (idleMs < limitMs || ModalDialogs::workWaits())
        return;
    if (idleMs < limitMs + double(messageGraceMs) && ModalDialogs::messageWaits())
        return;
    lock();
}

std::optional<double> IdleLock::readLimitMinutes() const
{
    namespace Settings = SettingsCatalogue;
    const QString &section = Settings::Section::lock;
    const QString &key = Settings::Key::idleMinutes;
    const std::optional<double> read
        = SettingValue::toNumber(Settings::read(m_context.settings(), section, key));
    const double minutes = read && *read >= 0
        ? *read
        : *SettingValue::toNumber(Settings::entry(section, key).defaultValue);
    if (minutes == 0)
        return std::nullopt;
    return minutes;
}

void IdleLock::lock()
{
    m_locking = true;
    ModalDialogs::closeAllThen(*this, [this] {
        m_locking = false;
        // Work a dialog's caller went on to start holds the key; the next look locks after it.
        if (!ModalDialogs::workWaits())
            leaveBooks();
    });
}

void IdleLock::leaveBooks()
{
    ProgramWindows &windows = m_context.windows();
    // On screen before the books close, so that the program never runs out of windows; showing it
    // also closes a menu left open, whose command would otherwise run on the closed diary. A cover
    // already there (after "封面") stays with its designer and what was being designed.
    QWidget *cover = windows.cover ? windows.cover.data() : new CoverWindow(m_context);
    cover->show();
    // The dialogs over the books first, while the books they work for are still there.
    for (const QPointer<QWidget> &window :
        { windows.changePassword, windows.about, windows.compact, windows.deleteConfirmation,
            windows.categoryManager, windows.writer, windows.reader }) {
        if (window)
            window->close();
    }
    m_context.closeDiary();
}
