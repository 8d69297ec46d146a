#pragma once
// One still picture (a JPEG or PNG file) as a clip of one uncompressed frame in one of the four
// broadcast picture sizes. The picture is decoded and converted to the reader's pixel format
// once, at open; every readFrame hands out that same picture without copying it, so a still can
// be played for any length of time. The factory makes it for ".jpg", ".jpeg" and ".png" files;
// the stills input source embeds one in its channel's pixel format.

#include "readers/TessarayMediaFileReader.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

class TessarayGDIReader : public TessarayMediaFileReader {
public:
    // 8-bit 4:2:2, 10-bit 4:2:2, 12-bit RGB; any other code gives 10-bit RGB, and the reader
    // then answers that code as its pixel format.
    explicit TessarayGDIReader(TessarayPixelFormat_t pixelFormat);
    ~TessarayGDIReader() override;

    // Closes first. False, with a log line that says why, when the file is not a whole JPEG or
    // PNG picture, or its size is not 720x486, 720x576, 1280x720 or 1920x1080 (there is no
    // scaling).
    bool open(const std::string& path) override;
    void close() override;
    // Any index gives the one picture; audio and timecode are left as they are.
    bool readFrame(uint32_t frameIndex, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                   TessarayTimecode* timecode, bool reverse, bool useGOPTimecode) override;
    // Deletes only the wrapper: the picture stays with the reader for the next readFrame. A
    // picture that close or a new open has let go goes back to the page pool with the last
    // buffer over it, so a buffer that outlives its clip never shows memory in other use.
    // Any thread may release.
    bool releaseVideoFrame(TessarayFrameBuffer* buffer) override;

    uint32_t getNumFrames() override;
    int32_t getNumAudioChannels() override { return 0; }
    int32_t getNumVideoChannels() override { return 1; }
    TessarayCodec getCodec() override { return TsyCodec::Uncompressed; }
    TessarayWrapper getWrappingFormat() override { return TsyWrapper::Image; }
    TessarayResolution_t getResolution() override { return m_resolution; }
    TessarayFramerate_t getFrameRate() override { return m_frameRate; }
    TessarayPixelFormat_t getPixelFormat() override { return m_pixelFormat; }
    // Only the 1920x1080 picture is interlaced.
    bool isInterlaced() override;
    bool getCodecInfo(int32_t& codec, int32_t& quality) override;
    bool getVideoFormat(TessarayResolution_t& resolution, TessarayFramerate_t& frameRate,
                        TessarayPixelFormat_t& pixelFormat, bool& interlaced) override;
    bool getStartTimecode(bool& dropFrame, TessarayTimecode& timecode) override;
    bool isDropFrame() override { return false; }

private:
    const TessarayPixelFormat_t m_pixelFormat;
    // Makes `block` the picture. The one before goes back to the page pool now, or with the
    // last buffer over it.
    void replacePicture(uint8_t* block);

    // The converted picture: a first-class page-pool block of pitch x height bytes, or null.
    uint8_t* m_picture = nullptr;
    // Buffers handed out and not yet released, by the picture they show. The lock also covers
    // changes of m_picture, which releases on other threads compare with.
    std::mutex m_lentLock;
    std::map<uint8_t*, uint32_t> m_lent;
    uint64_t m_pictureSize = 0;
    int32_t m_width = 0;
    TessarayResolution_t m_resolution = -1;
    TessarayFramerate_t m_frameRate = -1;
    const TessarayTimecode m_startTimecode; // 00:00:00:00 at base 30
};
