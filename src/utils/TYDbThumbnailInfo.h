#pragma once
// One row of the clip database's thumbnails table: a take and its thumbnail image.

#include <QImage>
#include <cstdint>

struct TYDbThumbnailInfo {
    int64_t take_id = 0;
    QImage image; // null until filled
};
