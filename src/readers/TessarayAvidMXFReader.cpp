#include "readers/TessarayAvidMXFReader.h"

#include "base/TessarayDbg.h"
#include "buffers/PagePool.h"
#include "utils/FrameGeometry.h"

#include <exception>

void TessarayAvidMXFReader::reset()
{
    m_isOpen = false;
    m_numFrames = 0;
    m_compressionId = 0;
    m_codec = -1;
    m_quality = -1;
    m_frameRate = -1;
    m_resolution = -1;
    m_pixelFormat = -1;
    m_interlaced = false;
    m_dropFrame = false;
    m_audioChannels = 0;
    m_videoChannels = 0;
}

bool TessarayAvidMXFReader::open(const std::string& path)
{
    close();
    m_reader = std::make_unique<AvidMxfReader>(path);
    MxfClipInfo clip;
    int32_t result = 0;
    bool crashed = false;
    try {
        result = m_reader->OpenFiles(&clip);
    } catch (const std::exception& error) {
        TSY_LOG("AvidMXFReader: crash on open files: %s\n", error.what());
        crashed = true;
    }
    if (crashed || result < 0) {
        TSY_LOG("AvidMXFReader: Error opening MXF files for %s\n", path.c_str());
        m_reader.reset();
        return false;
    }
    m_isOpen = true;
    m_videoChannels = 1;
    m_audioChannels = clip.audioTrackCount;
    m_codec = clip.codec;
    m_dropFrame = clip.dropFrame;
    m_interlaced = clip.interlaced;
    m_compressionId = clip.compressionId;
    m_numFrames = uint32_t(clip.duration > 0 ? clip.duration : 0);
    m_pixelFormat = clip.pictureFourCC == 0x76323130 ? TsyPixelFormat::YUV10 : TsyPixelFormat::YUV8;
    m_frameRate = clip.frameRate;
    if (const TessarayTimecode* start = m_reader->GetStartTimecode())
        m_startTimecode = *start;
    m_resolution = getResolutionCode(clip.width, clip.height, clip.interlaced);
    if (m_resolution == -1) {
        close();
        return false;
    }
    return true;
}

void TessarayAvidMXFReader::close()
{
    if (!m_isOpen)
        return;
    m_reader->CloseFiles();
    m_reader.reset();
    reset();
}

bool TessarayAvidMXFReader::readFrame(uint32_t frameIndex, TessarayFrameBuffer** video,
                                      TessarayAudioFrameBuffer** audio, TessarayTimecode* timecode, bool, bool)
{
    if (!m_reader || !m_isOpen || frameIndex >= m_numFrames)
        return false;
    void* picture = nullptr;
    void* sound = nullptr;
    int pictureSize = 0, soundSize = 0;
    const int32_t result = m_reader->GetMediaBuf(int(frameIndex), &picture, &pictureSize, &sound, &soundSize, nullptr);
    if (timecode)
        *timecode = frameTimecode(m_startTimecode, frameIndex);
    if (result < 0)
        return false;
    if (video)
        *video = new TessarayFrameBuffer(picture, uint64_t(pictureSize), nullptr, false, nullptr);
    else
        pagePoolFree(picture);
    const uint32_t samples = m_audioChannels > 0 ? uint32_t(soundSize) / (uint32_t(m_audioChannels) * 2) : 0;
    if (audio && sound && samples > 0)
        *audio = new TessarayAudioFrameBuffer(sound, uint32_t(m_audioChannels), samples, 2, nullptr, 0, false, nullptr);
    else if (sound)
        pagePoolFree(sound);
    return true;
}

bool TessarayAvidMXFReader::getCodecInfo(int32_t& codec, int32_t& quality)
{
    codec = m_codec;
    quality = m_quality;
    return quality != -1;
}

bool TessarayAvidMXFReader::getVideoFormat(TessarayResolution_t& resolution, TessarayFramerate_t& frameRate,
                                           TessarayPixelFormat_t& pixelFormat, bool& interlaced)
{
    if (!m_isOpen)
        return false;
    resolution = m_resolution;
    frameRate = m_frameRate;
    pixelFormat = m_pixelFormat;
    interlaced = m_interlaced;
    return true;
}

bool TessarayAvidMXFReader::getStartTimecode(bool& dropFrame, TessarayTimecode& timecode)
{
    timecode = m_startTimecode;
    dropFrame = m_dropFrame;
    return true;
}
