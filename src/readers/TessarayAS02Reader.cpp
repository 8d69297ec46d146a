/*
 * Opens an AS-02 bundle by checking its version file and then handing all media work to an OP1a
 * folder reader on the essence folder. open() reads the version file's header partition, lets that
 * file go, and opens the folder next to it. From then on, frames, buffer releases and format
 * questions go straight to m_inner, so this class keeps no clip state of its own.
 */
#include "readers/TessarayAS02Reader.h"

#include "mxf/MxfOpLabels.h"
#include "mxf/Partition.h"
#include "readers/TessarayOP1AFolderReader.h"
#include "utils/PathHelpers.h"

// The folder reader exists from construction on, because the forwarding methods use m_inner
// without a null check, even before open().
TessarayAS02Reader::TessarayAS02Reader() : m_inner(std::make_shared<TessarayOP1AFolderReader>(true)) {}

TessarayAS02Reader::~TessarayAS02Reader()
{
    close();
}

bool TessarayAS02Reader::isVersionFile(mxf::MxfFile& file)
{
    // The pattern is looked at only once the header partition was read, so a file without a
    // readable header answers false, as an OP1a file does.
    mxf::Partition header;
    return mxf::readHeaderPartition(file, &header) && mxf::isOp1b(header.operationalPattern);
}

bool TessarayAS02Reader::open(const std::string& path)
{
    // A fresh folder reader drops whatever the last clip left behind. If the version file is then
    // refused, the getters answer as an unopened folder reader does.
    m_inner = std::make_shared<TessarayOP1AFolderReader>(true);
    {
        // The version file is closed again before the essence is opened.
        const std::unique_ptr<mxf::MxfFile> version = mxf::MxfFile::openRead(path);
        if (!version || !isVersionFile(*version))
            return false;
    }
    // trimString() changes its argument in place, hence the copy. "media" is appended without a
    // separator, so getDirectory() has to keep the trailing one: "/a/b.mxf" must lead to
    // "/a/media".
    std::string trimmed = path;
    trimString(trimmed);
    return m_inner->open(getDirectory(trimmed) + "media");
}

void TessarayAS02Reader::close()
{
    m_inner->close();
}

bool TessarayAS02Reader::readFrame(uint32_t frameIndex, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                                   TessarayTimecode* timecode, bool reverse, bool)
{
    return m_inner->readFrame(frameIndex, video, audio, timecode, reverse, false);
}

// Buffers handed out by readFrame() come from the folder reader, so they go back through it.
bool TessarayAS02Reader::releaseVideoFrame(TessarayFrameBuffer* buffer) { return m_inner->releaseVideoFrame(buffer); }
bool TessarayAS02Reader::releaseAudioFrame(TessarayAudioFrameBuffer* buffer) { return m_inner->releaseAudioFrame(buffer); }
uint32_t TessarayAS02Reader::mapFrameIndex(uint32_t index) { return m_inner->mapFrameIndex(index); }
uint32_t TessarayAS02Reader::getNumFrames() { return m_inner->getNumFrames(); }
int32_t TessarayAS02Reader::getNumAudioChannels() { return m_inner->getNumAudioChannels(); }
int32_t TessarayAS02Reader::getNumVideoChannels() { return m_inner->getNumVideoChannels(); }
TessarayCodec TessarayAS02Reader::getCodec() { return m_inner->getCodec(); }
TessarayResolution_t TessarayAS02Reader::getResolution() { return m_inner->getResolution(); }
TessarayFramerate_t TessarayAS02Reader::getFrameRate() { return m_inner->getFrameRate(); }
TessarayPixelFormat_t TessarayAS02Reader::getPixelFormat() { return m_inner->getPixelFormat(); }
bool TessarayAS02Reader::isInterlaced() { return m_inner->isInterlaced(); }
bool TessarayAS02Reader::getCodecInfo(int32_t& codec, int32_t& quality) { return m_inner->getCodecInfo(codec, quality); }
bool TessarayAS02Reader::getVideoFormat(TessarayResolution_t& resolution, TessarayFramerate_t& frameRate,
                                        TessarayPixelFormat_t& pixelFormat, bool& interlaced)
{
    return m_inner->getVideoFormat(resolution, frameRate, pixelFormat, interlaced);
}
bool TessarayAS02Reader::getStartTimecode(bool& dropFrame, TessarayTimecode& timecode)
{
    return m_inner->getStartTimecode(dropFrame, timecode);
}
bool TessarayAS02Reader::isDropFrame() { return m_inner->isDropFrame(); }
bool TessarayAS02Reader::isAudioBigEndian() { return m_inner->isAudioBigEndian(); }
int32_t TessarayAS02Reader::getAudioBytesPerSample() { return m_inner->getAudioBytesPerSample(); }
