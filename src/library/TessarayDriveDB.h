#pragma once
// The clip database in the form the start-up and the interface need so far: the connection to
// "tessaray.db" and the thumbnail of a take. The tables of takes, drives and projects come with
// the rest of the media library; until they do, every thumbnail stays empty.
//
// One object is one connection, used only by the thread that opened it: a thread that needs the
// database opens its own.

#include "utils/TYDbThumbnailInfo.h"

#include <memory>
#include <string>

// The clip database's file name, relative to the working folder.
inline constexpr const char* kClipDatabaseFile = "tessaray.db";

class TessarayDriveDB {
public:
    virtual ~TessarayDriveDB() = default;
    TessarayDriveDB(const TessarayDriveDB&) = delete;
    TessarayDriveDB& operator=(const TessarayDriveDB&) = delete;

    // Opens (creating it when missing) the database file at `path`; false, with the reason
    // logged, when the file cannot be opened or is not a database.
    virtual bool open(const std::string& path) = 0;
    // Closes the connection; nothing happens when it is not open.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Fills `info.image` with the thumbnail of the take `info.take_id`; the image stays null
    // when the take has none.
    virtual void getThumbnail(TYDbThumbnailInfo& info) = 0;

protected:
    TessarayDriveDB() = default;
};

// A connection that is not open yet.
std::unique_ptr<TessarayDriveDB> createDriveDB();
