#pragma once
// The reader of a P2 card clip, opened from the clip's metadata XML: the XML says whether the
// clip has a picture file and how many audio files, the card's folder layout gives their paths,
// and an OP-Atom reader opens them together as one clip and does all the reading.

#include "readers/TessarayMXFReader.h"

class TessarayP2Reader : public TessarayMediaFileReader {
public:
    bool open(const std::string& path) override;
    // Closes the clip; the reader then answers as a new one and may be opened again.
    void close() override { m_inner.close(); }
    bool readFrame(uint32_t frameIndex, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                   TessarayTimecode* timecode, bool reverse, bool useGOPTimecode) override
    {
        return m_inner.readFrame(frameIndex, video, audio, timecode, reverse, useGOPTimecode);
    }
    bool releaseVideoFrame(TessarayFrameBuffer* buffer) override { return m_inner.releaseVideoFrame(buffer); }
    bool releaseAudioFrame(TessarayAudioFrameBuffer* buffer) override { return m_inner.releaseAudioFrame(buffer); }
    uint32_t mapFrameIndex(uint32_t index) override { return m_inner.mapFrameIndex(index); }
    uint32_t getNumFrames() override { return m_inner.getNumFrames(); }
    int32_t getNumAudioChannels() override { return m_inner.getNumAudioChannels(); }
    int32_t getNumVideoChannels() override { return m_inner.getNumVideoChannels(); }
    TessarayCodec getCodec() override { return m_inner.getCodec(); }
    TessarayWrapper getWrappingFormat() override { return TsyWrapper::P2; }
    bool isAudioBigEndian() override { return m_inner.isAudioBigEndian(); }
    int32_t getAudioBytesPerSample() override { return m_inner.getAudioBytesPerSample(); }
    TessarayResolution_t getResolution() override { return m_inner.getResolution(); }
    TessarayFramerate_t getFrameRate() override { return m_inner.getFrameRate(); }
    TessarayPixelFormat_t getPixelFormat() override { return m_inner.getPixelFormat(); }
    bool isInterlaced() override { return m_inner.isInterlaced(); }
    bool getCodecInfo(int32_t& codec, int32_t& quality) override { return m_inner.getCodecInfo(codec, quality); }
    bool getVideoFormat(TessarayResolution_t& resolution, TessarayFramerate_t& frameRate,
                        TessarayPixelFormat_t& pixelFormat, bool& interlaced) override
    {
        return m_inner.getVideoFormat(resolution, frameRate, pixelFormat, interlaced);
    }
    bool getStartTimecode(bool& dropFrame, TessarayTimecode& timecode) override
    {
        return m_inner.getStartTimecode(dropFrame, timecode);
    }
    bool isDropFrame() override { return m_inner.isDropFrame(); }

private:
    TessarayMXFReader m_inner;
};
