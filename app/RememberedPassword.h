#pragma once

#include <QString>

#include <optional>

class Prompter;
class SecretStore;

// The password the login box fills in for a diary with a key of its own, kept by the desktop's
// keeper of secrets under the diary file's path, so that copies of the program in other folders
// keep theirs apart. Never in a file of the program's: such a diary keeps no password inside.
class RememberedPassword
{
public:
    RememberedPassword(SecretStore &secrets, QString databaseFile);

    std::optional<QString> read();
    // Keeps password, or forgets the one kept when there is none. That it could not be kept is
    // told once a run: logging in goes on all the same.
    void keep(const std::optional<QString> &password, Prompter &prompter);

    static QString unavailableMessage();

private:
    SecretStore &m_secrets;
    QString m_name;
    bool m_toldUnavailable = false;
};
