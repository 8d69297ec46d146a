#pragma once
// The rows of an audio routing list model that QML sees as stereo pairs: row r holds the items of
// channels 2r ("leftChannel") and 2r + 1 ("rightChannel") as object pointers.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QVariant>

#include <cstddef>
#include <vector>

namespace stereo_pairs {

enum Roles { LeftChannelRole = Qt::UserRole + 1, RightChannelRole = Qt::UserRole + 2 };

// The item of `role` in `row`; an invalid value outside the rows and for other roles.
template <typename Item>
QVariant data(const std::vector<Item*>& items, int row, int role)
{
    if (row < 0 || size_t(row) >= items.size() / 2)
        return {};
    switch (role) {
    case LeftChannelRole:
        return QVariant::fromValue<QObject*>(items[size_t(2 * row)]);
    case RightChannelRole:
        return QVariant::fromValue<QObject*>(items[size_t(2 * row + 1)]);
    default:
        return {};
    }
}

inline QHash<int, QByteArray> roleNames()
{
    static const QHash<int, QByteArray> names{{LeftChannelRole, "leftChannel"}, {RightChannelRole, "rightChannel"}};
    return names;
}

} // namespace stereo_pairs
