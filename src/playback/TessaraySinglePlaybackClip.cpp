/*
 * Opens one media file or recording folder as a clip and ties it to its row in the clip database.
 * Both open and openFromTakes go through openMedia, which settles the reader, looks for the IRIG
 * database and then sets the media values; only open goes on to look up or create the row. The
 * reader and the IRIG path are handed to the reader thread, so the media must be open before that
 * thread is created, and the thread must stop before the media is closed.
 */
#include "playback/TessaraySinglePlaybackClip.h"

#include "base/TessarayDbg.h"
#include "library/FrameToIrigDB.h"
#include "library/TakeOfFile.h"
#include "library/TessarayDriveDB.h"
#include "playback/ClipThumbnail.h"
#include "playback/TessarayReaderThread.h"
#include "utils/DriveMap.h"
#include "utils/FrameRate.h"
#include "utils/PathHelpers.h"

TessaraySinglePlaybackClip::TessaraySinglePlaybackClip(TessarayDriveDB* driveDb, std::string path)
    : TessarayPlaybackClip(std::move(path)), m_driveDb(driveDb)
{
}

TessaraySinglePlaybackClip::~TessaraySinglePlaybackClip()
{
    deactivate();
    unload();
}

void TessaraySinglePlaybackClip::unload()
{
    // A clip that was never opened, such as an offline placeholder, has no reader to close.
    if (m_mediaReader.reader) {
        m_mediaReader.reader->close();
        m_mediaReader = {};
    }
    m_irigDbPath.clear();
    TSY_LOG("PlaybackClip[%s]: Clip has been unloaded", getName().c_str());
}

bool TessaraySinglePlaybackClip::openMedia(int32_t formatCode, const TYDbTakeInfo* take,
                                           std::shared_ptr<TessarayMediaFileReader> reader)
{
    if (reader)
        m_mediaReader = {std::move(reader), formatCode};
    else
        m_mediaReader = MediaReaderFactory::instance().findAppropriateReader(nativePath(getName()), formatCode);
    findIrigDatabase();
    return setMediaInfoFromSource(take);
}

void TessaraySinglePlaybackClip::findIrigDatabase()
{
    std::string path = getName();
    trimString(path);
    // A recording folder's database lies beside the folder, not in it.
    normalizePath(path, {false, true});
    replaceFileExtension(path, "db");
    path = nativePath(path);
    // Opened here only to learn that it is there: each reader thread opens its own connection.
    const auto irigDb = FrameToIrigDB::create();
    // Cleared first, so that a failed search leaves an empty path, which tells the reader thread
    // to use no IRIG database.
    m_irigDbPath.clear();
    if (irigDb->open(path, FrameToIrigDB::kRead)) {
        TSY_LOG("PlaybackClip[%s]: opened frame to IRIG database %s", getName().c_str(), path.c_str());
        m_irigDbPath = path;
    }
}

bool TessaraySinglePlaybackClip::setMediaInfoFromSource(const TYDbTakeInfo* take)
{
    const auto& reader = m_mediaReader.reader;
    // This is where a file that no reader accepts makes openMedia fail.
    if (!reader)
        return false;
    if (take) {
        // The take stores its start as a frame count, which becomes a timecode only with a time
        // base. The base depends on the frame rate and on whether the resolution is interlaced.
        const int32_t base = ::getTimecodeBase(take->fps, frameGeometryOf(take->resolution).interlaced);
        TessarayTimecode start(uint32_t(take->startTimecodeFrames), take->dropframe != 0, base);
        setMediaInfo(int32_t(take->videoChannels), int32_t(take->audioChannels), uint32_t(take->durationFrames),
                     take->resolution, take->fps, take->pixelFormat, take->codec, take->quality, take->wrapper, start);
    } else {
        int32_t codec = -1;
        int32_t quality = -1;
        reader->getCodecInfo(codec, quality);
        bool dropFrame = false;
        TessarayTimecode start(0, 0, 0, 0, false, 30);
        reader->getStartTimecode(dropFrame, start);
        setMediaInfo(reader->getNumVideoChannels(), reader->getNumAudioChannels(), reader->getNumFrames(),
                     reader->getResolution(), reader->getFrameRate(), reader->getPixelFormat(), codec, quality,
                     reader->getWrappingFormat(), start);
    }
    // Needs the frame rate, which both branches have just set.
    setFramePeriodFromRate();
    return true;
}

bool TessaraySinglePlaybackClip::open(int32_t formatCode, const TYDbTakeInfo* take,
                                      std::shared_ptr<TessarayMediaFileReader> reader)
{
    if (!openMedia(formatCode, take, std::move(reader)))
        return false;
    resetPlayState();
    if (m_driveDb && m_driveDb->findTakeByFile(getName(), m_takeInfo, false))
        return true;
    // The qualified call is needed: this class's own getTakeInfo would only copy m_takeInfo onto
    // itself.
    TessarayPlaybackClip::getTakeInfo(m_takeInfo);
    if (m_driveDb)
        registerInDatabase();
    return true;
}

void TessaraySinglePlaybackClip::registerInDatabase()
{
    TSY_LOG("PlaybackClip[%s]: Clip not in DB, adding...", getName().c_str());
    m_takeInfo.proj_id = 0;
    if (!saveTakeOfFile(*m_driveDb, getName(), m_takeInfo, true)) {
        TSY_LOG("PlaybackClip[%s]: add to DB failed", getName().c_str());
        return;
    }
    // The thumbnail is filed under the id of the row, so this point is reached only after a
    // successful save.
    m_driveDb->setThumbnail({m_takeInfo.id, getThumbnail()});
}

// A clip of 250 frames whose row says 300 gives 300 and true. Without a row or a database the
// duration is 0, and the result is true unless the clip itself has no frames.
bool TessaraySinglePlaybackClip::hasDurationChanged(uint32_t& duration)
{
    TYDbTakeInfo row;
    if (m_driveDb && m_driveDb->findTakeByFile(getName(), row, false)) {
        duration = uint32_t(row.durationFrames);
    } else {
        TSY_LOG("PlaybackClip[%s]: clipnot found in DB, setting duration to 0!", getName().c_str());
        duration = 0;
    }
    return getFrameCount() != duration;
}

QImage TessaraySinglePlaybackClip::getThumbnail() { return makeThumbnailFromReader(m_mediaReader.reader); }

// Takes after the first are ignored. The given record is kept as it is, and the database is
// neither searched nor written here.
bool TessaraySinglePlaybackClip::openFromTakes(const std::vector<TYDbTakeInfo>& takes)
{
    if (takes.empty())
        return false;
    m_takeInfo = takes.front();
    if (!openMedia(m_takeInfo.wrapper, nullptr, nullptr))
        return false;
    resetPlayState();
    return true;
}

bool TessaraySinglePlaybackClip::primeAtCurrentFrame()
{
    initSchedPlayQueue(getCurrentFrame());
    return true;
}

// Going through openFromTakes gives the copy the same take record without registering the file
// again.
std::shared_ptr<TessarayPlaybackClip> TessaraySinglePlaybackClip::clone()
{
    auto copy = std::make_shared<TessaraySinglePlaybackClip>(m_driveDb, getName());
    copy->openFromTakes({m_takeInfo});
    return copy;
}

void TessaraySinglePlaybackClip::createReaderThread()
{
    // The thread reads through the clip's own reader, not through a second one.
    m_readerThread = ownThread(new TessarayClipReaderThread(this, m_mediaReader.reader, m_irigDbPath));
}

void TessaraySinglePlaybackClip::addToPlaylistContent(PlaylistContent& content)
{
    PlaylistClipEntry entry;
    // Single clips and sequences are saved in separate lists, and the position is what keeps their
    // common order.
    entry.position = int64_t(getClipIndex());
    entry.in = int32_t(getClipInPoint()); // an unset point reads as -1
    entry.out = int32_t(getClipOutPoint());
    entry.take = m_takeInfo;
    entry.fileName = getName();
    content.clipEntries.push_back(std::move(entry));
}
