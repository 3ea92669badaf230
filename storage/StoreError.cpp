#include "storage/StoreError.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

QString StoreError::text() const
{
    return u"无法使用日记数据文件“%1”：%2"_s.arg(QDir::toNativeSeparators(file), cause);
}
