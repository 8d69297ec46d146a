#include "playback/TessaraySinglePlaybackClip.h"

#include "base/TessarayDbg.h"
#include "playback/TessarayReaderThread.h"
#include "utils/FrameRate.h"


TessaraySinglePlaybackClip::TessaraySinglePlaybackClip(std::string path) : TessarayPlaybackClip(std::move(path)) {}

TessaraySinglePlaybackClip::~TessaraySinglePlaybackClip()
{
    deactivate();
    unload();
}

void TessaraySinglePlaybackClip::unload()
{
    if (m_mediaReader.reader) {
        m_mediaReader.reader->close();
        m_mediaReader = {};
    }
    TSY_LOG("PlaybackClip[%s]: Clip has been unloaded", getName().c_str());
}

bool TessaraySinglePlaybackClip::openMedia(int32_t formatCode, const TYDbTakeInfo* take,
                                           std::shared_ptr<TessarayMediaFileReader> reader)
{
    if (reader)
        m_mediaReader = {std::move(reader), formatCode};
    else
        m_mediaReader = MediaReaderFactory::instance().findAppropriateReader(getName(), formatCode);
    return setMediaInfoFromSource(take);
}

bool TessaraySinglePlaybackClip::setMediaInfoFromSource(const TYDbTakeInfo* take)
{
    const auto& reader = m_mediaReader.reader;
    if (!reader)
        return false;
    if (take) {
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
    setFramePeriodFromRate();
    return true;
}

bool TessaraySinglePlaybackClip::open(int32_t formatCode, const TYDbTakeInfo* take,
                                      std::shared_ptr<TessarayMediaFileReader> reader)
{
    if (!openMedia(formatCode, take, std::move(reader)))
        return false;
    resetPlayState();
    if (take)
        m_takeInfo = *take;
    else
        TessarayPlaybackClip::getTakeInfo(m_takeInfo);
    return true;
}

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

std::shared_ptr<TessarayPlaybackClip> TessaraySinglePlaybackClip::clone()
{
    auto copy = std::make_shared<TessaraySinglePlaybackClip>(getName());
    copy->openFromTakes({m_takeInfo});
    return copy;
}

void TessaraySinglePlaybackClip::createReaderThread()
{
    m_readerThread = ownThread(new TessarayClipReaderThread(this, m_mediaReader.reader));
}

void TessaraySinglePlaybackClip::addToPlaylistContent(PlaylistContent& content)
{
    PlaylistClipEntry entry;
    entry.position = int64_t(getClipIndex());
    entry.in = int32_t(getClipInPoint()); // an unset point reads as -1
    entry.out = int32_t(getClipOutPoint());
    entry.take = m_takeInfo;
    entry.fileName = getName();
    content.clipEntries.push_back(std::move(entry));
}
