#pragma once
// The media reader of an AS-02 bundle: given the bundle's version file (an OP1b MXF file that
// refers to the essence files), it reads the essence of the bundle's "media" folder through an
// OP1a folder reader and answers as that reader does, except for the wrapping format, which is
// the bundle's. Only the folder reader keeps files open.

#include "mxf/MxfFile.h"
#include "readers/TessarayMediaFileReader.h"

#include <memory>
#include <string>

class TessarayOP1AFolderReader;

class TessarayAS02Reader final : public TessarayMediaFileReader {
public:
    TessarayAS02Reader();
    ~TessarayAS02Reader() override;

    // `path` names the version file; the essence is read from the folder "media" beside it.
    // False when the file is not an OP1b MXF file or the media folder does not open.
    bool open(const std::string& path) override;
    void close() override;
    // The picture group's timecode is never asked of the folder.
    bool readFrame(uint32_t frameIndex, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                   TessarayTimecode* timecode, bool reverse, bool useGOPTimecode) override;
    bool releaseVideoFrame(TessarayFrameBuffer* buffer) override;
    bool releaseAudioFrame(TessarayAudioFrameBuffer* buffer) override;
    uint32_t mapFrameIndex(uint32_t index) override;

    uint32_t getNumFrames() override;
    int32_t getNumAudioChannels() override;
    int32_t getNumVideoChannels() override;
    TessarayCodec getCodec() override;
    TessarayWrapper getWrappingFormat() override { return TsyWrapper::AS02; }
    TessarayResolution_t getResolution() override;
    TessarayFramerate_t getFrameRate() override;
    TessarayPixelFormat_t getPixelFormat() override;
    bool isInterlaced() override;
    bool getCodecInfo(int32_t& codec, int32_t& quality) override;
    bool getVideoFormat(TessarayResolution_t& resolution, TessarayFramerate_t& frameRate,
                        TessarayPixelFormat_t& pixelFormat, bool& interlaced) override;
    bool getStartTimecode(bool& dropFrame, TessarayTimecode& timecode) override;
    bool isDropFrame() override;
    // The sound of the bundle's files, as the folder reader hands it out.
    bool isAudioBigEndian() override;
    int32_t getAudioBytesPerSample() override;

    // Whether `file` begins with a header partition whose operational pattern is OP1b.
    static bool isVersionFile(mxf::MxfFile& file);

private:
    std::shared_ptr<TessarayOP1AFolderReader> m_inner;
};
