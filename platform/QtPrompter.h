#pragma once

#include "platform/Prompter.h"

class QWidget;

class QtPrompter final : public Prompter
{
public:
    void message(const QString &text) override;

private:
    static QWidget *activeOwner();
};
