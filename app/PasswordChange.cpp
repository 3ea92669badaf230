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
    return u"忘记密码将无法找回，日记也将再也无法打开。"_s;
}

} // namespace PasswordChange
