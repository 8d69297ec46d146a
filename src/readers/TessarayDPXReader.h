#pragma once
// A folder holding a DPX image sequence, one ".dpx" file per frame, with the WAV files beside it
// as the clip's audio. Frames play in file-name order (byte by byte, so "...10" before "...9").
// The clip's properties come from the first file's header (DpxClipHeader.h); a 10-bit picture, of
// either byte order, is delivered as 'r210' words, a 12-bit one as the writer stored it, in the
// standard raster of the clip's resolution. Audio is cut from the WAV files at 48 kHz by the
// frame-rate cadence, and a frame's timecode is the start timecode advanced by its index.

#include "readers/DpxCompanionAudio.h"
#include "readers/TessarayMediaFileReader.h"
#include "video/DpxClipHeader.h"

#include <string>
#include <vector>

class TessarayDPXReader : public TessarayMediaFileReader {
public:
    ~TessarayDPXReader() override { close(); }

    // False when the folder holds no ".dpx" file or the first one has no whole header with a
    // 10- or 12-bit element it can read; a header it cannot read is logged with the reason.
    bool open(const std::string& folder) override;
    void close() override;
    // False for a missing picture pointer, an index past the last frame, or a frame file that
    // cannot be opened or read; a frame file whose image data is shorter than the picture fails
    // too, with a log line.
    bool readFrame(uint32_t frameIndex, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                   TessarayTimecode* timecode, bool reverse, bool useGOPTimecode) override;

    uint32_t getNumFrames() override { return uint32_t(m_frames.size()); }
    int32_t getNumAudioChannels() override { return int32_t(m_audio.channelCount()); }
    int32_t getNumVideoChannels() override { return 1; }
    TessarayCodec getCodec() override { return TsyCodec::DPX; }
    TessarayWrapper getWrappingFormat() override;
    TessarayResolution_t getResolution() override { return m_format.resolution; }
    TessarayFramerate_t getFrameRate() override { return m_format.frameRate; }
    TessarayPixelFormat_t getPixelFormat() override { return m_format.pixelFormat; }
    bool isInterlaced() override { return m_format.interlaced; }
    bool getCodecInfo(int32_t& codec, int32_t& quality) override;
    bool getVideoFormat(TessarayResolution_t& resolution, TessarayFramerate_t& frameRate,
                        TessarayPixelFormat_t& pixelFormat, bool& interlaced) override;
    bool getStartTimecode(bool& dropFrame, TessarayTimecode& timecode) override;
    bool isDropFrame() override { return m_format.dropFrame; }
    // The companions' samples are handed out as the WAV files hold them.
    bool isAudioBigEndian() override { return false; }
    int32_t getAudioBytesPerSample() override { return int32_t(m_audio.bytesPerSample()); }

    // The picture of one frame file in `format`'s pixel format and raster, as readFrame hands it
    // out; null, with a log line, for a file that is missing, not DPX, of another byte order than
    // 12-bit pictures take, or shorter than the picture. For readers of other DPX folders too.
    static TessarayFrameBuffer* readPicture(const std::string& path, const DpxClipFormat& format);

private:
    TessarayAudioFrameBuffer* readAudio(uint32_t frameIndex);

    std::vector<std::string> m_frames;
    DpxCompanionAudio m_audio;
    DpxClipFormat m_format;
    bool m_open = false;
};
