#pragma once
// The media reader of AVI files as the system's AVI writer makes them: uncompressed 4:2:2 or RGB
// pictures ('UYVY', 'v210', 'r210') or CineForm ('CFHD'), optionally with PCM sound, found
// through the files' OpenDML indexes. Sound is handed out as 48 kHz samples by the frame-rate
// cadence, whatever rate the stream declares.

#include "readers/avi_reader/AviReader.h"
#include "readers/TessarayMediaFileReader.h"

class TessarayAviReader final : public TessarayMediaFileReader {
public:
    TessarayAviReader() = default;
    ~TessarayAviReader() override;

    // Closes a clip still open first, so one reader opens file after file.
    bool open(const std::string& path) override;
    void close() override;
    // `reverse` and `useGOPTimecode` have no use here. Sound that cannot be read leaves `audio`
    // null without failing the frame.
    bool readFrame(uint32_t frameIndex, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                   TessarayTimecode* timecode, bool reverse, bool useGOPTimecode) override;

    uint32_t getNumFrames() override { return uint32_t(m_avi.videoIndex().size()); }
    int32_t getNumAudioChannels() override { return m_numAudioChannels; }
    int32_t getNumVideoChannels() override { return m_isOpen ? 1 : 0; }
    TessarayCodec getCodec() override { return m_codec; }
    TessarayWrapper getWrappingFormat() override { return TsyWrapper::AVI; }
    TessarayResolution_t getResolution() override { return m_resolution; }
    TessarayFramerate_t getFrameRate() override { return m_frameRate; }
    TessarayPixelFormat_t getPixelFormat() override { return m_pixelFormat; }
    bool isInterlaced() override { return m_interlaced; }
    bool getCodecInfo(int32_t& codec, int32_t& quality) override;
    bool getVideoFormat(TessarayResolution_t& resolution, TessarayFramerate_t& frameRate,
                        TessarayPixelFormat_t& pixelFormat, bool& interlaced) override;
    bool getStartTimecode(bool& dropFrame, TessarayTimecode& timecode) override;
    bool isDropFrame() override { return false; }

private:
    // The codec and pixel format of the stream's compression code; false for one not read here.
    bool describePictures();
    // Leaves the sound out when one frame's worth is larger than the file.
    void checkSoundFitsTheFile(const std::string& path);
    // Bytes of one stored sample of one channel.
    uint32_t audioBytesPerSample() const;

    // AVI pictures carry no coding profile the system names.
    static constexpr TessarayQuality kQuality = -1;

    AviReader m_avi;
    bool m_isOpen = false;
    TessarayCodec m_codec = TsyCodec::Uncompressed;
    TessarayResolution_t m_resolution = -1;
    TessarayFramerate_t m_frameRate = TsyRate::Fps23_98;
    TessarayPixelFormat_t m_pixelFormat = TsyPixelFormat::YUV8;
    bool m_interlaced = false;
    int32_t m_numAudioChannels = 0;
    TessarayTimecode m_startTimecode;
};
