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
    uint32_t mapFrameIndex(uint32_t index) override { return m_facts.isOpen && index < m_numFrames ? index : 0; }

    uint32_t getNumFrames() override { return m_facts.isOpen ? m_numFrames : 0; }
    // One answer whichever creator opened the clip.
    TessarayWrapper getWrappingFormat() override { return TsyWrapper::AvidMXF; }
    // The toolkit states no quality (it stays -1), so this answers false for every clip.
    bool getCodecInfo(int32_t& codec, int32_t& quality) override;
    // Writes nothing while closed.
    bool getVideoFormat(TessarayResolution_t& resolution, TessarayFramerate_t& frameRate,
                        TessarayPixelFormat_t& pixelFormat, bool& interlaced) override;
    // Answers true also while closed, with the last clip's start.
    bool getStartTimecode(bool& dropFrame, TessarayTimecode& timecode) override;

private:
    void reset();

    std::unique_ptr<AvidMxfReader> m_reader;
    uint32_t m_numFrames = 0;
    int32_t m_compressionId = 0;
};
