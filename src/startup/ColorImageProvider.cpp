/*
 * Turns the text id into a take number, has the clip database fill a record for it and returns
 * that record's image.
 */
#include "startup/ColorImageProvider.h"

#include "library/TessarayDriveDB.h"

ColorImageProvider::ColorImageProvider(TessarayDriveDB* driveDb)
    : QQuickImageProvider(QQuickImageProvider::Image), m_driveDb(driveDb)
{
}

QImage ColorImageProvider::requestImage(const QString& id, QSize*, const QSize&)
{
    bool isNumber = false;
    TYDbThumbnailInfo info;
    info.take_id = id.toLongLong(&isNumber, 10);
    if (!isNumber)
        info.take_id = 0;
    // The record goes in with the take id set and is read back for its image.
    m_driveDb->getThumbnail(info);
    return info.image;
}
