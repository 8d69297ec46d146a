#pragma once
// The file writer of XDCAM long-GOP recordings made as OP-Atom media through the media toolkit:
// the clip (its folder the recording's path) and its tracks are created at the first frame from
// an XDCAM description; each frame's picture and sound tracks are written as they come.

#include "writers/TessarayMediaFileWriter.h"
#include "writers/avid/AmtSoundBlock.h"
#include "writers/avid/OpAtomWriter.h"

#include <memory>

class TessarayXdcamAmtWriter final : public TessarayMediaFileWriter {
public:
    ~TessarayXdcamAmtWriter() override;

    bool open(const std::string& path, const TessarayEncoderParams& params) override;
    void close() override;
    void getFileList(std::vector<WriterFileEntry>& files) override;
    // False without a picture, when the clip cannot be created (the next frame tries again with
    // its own timecode), for sound that cannot be split into the clip's tracks, and when a
    // sample is refused.
    bool writeFrame(uint32_t frameId, const std::shared_ptr<TessarayFrameBuffer>& video,
                    const std::shared_ptr<TessarayAudioFrameBuffer>& audio, const TessarayTimecode& timecode,
                    int32_t& bytesWritten) override;

private:
    bool createClip(const TessarayTimecode& timecode);
    // The checked sound block's channels, one to each sound track.
    bool writeSound(const TessarayAudioFrameBuffer& audio, uint32_t samples, int32_t& bytesWritten);

    std::unique_ptr<OpAtomWriter> m_writer;
    std::unique_ptr<AmtSoundBlock> m_audioBuffer;
    bool m_opened = false;
    std::string m_path;
    TessarayEncoderParams m_params;
};
