#pragma once

#include <QDialog>

class AppContext;

// The About box `Dialog2`: the version, what the program is, where to learn more and where the
// diary is kept, on the colour of the reader's page.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    AboutDialog(const QString &diaryPlace, QWidget &owner);

    // Modal over owner, without blocking the caller; it deletes itself when closed.
    static AboutDialog &showFor(AppContext &context, QWidget &owner);

    static QString version() { return QStringLiteral("5.2"); }
};
