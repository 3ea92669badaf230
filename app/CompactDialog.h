#pragma once

#include "storage/DiaryMaintenance.h"

#include <QDialog>

#include <optional>

class AppContext;
class Prompter;
class QPushButton;

// The advisory dialog `Dialog4` ("忠告") before a compaction: what it gains and risks, and on
// 确定 the compaction itself, after which the dialog closes whatever the outcome.
class CompactDialog : public QDialog
{
    Q_OBJECT

public:
    CompactDialog(DiaryMaintenance maintenance, Prompter &prompter, QWidget &owner);

    // Modal over owner, without blocking the caller; it deletes itself when closed.
    static CompactDialog &showFor(AppContext &context, QWidget &owner);

    // The lines of the read-only text box.
    static QStringList advice();

private:
    void compact();
    void finish(const StoreStatus &outcome, const std::optional<StoreError> &mergeSkipped);

    DiaryMaintenance m_maintenance;
    Prompter &m_prompter;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
