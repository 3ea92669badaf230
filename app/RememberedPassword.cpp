#include "app/RememberedPassword.h"

#include "platform/Prompter.h"
#include "platform/SecretStore.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

RememberedPassword::RememberedPassword(SecretStore &secrets, QString databaseFile)
    : m_secrets(secrets)
    , m_name(QFileInfo(databaseFile).absoluteFilePath())
{ }

std::optional<QString> RememberedPassword::read()
{
    return m_secrets.read(m_name);
}

void RememberedPassword::keep(const std::optional<QString> &password, Prompter &prompter)
{
    // The keeper writes its secrets to the disk too: nothing is asked of it that it holds already.
    if (read() == password)
        return;
    if (!password) {
        // Nothing to tell when a desktop without a keeper kept nothing to forget.
        m_secrets.remove(m_name);
        return;
    }
    if (!m_secrets.write(m_name, *password) && !m_toldUnavailable) {
        m_toldUnavailable = true;
        prompter.message(unavailableMessage());
    }
}

QString RememberedPassword::unavailableMessage()
{
    return u"无法记住密码：这个桌面没有可用的密码保管服务（Secret Service）。下次登录时请重新输入密码。"_s;
}
