#include "app/RecoveryOffer.h"

#include "app/AppContext.h"
#include "platform/Prompter.h"

using namespace Qt::Literals::StringLiterals;

namespace RecoveryOffer {

std::optional<RecoveryRecord> ask(AppContext &context, When when)
{
    // What the writer asked to keep is in the diary before it is looked for.
    context.recovery().flush();
    const StoreResult<std::optional<RecoveryRecord>> kept = context.store().readRecovery();
    if (!kept) {
        context.prompter().message(kept.error().text());
        return std::nullopt;
    }
    if (!kept->has_value() || (when == When::Login && !(*kept)->interrupted))
        return std::nullopt;
    if (context.prompter().ask(question(), u"恢复"_s, u"放弃"_s))
        return **kept;
    context.recovery().clear();
    return std::nullopt;
}

QString question()
{
    return u"上次没有保存的文章已找回。要恢复吗？"_s;
}

} // namespace RecoveryOffer
