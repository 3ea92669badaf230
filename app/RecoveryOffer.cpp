#include "app/RecoveryOffer.h"

#include "app/AppContext.h"
#include "platform/Prompter.h"
#include "writer/WriterOpening.h"

using namespace Qt::Literals::StringLiterals;

namespace RecoveryOffer {

namespace {

// Long titles are cut, so that the question stays a sentence.
QString quoted(const QString &title)
{
    constexpr qsizetype longest = 20;
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return u"无标题"_s;
    return u"《%1》"_s.arg(trimmed.size() > longest ? trimmed.left(longest) + u'…' : trimmed);
}

QString whatWasKept(const RecoveryRecord &kept)
{
    switch (writerModeOfNumber(kept.mode)) {
    case WriterMode::Modify:
        return u"修改（%1）"_s.arg(quoted(kept.title));
    case WriterMode::Past:
        return u"往事（%1，%2）"_s.arg(kept.date.trimmed(), quoted(kept.title));
    case WriterMode::New:
        break;
    }
    return u"新日记（%1）"_s.arg(quoted(kept.title));
}

// What the user gives up by recovering: nothing when the kept state is what they chose anyway.
QString whatIsGivenUp(const RecoveryRecord &kept, const WriterOpening &chosen)
{
    switch (chosen.mode) {
    case WriterMode::Modify:
        if (writerModeOfNumber(kept.mode) == WriterMode::Modify && kept.entryKey == chosen.entryKey)
            return {};
        return u"恢复它，就不修改现在选的%1。"_s.arg(
            quoted(chosen.fields ? chosen.fields->title : QString()));
    case WriterMode::Past:
        return u"恢复它，就不在%1插入往事。"_s.arg(chosen.date.trimmed());
    case WriterMode::New:
        break;
    }
    return {};
}

} // namespace

std::optional<RecoveryRecord> ask(AppContext &context, When when, const WriterOpening *chosen)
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
    if (context.prompter().ask(question(**kept, chosen), u"恢复"_s, u"放弃"_s))
        return **kept;
    context.recovery().clear();
    return std::nullopt;
}

QString question(const RecoveryRecord &kept, const WriterOpening *chosen)
{
    const QString givenUp = chosen ? whatIsGivenUp(kept, *chosen) : QString();
    return u"上次没有保存的%1已找回。%2要恢复吗？"_s.arg(whatWasKept(kept), givenUp);
}

} // namespace RecoveryOffer
