/*
 * Keeps the one role table that DiskModel and DriveModel both return, built at the first call, so
 * that one QML delegate can serve either model.
 */
#include "qtui/ui/models/DriveColumn.h"

#include "qtui/ui/models/ListRoles.h"

const QHash<int, QByteArray>& driveColumnRoleNames()
{
    static const QHash<int, QByteArray> names{{ListRole::Icon, "icon"},
                                              {ListRole::Disabled, "disabled"},
                                              {ListRole::Label, "label"},
                                              {ListRole::DiskPath, "diskPath"},
                                              {ListRole::Space, "space"}};
    return names;
}
