#pragma once

#include <QByteArray>
#include <QString>

// What the writer holds of one entry, as its boxes show it (untrimmed): what a save stores, what
// the draft keeps part of, and what the entry commands fill a writer with.
struct WriterFields
{
    QString weather; // Combo5
    QString title; // Text2
    QString category; // Combo4, empty for none
    bool frequent = false; // Check1 "常用"
    QString date; // Text4
    QString time; // Text5
    QByteArray body; // RichTextBox1 as RTF

    bool operator==(const WriterFields &) const = default;
};
