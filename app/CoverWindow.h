#pragma once

#include "appearance/SkinnedWindow.h"

class AppContext;
class QLabel;

// The start-up window, the book's cover: loading it is the program's start-up. It shows the
// author line, the title and the publisher line, and the "打开" and "退出" commands.
class CoverWindow : public SkinnedWindow
{
    Q_OBJECT

public:
    explicit CoverWindow(AppContext &context, QWidget *parent = nullptr);

    static constexpr QSize coverSize { 509, 623 };

    // Each cover text with the settings section it is bound to, in the order 名著, 日记, 出版,
    // 打开, 退出.
    const QList<std::pair<QLabel *, QString>> &texts() const { return m_texts; }

signals:
    // "打开" or Enter while the cover designer is not shown: the login dialog is wanted.
    void loginRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setupTexts();
    void load();
    void requestLogin();

    AppContext &m_context;
    // Each cover text with the settings section it is bound to.
    QList<std::pair<QLabel *, QString>> m_texts;
};
