/*
 * Shows a diary failure's text through the prompter once, then stays silent until succeeded clears
 * the flag.
 */
#include "reader/StoreFailureNotice.h"

#include "platform/Prompter.h"
#include "storage/StoreError.h"

StoreFailureNotice::StoreFailureNotice(Prompter &prompter)
    : m_prompter(prompter)
{ }

void StoreFailureNotice::report(const StoreError &error)
{
    if (std::exchange(m_failing, true))
        return;
    m_prompter.message(error.text());
}
