#pragma once

#include <QDate>
#include <QFont>
#include <QString>

class QPrinter;

// The one page a recovery key is printed on, to be kept apart from the computer.
namespace RecoveryKeySheet {

struct Sheet
{
    QString code;
    QString diaryFile;
    QDate made;
};

// What the key is for and how to keep it, in the dialog that shows it and on the sheet alike.
QString explanation();

// Every character of the code apart from its neighbours, and large.
QFont codeFont(qreal points);

// The code in lines of a few groups, as the dialog and the sheet show it.
QString inLines(const QString &code);

// Draws the sheet on printer: its title, the diary's location, the date, the code large and
// beside it a QR code of it, and the explanation. False when the printer cannot be drawn on.
bool print(QPrinter &printer, const Sheet &sheet);

} // namespace RecoveryKeySheet
