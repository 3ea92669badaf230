#include "platform/AppPaths.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

AppPaths::AppPaths(QString applicationFolder)
    : m_folder(QDir::cleanPath(std::move(applicationFolder)))
{
}

QString AppPaths::userFolder() const { return m_folder + u"/user"_s; }
QString AppPaths::database() const { return m_folder + u"/user/user.dbf"_s; }
QString AppPaths::settings() const { return m_folder + u"/user/user.ini"_s; }
QString AppPaths::skinFolder() const { return m_folder + u"/skin"_s; }
QString AppPaths::skin(const QString &fileName) const { return skinFolder() + u'/' + fileName; }
QString AppPaths::sound() const { return m_folder + u"/sud/001.wav"_s; }
QString AppPaths::scaledPicture() const { return m_folder + u"/user/btemp"_s; }
