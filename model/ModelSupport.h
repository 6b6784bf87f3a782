#pragma once

// Helpers shared by the settings model classes.
//
// Property writes compare first: writing the value already held does
// nothing. Texts compare by content, lists entry by entry, object lists by
// identity, and floats are unequal whenever either side is NaN (so writing
// NaN always notifies).

#include "BinaryFields.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cmath>

namespace model {

template<typename T>
inline bool differs(const T &held, const T &value)
{
    return !(held == value);
}

// Two empty lists are alike however they were emptied: Qt's own comparison
// would hand a null pointer to memcmp for one of them.
template<typename T>
inline bool differs(const QList<T> &held, const QList<T> &value)
{
    return held.size() != value.size() || (!held.isEmpty() && !(held == value));
}

inline bool differs(float held, float value)
{
    return std::isnan(held) || std::isnan(value) || held != value;
}

inline bool differs(double held, double value)
{
    return std::isnan(held) || std::isnan(value) || held != value;
}

// Stores `value` in `member` when it differs; true when it did, so that the
// caller emits its notify signal:  if (model::assign(m_x, x)) emit dataChanged();
template<typename T, typename U>
inline bool assign(T &member, const U &value)
{
    const T converted = T(value);
    if (!differs(member, converted))
        return false;
    member = converted;
    return true;
}

// Stores a name that its record keeps in a text field of `fieldSize` bytes.
// A new name is cut as the field will keep it (bin::keptInCharField), so
// that the model, and every page that shows it, holds no more than the
// record stores. Writing the name held already changes nothing, a loaded one
// that fills its field without a NUL included.
inline bool assignName(QString &member, const QString &value, int fieldSize)
{
    if (member == value)
        return false;
    return assign(member, bin::keptInCharField(value, fieldSize));
}

// The same for a list of such names, entry by entry: an entry that is not
// new keeps what it held.
inline bool assignNames(QStringList &member, QStringList value, int fieldSize)
{
    for (int i = 0; i < value.size(); ++i) {
        if (i >= member.size() || member.at(i) != value.at(i))
            value[i] = bin::keptInCharField(value.at(i), fieldSize);
    }
    return assign(member, value);
}

// True when `list` holds exactly `count` objects and none is null: list
// properties of objects keep their length, and loaders and writers walk them.
template<typename T>
inline bool isFullList(const QList<T *> &list, int count)
{
    if (list.size() != count)
        return false;
    for (T *item : list)
        if (!item)
            return false;
    return true;
}

} // namespace model
