// What the media scanner puts into the clip database for one file or clip folder: the folder
// rows of its path and, unless only folders are scanned, its take with the helper's description
// and thumbnail.
#include "library/Assetprobe.h"

#include "base/TessarayDbg.h"
#include "library/FileScanResult.h"
#include "library/FileScannerPool.h"
#include "library/TessarayDriveDB.h"
#include "system/TessarayFileMgr.h"
#include "utils/DriveMap.h"
#include "utils/PathHelpers.h"
#include "utils/TYDbThumbnailInfo.h"

#include <QImage>

namespace {

void announcePath(const TYDbPathInfo& path, QObject* context)
{
    emit static_cast<Assetprobe*>(context)->pathAdded(path);
}

} // namespace

void Assetprobe::askHelper(const std::string& nativeFile, FileScanResult& result, QImage& image)
{
    // Only the record's found byte counts: a failed request leaves the record as it was preset.
    FileScannerPool::scanFile(nativeFile, result, image, foldersOnly, &currentWorker);
}

bool Assetprobe::scanFileInternal(const QString& item, TYDbTakeInfo& info)
{
    std::string path = item.toStdString();
    const std::string native = nativePath(path);
    bool isFolder = false;
    if (!TessarayFileMgr::pathExists(native, isFolder)) {
        TSY_LOG("%s: non-existent file %s", "Assetprobe::scanFileInternal", path.c_str());
        return false;
    }
    if (db->findTakeByFile(path, info, false))
        return true;

    FileScanResult result;
    QImage image;
    askHelper(native, result, image);
    // A recording whose file no reader opens yet, but whose journal lies beside it, is a take all
    // the same: it can be recovered.
    if (!result.found && !(getFileExtension(path) == "mov" && TessarayFileMgr::fileExists(native + "_journal"))) {
        TSY_LOG("Assetprobe: %s is left out: no reader opens it as a clip (a sound file alone, or a damaged file)",
                path.c_str());
        return false;
    }

    trimString(path);
    const TYInt64 driveId = path.size() >= 2 && path[1] == ':' ? db->getDriveId(path[0]) : 0;
    const TYInt64 pathId = db->addPath(path, driveId, announcePath, this);
    if (pathId <= 0)
        return false;
    if (foldersOnly)
        return true;

    fillTake(info, result, getFileName(path), pathId);
    if (!db->saveTake(info, false))
        return false;
    if (!image.isNull())
        db->setThumbnail(TYDbThumbnailInfo{info.id, image});
    return true;
}

void Assetprobe::fillTake(TYDbTakeInfo& info, const FileScanResult& result, const std::string& name, TYInt64 pathId)
{
    info = TYDbTakeInfo();
    info.name = name;
    info.path_id = pathId;
    info.inputSource = -1;
    info.audioSource = -1;
    info.timecodeType = -1;
    info.masterProxy = 1;
    info.primaryRedundant = 1;
    if (!result.found) {
        // The recording with its journal: nothing is known of it but its place.
        info.codec = info.quality = info.resolution = info.fps = info.wrapper = -1;
        return;
    }
    info.codec = result.codec;
    info.quality = result.quality;
    info.resolution = result.resolution;
    info.fps = result.fps;
    info.wrapper = result.wrapper;
    info.pixelFormat = result.pixelFormat;
    info.hasTimecode = result.hasTimecode;
    info.interlaced = result.interlaced ? 1 : 0;
    info.dropframe = result.dropframe ? 1 : 0;
    info.startTimecodeFrames = result.startTimecodeFrames;
    info.durationFrames = result.durationFrames;
    info.endTimecodeFrames = info.startTimecodeFrames + info.durationFrames - 1;
    info.audioChannels = result.audioChannels;
    info.videoChannels = result.videoChannels;
}
