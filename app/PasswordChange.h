#pragma once

#include "storage/DatabaseKey.h"
#include "storage/StoreError.h"

#include <QString>

#include <functional>

class QWidget;

// Puts the diary under another key: the whole file is rewritten encrypted with the new key
// beside the old one, checked and renamed over it, so that a power cut at any moment leaves one
// of the two whole. Runs behind a wait dialog over owner, which tells how far it has come.
namespace PasswordChange {

void reencrypt(QWidget &owner, const QString &databaseFile, const DatabaseKey &from,
    const DatabaseKey &to, const QString &label, std::function<void(const StoreStatus &)> finish);

// Said whenever a diary has been put under a password of the user's own.
QString forgottenPasswordWarning();
// Said whenever a diary under a key of its own goes under another.
QString oldRecoveryKeyWarning();

} // namespace PasswordChange
