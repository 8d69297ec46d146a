#pragma once
// Avid OP-Atom clips (a clip folder, or its companion ".aaf" file) as a media file reader: the
// pictures come already decoded by the media toolkit ('2vuy' or v210) with the frames' 16-bit
// audio; the codec reported is still the essence's compression.

#include "readers/AvidMxfReader.h"
#include "readers/TessarayMediaFileReader.h"

#include <memory>

class TessarayAvidMXFReader : public TessarayMediaFileReader {
public:
    TessarayAvidMXFReader() = default;
    ~TessarayAvidMXFReader() override { close(); }

    bool open(const std::string& path) override;
    void close() override;
    bool readFrame(uint32_t frameIndex, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                   TessarayTimecode* timecode, bool reverse, bool useGOPTimecode) override;
    uint32_t mapFrameIndex(uint32_t index) override { return m_isOpen && index < m_numFrames ? index : 0; }

    uint32_t getNumFrames() override { return m_isOpen ? m_numFrames : 0; }
    int32_t getNumAudioChannels() override { return m_isOpen ? m_audioChannels : 0; }
    int32_t getNumVideoChannels() override { return m_isOpen ? m_videoChannels : 0; }
    TessarayCodec getCodec() override { return m_codec; }
    // One answer whichever creator opened the clip.
    TessarayWrapper getWrappingFormat() override { return TsyWrapper::AvidMXF; }
    TessarayResolution_t getResolution() override { return m_resolution; }
    TessarayFramerate_t getFrameRate() override { return m_frameRate; }
    TessarayPixelFormat_t getPixelFormat() override { return m_pixelFormat; }
    bool isInterlaced() override { return m_interlaced; }
    bool getCodecInfo(int32_t& codec, int32_t& quality) override;
    bool getVideoFormat(TessarayResolution_t& resolution, TessarayFramerate_t& frameRate,
                        TessarayPixelFormat_t& pixelFormat, bool& interlaced) override;
    bool getStartTimecode(bool& dropFrame, TessarayTimecode& timecode) override;
    bool isDropFrame() override { return m_dropFrame; }

private:
    void reset();

    std::unique_ptr<AvidMxfReader> m_reader;
    bool m_isOpen = false;
    uint32_t m_numFrames = 0;
    int32_t m_compressionId = 0;
    TessarayCodec m_codec = -1;
    TessarayQuality m_quality = -1;
    TessarayFramerate_t m_frameRate = -1;
    TessarayResolution_t m_resolution = -1;
    TessarayPixelFormat_t m_pixelFormat = -1;
    bool m_interlaced = false;
    bool m_dropFrame = false;
    int32_t m_audioChannels = 0;
    int32_t m_videoChannels = 0;
    TessarayTimecode m_startTimecode;
};
