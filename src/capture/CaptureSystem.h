#pragma once
// What the record road takes from the system object: the process-wide thread pool, the flush
// of a drive after a recording, and the clip database in which every finished file becomes a
// take. Until the system object installs itself, a stand-in serves: a thread pool of its own,
// a flush of the file system that holds a file, and no clip database.

#include "base/TessarayResult.h"
#include "utils/TYDbTakeInfo.h"

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

class TSYThreadPool;

// The clip database as the write manager uses it. Calls come from several threads; the write
// manager makes them one at a time.
class TessarayTakeDatabase {
public:
    virtual ~TessarayTakeDatabase() = default;
    // The stored form ("E:\clips\take.mov") of the native path of a file being recorded: the
    // drive whose folder holds it and the rest; a path no drive holds keeps its text.
    virtual std::string storedPath(const std::string& path) = 0;
    // The id of the drive with that letter (0: the path has none); not positive when unknown.
    virtual int64_t getDriveId(char driveLetter) = 0;
    // The id of the folder record; not positive on failure.
    virtual int64_t addPath(const std::string& path, int64_t driveId) = 0;
    // Inserts the take, or updates it when its id exists; sets the id.
    virtual bool saveTake(TYDbTakeInfo& take) = 0;
    virtual bool setThumbnail(int64_t takeId, const QImage& image) = 0;
    // The stored files of the takes whose rows the database refused and which are still kept
    // (none: every row is written), kept with the database so that its next start adds them.
    virtual void listTakesWithoutRow(const std::vector<std::string>& files) = 0;
};

class TessarayCaptureSystem {
public:
    virtual ~TessarayCaptureSystem() = default;
    virtual TSYThreadPool& threadPool() = 0;
    // Pushes what the system still holds of the drive's data to the drive that holds `path`.
    virtual TessarayResult flushDrive(const std::string& path) = 0;
    // Null when there is no clip database.
    virtual TessarayTakeDatabase* takeDatabase() = 0;
};

// Pushes what the system still holds for the file system that holds `path` to its disk: the
// flush of a file that lies on no drive.
TessarayResult flushFileSystemOf(const std::string& path);

// The installed system, or the stand-in.
TessarayCaptureSystem& captureSystem();
// Installs `system` (not owned; it must outlive every recording); null restores the stand-in.
// The take rows the database of the system going refused get a last try in it (TakeRows.h).
void setCaptureSystem(TessarayCaptureSystem* system);
