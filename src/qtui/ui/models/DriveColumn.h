#pragma once
// What the disk column of both folder browsers shows of a drive beside its texts (the free-space
// text is the drive choice's, settings/HardwareModel.h): the picture of its bay, which the owner
// supplies (it depends on the chassis), and the five roles the column names.

#include "utils/DrivePosition.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>

// The drive-bay picture of a position, as an image URL.
using DriveBayImage = std::function<QString(DrivePosition)>;

// The five roles of the disk column, in the order the column names them: icon, disabled,
// label, diskPath and space.
const QHash<int, QByteArray>& driveColumnRoleNames();
