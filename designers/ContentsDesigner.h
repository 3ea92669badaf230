#pragma once

#include <QWidget>

class QLineEdit;
class SettingsFile;

// The contents-page designer `Dialog7`: the leader the reader puts between an entry's date and
// its title on the contents page.
class ContentsDesigner : public QWidget
{
    Q_OBJECT

public:
    explicit ContentsDesigner(const SettingsFile &settings, QWidget *parent = nullptr);

signals:
    // The leader now in use, already stored.
    void leaderTextChanged(const QString &leaderText);
    // "确定": the book is to be opened afresh on the reader to show the new leader.
    void readerReloadRequested();

private:
    void confirm();
    void restoreDefault();

    const SettingsFile &m_settings;
    QLineEdit *m_leader = nullptr;
};
