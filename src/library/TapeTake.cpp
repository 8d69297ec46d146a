/*
 * Turns a finished tape into a saved take. The wrapping in the prepared record picks the reader,
 * the reader's answers overwrite the record's media columns, and the row is saved before the
 * thumbnail, which is stored under the take's id. The reader is closed before anything is saved.
 */
#include "library/TapeTake.h"

#include "base/TessarayDbg.h"
#include "library/TakeOfFile.h"
#include "readers/MediaReaderFactory.h"
#include "utils/DriveMap.h"
#include "utils/PathHelpers.h"
#include "utils/TessarayTimecode.h"

#include <QImage>

namespace {

void fillFromReader(TessarayMediaFileReader& reader, TYDbTakeInfo& take)
{
    // These starting values stand wherever the reader leaves an argument untouched.
    TessarayResolution_t resolution = -1;
    TessarayFramerate_t frameRate = -1;
    TessarayPixelFormat_t pixelFormat = -1;
    bool interlaced = false;
    reader.getVideoFormat(resolution, frameRate, pixelFormat, interlaced);
    take.resolution = resolution;
    take.fps = frameRate;
    take.pixelFormat = pixelFormat;
    take.interlaced = interlaced ? 1 : 0;
    reader.getCodecInfo(take.codec, take.quality);
    bool dropFrame = false;
    TessarayTimecode start(0, 0, 0, 0, false, 30);
    reader.getStartTimecode(dropFrame, start);
    take.dropframe = dropFrame ? 1 : 0;
    take.audioChannels = reader.getNumAudioChannels();
    const uint32_t frames = reader.getNumFrames();
    // Until here the record held the wrapping asked for, which picked the reader; from here it
    // holds the one the reader reports.
    take.wrapper = reader.getWrappingFormat();
    // An IRIG start counts as 0.
    take.startTimecodeFrames = start.toFrames();
    take.durationFrames = frames;
    // The end is the last frame itself, not the one after it: a start of 100 with 50 frames ends
    // at 149.
    take.endTimecodeFrames = take.startTimecodeFrames + take.durationFrames - 1;
}

} // namespace

bool registerTapeTake(TessarayDriveDB& db, const std::string& file, TYDbTakeInfo& take,
                      TessarayDriveDB::PathCreated created, QObject* context)
{
    std::string path = file;
    trimString(path);
    // Only the reader gets the native path; the name and the saved row use the stored form.
    const auto reader = MediaReaderFactory::instance().findAppropriateReader(nativePath(path), take.wrapper).reader;
    if (!reader) {
        TSY_LOG("TapeCreator: no reader of wrapping format %d opens %s", take.wrapper, path.c_str());
        return false;
    }
    fillFromReader(*reader, take);
    reader->close();
    take.name = getFileName(path);
    if (!saveTakeOfFile(db, path, take, false, created, context)) {
        TSY_LOG("TapeCreator: the take of %s was not saved", path.c_str());
        return false;
    }
    QImage black(kTapeThumbnailWidth, kTapeThumbnailHeight, QImage::Format_RGB32);
    black.fill(Qt::black);
    if (!db.setThumbnail({take.id, black}))
        TSY_LOG("TapeCreator: the thumbnail of %s was not saved", path.c_str());
    return true;
}
