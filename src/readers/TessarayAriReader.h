#pragma once
// A folder holding an ARRIRAW sequence: one ".ari" file per frame, each with its own header and
// timecode (AriFile.h), played in file-name order (byte by byte, upper case first). Each
// frame's raw picture comes out as two planes, so the clip reports two video channels. No audio.

#include "readers/AriFile.h"
#include "readers/TessarayMediaFileReader.h"

#include <memory>
#include <string>
#include <vector>

class TessarayAriReader : public TessarayMediaFileReader {
public:
    // The raw stream of the largest raster a frame may have (3840 x 2160 samples of 12 bits).
    static constexpr uint32_t kConversionSize = 12441600;

    TessarayAriReader();
    ~TessarayAriReader() override;

    // True when the folder holds ".ari" files and the first one is readable; it stays open.
    bool open(const std::string& folder) override;
    void close() override;
    // Reopens the frame's file, so the frame's timecode and format are that file's own.
    bool readFrame(uint32_t frameIndex, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                   TessarayTimecode* timecode, bool reverse, bool useGOPTimecode) override;

    uint32_t getNumFrames() override { return uint32_t(m_files.size()); }
    int32_t getNumAudioChannels() override { return 0; }
    int32_t getNumVideoChannels() override { return hasOpenFile() ? 2 : 0; }
    TessarayCodec getCodec() override { return TsyCodec::ARRIRAW; }
    TessarayWrapper getWrappingFormat() override { return TsyWrapper::ARRIRAW; }
    TessarayResolution_t getResolution() override { return m_resolution; }
    TessarayFramerate_t getFrameRate() override { return m_frameRate; }
    TessarayPixelFormat_t getPixelFormat() override { return TsyPixelFormat::ARRIRAW; }
    bool isInterlaced() override { return false; }
    bool getCodecInfo(int32_t& codec, int32_t& quality) override;
    bool getVideoFormat(TessarayResolution_t& resolution, TessarayFramerate_t& frameRate,
                        TessarayPixelFormat_t& pixelFormat, bool& interlaced) override;
    // Never reports drop frame, whatever the first file's timecode says.
    bool getStartTimecode(bool& dropFrame, TessarayTimecode& timecode) override;
    bool isDropFrame() override { return false; }

private:
    bool hasOpenFile() const { return m_current && m_current->isOpen(); }

    uint8_t* m_conversion;
    std::vector<std::string> m_files;
    std::unique_ptr<AriFile> m_current;
    TessarayTimecode m_startTimecode;
    TessarayFramerate_t m_frameRate = -1;
    TessarayResolution_t m_resolution = -1;
};
