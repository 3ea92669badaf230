#pragma once

#include <QWidget>

class AppContext;

// The start-up window: the book's cover.
class CoverWindow : public QWidget
{
    Q_OBJECT

public:
    explicit CoverWindow(AppContext &context, QWidget *parent = nullptr);

    static constexpr QSize coverSize{509, 623};

private:
    AppContext &m_context;
};
