#pragma once

class Prompter;
struct StoreError;

// Tells the user when the diary stops working, once: while it keeps failing, the commands that
// fail after the first stay silent, and after it works again the next failure is told again.
class StoreFailureNotice
{
public:
    explicit StoreFailureNotice(Prompter &prompter);

    void report(const StoreError &error);
    void succeeded() { m_failing = false; }

private:
    Prompter &m_prompter;
    bool m_failing = false;
};
