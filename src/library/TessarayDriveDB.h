#pragma once
// The clip database as the rest of the system reads and writes it: the accessors of the takes,
// their thumbnails and their named values, over the connection of TessarayDatabase. Every
// accessor returns false (or 0) when its statement fails; the failure itself is logged by the
// connection.

#include "library/TessarayDatabase.h"
#include "utils/TYDbTakeInfo.h"
#include "utils/TYDbThumbnailInfo.h"
#include "utils/TYInt64.h"

#include <QVariant>

#include <map>
#include <memory>
#include <string>
#include <vector>

// The clip database's file name, relative to the working folder.
inline constexpr const char* kClipDatabaseFile = "tessaray.db";

class TessarayDriveDB : public TessarayDatabase {
public:
    // Opens the file at `path` (the program passes kClipDatabaseFile) and, with
    // `createOrUpgrade`, brings its tables up to date.
    bool open(const std::string& path, const std::string& connectionName = {}, bool createOrUpgrade = true);

    // Takes.
    bool getTake(TYInt64 takeId, TYDbTakeInfo& take);
    // The take of that file name in that folder (names compared exactly); with `withMeta`, also
    // its named values.
    bool findTake(TYInt64 pathId, const std::string& name, TYDbTakeInfo& take, bool withMeta);
    // Updates the take of the record's id, or else of its folder and name, or adds a row; the
    // record's id becomes the row's. With `withMeta`, also writes the record's named values in
    // one transaction.
    bool saveTake(TYDbTakeInfo& take, bool withMeta);
    bool getTakes(std::vector<TYDbTakeInfo>& takes, TYInt64 pathId); // appends
    bool getTakeIds(std::vector<TYInt64>& ids, TYInt64 pathId); // appends
    // "E:\Project\A001.mov"; false when the take, its folder or its drive is missing.
    bool getTakeFullName(TYInt64 takeId, std::string& fullName);
    bool deleteTake(TYInt64 takeId);

    // Thumbnails, one PNG picture per take. getThumbnail is false when the take has none and
    // leaves the image as it was when the stored bytes are no picture.
    bool getThumbnail(TYDbThumbnailInfo& info);
    bool setThumbnail(const TYDbThumbnailInfo& info);
    bool deleteThumbnail(TYInt64 takeId);

    // Named values of a take, one row per name.
    bool setMeta(TYInt64 takeId, const std::string& name, const QVariant& value);
    bool getMeta(TYInt64 takeId, std::map<std::string, QVariant>& meta);
};

// A connection that is not open yet.
std::unique_ptr<TessarayDriveDB> createDriveDB();
