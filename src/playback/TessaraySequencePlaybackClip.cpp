/*
 * Plays a list of still images as one clip. The file names come with the constructor and the takes
 * with openFromTakes, which finds a reader for each image and sets the clip's format from the
 * takes; it has to run before the reader thread is created, as that thread is given the list of
 * readers. The thread shares those readers, so the destructor stops it before closing them. Names
 * and takes are kept so that clone can reopen the images and a save can write them out.
 */
#include "playback/TessaraySequencePlaybackClip.h"

#include "base/TessarayDbg.h"
#include "playback/TessarayReaderThread.h"
#include "readers/MediaReaderFactory.h"
#include "utils/DriveMap.h"
#include "utils/PathHelpers.h"


TessaraySequencePlaybackClip::TessaraySequencePlaybackClip(std::vector<std::string> fileNames)
    : TessarayPlaybackClip(std::string()), m_fileNames(std::move(fileNames))
{
}

TessaraySequencePlaybackClip::~TessaraySequencePlaybackClip()
{
    deactivate();
    for (const auto& reader : m_readers)
        reader->close();
    m_readers.clear();
    TSY_LOG("PlaybackClip[%s]: Clip sequence has been unloaded", getName().c_str());
}

bool TessaraySequencePlaybackClip::openFromTakes(const std::vector<TYDbTakeInfo>& takes)
{
    // File names are indexed by take below, so more takes than names would read past the list.
    // Fewer takes are accepted, and the extra names get no reader.
    if (takes.empty() || takes.size() > m_fileNames.size())
        return false;
    m_takes = takes;
    resetPlayState();
    uint32_t frameCount = 0;
    for (size_t i = 0; i < takes.size(); ++i) {
        const TYDbTakeInfo& take = takes[i];
        const ReaderMatch match =
            MediaReaderFactory::instance().findAppropriateReader(nativePath(m_fileNames[i]), take.wrapper);
        if (!match.reader)
            return false;
        m_readers.push_back(match.reader);
        setWrapper(match.formatCode);
        // The count adds up over the images, so three takes of 1 frame give 3. The format values
        // around it are overwritten each time, so those of the last take remain.
        frameCount += uint32_t(take.durationFrames);
        setFrameCount(frameCount);
        setAudioChannels(int32_t(take.audioChannels));
        setVideoChannels(int32_t(take.videoChannels));
        setDropFrame(take.dropframe != 0);
        setGeometry(frameGeometryOf(take.resolution));
        setFrameRate(take.fps);
        setPixelFormat(take.pixelFormat);
        setCodec(take.codec);
        setQuality(take.quality);
    }
    markHasTimecode();
    const int32_t base = getTimecodeBase();
    setStartTimecode(TessarayTimecode(0, 0, 0, 0, isDropFrame(), base));
    std::string first = m_fileNames.front();
    first.erase(0, first.find_first_not_of(" \t"));
    first.erase(first.find_last_not_of(" \t") + 1);
    setName(getDirectory(first, false, true));
    markStill();
    setFramePeriodFromRate();
    return true;
}

std::shared_ptr<TessarayPlaybackClip> TessaraySequencePlaybackClip::clone()
{
    auto copy = std::make_shared<TessaraySequencePlaybackClip>(m_fileNames);
    copy->openFromTakes(m_takes);
    return copy;
}

void TessaraySequencePlaybackClip::createReaderThread()
{
    m_readerThread = ownThread(new TessaraySequenceReaderThread(this, m_readers));
}

void TessaraySequencePlaybackClip::addToPlaylistContent(PlaylistContent& content)
{
    PlaylistSequenceEntry entry;
    // The clip index becomes the position by which loadFromFile merges sequences and single clips
    // back into one order.
    entry.position = int64_t(getClipIndex());
    entry.in = int32_t(getClipInPoint()); // an unset point reads as -1
    entry.out = int32_t(getClipOutPoint());
    entry.takes = m_takes;
    entry.fileNames = m_fileNames;
    entry.wrapper = getWrapper();
    content.sequenceEntries.push_back(std::move(entry));
}
