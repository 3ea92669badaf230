/*
 * Hands the rewrite under a new key to BackgroundTask, which reports progress to the wait dialog
 * and passes the final status to finish. The two warnings are fixed texts.
 */
#include "app/PasswordChange.h"

#include "app/BackgroundTask.h"
#include "storage/DiaryMaintenance.h"

using namespace Qt::Literals::StringLiterals;

namespace PasswordChange {

void reencrypt(QWidget &owner, const QString &databaseFile, const DatabaseKey &from,
    const DatabaseKey &to, const QString &label, std::function<void(const StoreStatus &)> finish)
{
    BackgroundTask::start(
        owner, label,
        [maintenance = DiaryMaintenance(databaseFile, from), to](
            const DiaryMaintenance::Progress &progress) {
            return maintenance.reencrypt(to, progress);
        },
        std::move(finish));
}

QString forgottenPasswordWarning()
{
    return u"忘记密码时只有恢复密钥能打开日记，此外再无办法。"_s;
}

QString oldRecoveryKeyWarning()
{
    return u"以前的恢复密钥已不能再打开日记。"_s;
}

} // namespace PasswordChange
