#pragma once
// The file writer of Avid MXF recordings made through the media toolkit (every codec but XDCAM):
// the toolkit clip is created at the first frame, with that frame's timecode; closing reports a
// sound sample count that does not match the frame count, and leaves it as written.

#include "writers/TessarayMediaFileWriter.h"
#include "writers/avid/MxfWriter.h"

#include <memory>

class TessarayAvidMXFWriter final : public TessarayMediaFileWriter {
public:
    ~TessarayAvidMXFWriter() override;

    bool open(const std::string& path, const TessarayEncoderParams& params) override;
    void close() override;
    void getFileList(std::vector<WriterFileEntry>& files) override;
    // False, with nothing counted, when the toolkit clip cannot be created (the next frame tries
    // again with its own timecode) or the frame cannot be written.
    bool writeFrame(uint32_t frameId, const std::shared_ptr<TessarayFrameBuffer>& video,
                    const std::shared_ptr<TessarayAudioFrameBuffer>& audio, const TessarayTimecode& timecode,
                    int32_t& bytesWritten) override;

    // The writer below, for tests that drive it directly; null before open.
    MxfWriter* mxfWriter() const { return m_writer.get(); }

private:
    bool openFiles(const TessarayTimecode& timecode);
    void reportSampleCount() const;

    std::unique_ptr<MxfWriter> m_writer;
    bool m_filesOpen = false;
    int32_t m_framesWritten = 0;
    uint64_t m_audioSamples = 0;
    TessarayEncoderParams m_params;
};
