/*
 * Plays a folder of DPX files, one file a frame, with optional sound from the same folder. open()
 * sorts the files and takes the clip's format from the first one alone; readFrame() then holds
 * every later file to that format. Pictures of 10 bits are converted to r210, while other accepted
 * ones go out as stored. Sound and timecode are worked out from the frame number and the clip's
 * rate, so frames can be read in any order.
 */
#include "readers/TessarayDPXReader.h"

#include "base/TessarayDbg.h"
#include "utils/AudioCadence.h"
#include "utils/FileHelpers.h"
#include "video/DpxFileReader.h"
#include "video/RgbBufferFunctions.h"

#include <algorithm>
#include <cstring>

namespace {

// A frame file's header announces its own image offset; one that is not a DPX file at all is
// refused rather than read as a picture.
bool hasDpxMagic(const uint8_t* header)
{
    // The two spellings are the same magic number written in the two byte orders. Both are
    // accepted here, and isBigEndianDpx() tells them apart later.
    return std::memcmp(header, "SDPX", 4) == 0 || std::memcmp(header, "XPDS", 4) == 0;
}

} // namespace

bool TessarayDPXReader::open(const std::string& folder)
{
    close();
    listFilesInDir(folder, "*.dpx", m_frames);
    // A frame's number is its place in this list. The order is by characters, so "f10.dpx" comes
    // before "f2.dpx" unless the numbers are padded with zeros.
    std::sort(m_frames.begin(), m_frames.end());
    DpxFileReader first;
    if (m_frames.empty() || !first.open(m_frames.front().c_str()) || !hasDpxMagic(first.header())) {
        close();
        return false;
    }
    std::string refusal;
    if (!readDpxClipFormat(first.header(), m_format, &refusal)) {
        // The message names the first file, so it must come before close() empties the list.
        TSY_LOG("TessarayDPXReader: %s is not read: %s\n", m_frames.front().c_str(), refusal.c_str());
        close();
        return false;
    }
    // The result is not looked at, because sound is optional: with no channels readAudio() returns
    // null and the pictures play alone.
    m_audio.open(folder);
    m_open = true;
    return true;
}

void TessarayDPXReader::close()
{
    m_frames.clear();
    m_audio.close();
    m_format = DpxClipFormat();
    m_open = false;
}

bool TessarayDPXReader::readFrame(uint32_t frameIndex, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                                  TessarayTimecode* timecode, bool, bool)
{
    // This also refuses reads on a closed reader, whose list is empty.
    if (!video || frameIndex >= m_frames.size())
        return false;
    TessarayFrameBuffer* picture = readPicture(m_frames[frameIndex], m_format);
    if (!picture)
        return false;
    *video = picture;
    if (audio)
        *audio = readAudio(frameIndex);
    // Counted on from the first file's timecode; the headers of later files are not asked for
    // theirs.
    if (timecode)
        *timecode = frameTimecode(m_format.startTimecode, frameIndex);
    return true;
}

TessarayFrameBuffer* TessarayDPXReader::readPicture(const std::string& path, const DpxClipFormat& format)
{
    DpxFileReader file;
    if (!file.open(path.c_str()) || !hasDpxMagic(file.header())) {
        TSY_LOG("TessarayDPXReader: %s is missing or holds no whole DPX header\n", path.c_str());
        return nullptr;
    }
    // Each file's magic gives its own byte order; 12-bit pictures are handed out as stored, so
    // only big-endian ones are.
    const bool bigEndian = isBigEndianDpx(file.header());
    // The conversions at the end handle RGB10 in either byte order, so a little-endian file is
    // refused only for the other pixel formats.
    if (format.pixelFormat != TsyPixelFormat::RGB10 && !bigEndian) {
        TSY_LOG("TessarayDPXReader: %s is little-endian, unlike the clip's 12-bit pictures\n", path.c_str());
        return nullptr;
    }
    TessarayFrameBuffer* picture = newVideoBuffer(format.pictureBytes);
    if (!picture)
        return nullptr;
    auto* data = static_cast<uint8_t*>(picture->data());
    uint32_t moved = 0;
    // Both tests are needed, since a read can report success and still have moved fewer bytes than
    // a whole picture takes.
    if (!file.readImage(data, format.pictureBytes, &moved) || moved < format.pictureBytes) {
        // A frame cut short has no whole picture to show.
        TSY_LOG("TessarayDPXReader: %s gives %u of the %u picture bytes\n", path.c_str(), moved,
                format.pictureBytes);
        giveBack(picture);
        return nullptr;
    }
    // Converted in place, with the same block as source and target. The file's own byte order
    // picks the function, so one RGB10 clip may mix both orders.
    if (format.pixelFormat == TsyPixelFormat::RGB10 && bigEndian)
        convertDpx10ToR210(data, data, format.pictureBytes);
    else if (format.pixelFormat == TsyPixelFormat::RGB10)
        convertRgb10LeToR210(data, data, format.pictureBytes);
    return picture;
}

TessarayAudioFrameBuffer* TessarayDPXReader::readAudio(uint32_t frameIndex)
{
    // At 25 frames a second each frame gets 48000 / 25 = 1920 samples. A count of 0 yields no
    // buffer, as a folder without sound does.
    const uint32_t count = getAudioSamplesForFrame(frameIndex, m_format.frameRate, m_format.interlaced);
    if (m_audio.channelCount() == 0 || count == 0)
        return nullptr;
    TessarayAudioFrameBuffer* buffer = newAudioBuffer(m_audio.channelCount(), count, m_audio.bytesPerSample());
    // A failed allocation returns null, and readFrame() still delivers the picture.
    if (buffer)
        m_audio.read(getAudioSamplesBeforeFrame(frameIndex, m_format.frameRate, m_format.interlaced), count,
                     static_cast<uint8_t*>(buffer->data()));
    return buffer;
}

TessarayWrapper TessarayDPXReader::getWrappingFormat()
{
    // The same reader serves both DPX wrappers, so the answer comes from the range found in the
    // first file, not from the creator that opened the clip.
    return m_format.fullRange ? TsyWrapper::DPX : TsyWrapper::DPXHeadRange;
}

bool TessarayDPXReader::getCodecInfo(int32_t& codec, int32_t& quality)
{
    codec = TsyCodec::DPX;
    quality = kUncompressedQuality;
    return m_open;
}

bool TessarayDPXReader::getVideoFormat(TessarayResolution_t& resolution, TessarayFramerate_t& frameRate,
                                       TessarayPixelFormat_t& pixelFormat, bool& interlaced)
{
    // The values are written even while closed, when they are the defaults close() put back; only
    // the returned flag tells whether they describe a clip.
    resolution = m_format.resolution;
    frameRate = m_format.frameRate;
    pixelFormat = m_format.pixelFormat;
    interlaced = m_format.interlaced;
    return m_open;
}

bool TessarayDPXReader::getStartTimecode(bool& dropFrame, TessarayTimecode& timecode)
{
    dropFrame = m_format.dropFrame;
    timecode = m_format.startTimecode;
    return m_open;
}
