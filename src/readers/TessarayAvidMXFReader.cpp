/*
 * Wraps AvidMxfReader, which hands out decoded pictures and sound in page-pool blocks, as a media
 * file reader. open() copies the clip's description into m_facts, and readFrame() passes each
 * block on in a buffer object or frees it. m_facts.isOpen decides whether close() does anything,
 * so the order in which open() sets it matters.
 */
#include "readers/TessarayAvidMXFReader.h"

#include "base/TessarayDbg.h"
#include "buffers/PagePool.h"
#include "utils/FrameGeometry.h"

#include <exception>

void TessarayAvidMXFReader::reset()
{
    // The start timecode stays as the last clip gave it.
    const TessarayTimecode start = m_facts.startTimecode;
    // Clears all other facts, including isOpen, so a second close() returns at once.
    m_facts = {};
    m_facts.startTimecode = start;
    m_numFrames = 0;
    m_compressionId = 0;
}

bool TessarayAvidMXFReader::open(const std::string& path)
{
    close();
    m_reader = std::make_unique<AvidMxfReader>(path);
    MxfClipInfo clip;
    int32_t result = 0;
    bool crashed = false;
    // An exception from the toolkit is turned into the same refusal as a negative result and does
    // not reach the caller.
    try {
        result = m_reader->OpenFiles(&clip);
    } catch (const std::exception& error) {
        TSY_LOG("AvidMXFReader: crash on open files: %s\n", error.what());
        crashed = true;
    }
    if (crashed || result < 0) {
        TSY_LOG("AvidMXFReader: Error opening MXF files for %s\n", path.c_str());
        // isOpen is still false here, so close() would return without doing anything; the reader
        // is dropped directly.
        m_reader.reset();
        return false;
    }
    // Set before the remaining checks, so that the close() after an unknown resolution really
    // closes the files.
    m_facts.isOpen = true;
    m_facts.audioChannels = clip.audioTrackCount;
    m_facts.codec = clip.codec;
    m_facts.dropFrame = clip.dropFrame;
    m_facts.interlaced = clip.interlaced;
    m_compressionId = clip.compressionId;
    // A negative duration has to become 0: cast directly, -1 would turn into 4294967295 frames and
    // the range check in readFrame() would let every real index through.
    m_numFrames = uint32_t(clip.duration > 0 ? clip.duration : 0);
    m_facts.pixelFormat = clip.pictureFourCC == 0x76323130 ? TsyPixelFormat::YUV10 : TsyPixelFormat::YUV8;
    m_facts.frameRate = clip.frameRate;
    if (const TessarayTimecode* start = m_reader->GetStartTimecode())
        m_facts.startTimecode = *start;
    m_facts.resolution = getResolutionCode(clip.width, clip.height, clip.interlaced);
    if (m_facts.resolution == -1) {
        close();
        return false;
    }
    return true;
}

void TessarayAvidMXFReader::close()
{
    if (!m_facts.isOpen)
        return;
    m_reader->CloseFiles();
    m_reader.reset();
    reset();
}

bool TessarayAvidMXFReader::readFrame(uint32_t frameIndex, TessarayFrameBuffer** video,
                                      TessarayAudioFrameBuffer** audio, TessarayTimecode* timecode, bool, bool)
{
    if (!m_reader || !m_facts.isOpen || frameIndex >= m_numFrames)
        return false;
    void* picture = nullptr;
    void* sound = nullptr;
    int pictureSize = 0, soundSize = 0;
    const int32_t result = m_reader->GetMediaBuf(int(frameIndex), &picture, &pictureSize, &sound, &soundSize, nullptr);
    // Written before the result is tested, so the caller gets the frame's timecode even when the
    // media cannot be read.
    if (timecode)
        *timecode = frameTimecode(m_facts.startTimecode, frameIndex);
    if (result < 0)
        return false;
    // Each block has one owner: the new buffer object, or this method, which frees it when the
    // caller wants no picture. The sound below is treated alike.
    if (video)
        *video = new TessarayFrameBuffer(picture, uint64_t(pictureSize), nullptr, false, nullptr);
    else
        pagePoolFree(picture);
    // The samples are 2 bytes each and interleaved by channel count: 7680 bytes for 2 channels
    // give 7680 / 4 = 1920 samples. The test for channels also prevents a division by zero.
    const uint32_t samples = m_facts.audioChannels > 0 ? uint32_t(soundSize) / (uint32_t(m_facts.audioChannels) * 2) : 0;
    if (audio && sound && samples > 0)
        *audio = new TessarayAudioFrameBuffer(sound, uint32_t(m_facts.audioChannels), samples, 2, nullptr, 0, false,
                                              nullptr);
    else if (sound)
        pagePoolFree(sound);
    return true;
}

bool TessarayAvidMXFReader::getCodecInfo(int32_t& codec, int32_t& quality)
{
    TessarayMediaFileReader::getCodecInfo(codec, quality);
    return quality != -1;
}

bool TessarayAvidMXFReader::getVideoFormat(TessarayResolution_t& resolution, TessarayFramerate_t& frameRate,
                                           TessarayPixelFormat_t& pixelFormat, bool& interlaced)
{
    return m_facts.isOpen && TessarayMediaFileReader::getVideoFormat(resolution, frameRate, pixelFormat, interlaced);
}

bool TessarayAvidMXFReader::getStartTimecode(bool& dropFrame, TessarayTimecode& timecode)
{
    TessarayMediaFileReader::getStartTimecode(dropFrame, timecode);
    return true;
}
