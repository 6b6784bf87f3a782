#include "Tools.h"

#include "OkiroEnums.h"

#include <QMetaEnum>

QString Tools::enumKeyName(const QString &enumName, uint8_t value)
{
    const QMetaObject &meta = oKiroEnums::staticMetaObject;
    const int index = meta.indexOfEnumerator(enumName.toLatin1().constData());
    if (index < 0)
        return {};
    const char *key = meta.enumerator(index).valueToKey(int(value));
    return key ? QString::fromLatin1(key) : QString();
}
