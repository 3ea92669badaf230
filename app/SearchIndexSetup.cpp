/*
 * Checks once whether the diary's search index tables are complete. If they are not, the index is
 * built behind a wait dialog, and the continuation always runs afterwards, whether the build
 * succeeded or failed.
 */
#include "app/SearchIndexSetup.h"

#include "app/AppContext.h"
#include "app/BackgroundTask.h"
#include "platform/Prompter.h"
#include "storage/FullTextIndex.h"

using namespace Qt::Literals::StringLiterals;

namespace SearchIndexSetup {

void ensure(AppContext &context, QWidget &owner, std::function<void()> then)
{
    const StoreResult<FullTextIndex::Tables> indexes = context.store().searchIndexes();
    // A diary that cannot be read now is the reader's to tell about, as it always was.
    if (!indexes || indexes->complete()) {
        then();
        return;
    }
    BackgroundTask::start(
        owner, u"正在为全文搜索整理日记，只需这一次，请稍候……"_s,
        [file = context.paths().database(), key = context.databaseKey()](
            const DiaryMaintenance::Progress &progress) {
            // The build works on the file under the open diary's key, both copied into the work.
            return FullTextIndex::build(file, key, progress);
        },
        [&context, then = std::move(then)](const StoreStatus &outcome) {
            // A failed build is only reported; then still runs, so logging in goes on into the
            // book.
            if (!outcome)
                context.prompter().message(u"无法为全文搜索整理日记。\n%1\n"
                                           u"日记没有改变。全文搜索照样能用，只是慢一些；"
                                           u"下次登录时会再试一次。"_s.arg(outcome.error().text()));
            then();
        });
}

} // namespace SearchIndexSetup
