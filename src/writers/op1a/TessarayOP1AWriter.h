#pragma once
// The MXF OP1a writer: one OP1a file per take, with one picture track of the recording's codec
// and its sound as one track per channel (OP1a mono), per channel pair (stereo) or one track
// for all channels (interleaved). The sound layout and the start timecode are fixed by the
// first frame, which also writes the header. UK DPP takes also carry the programme metadata of
// the settings (AS-11 core, UK DPP and the programme's segmentation).

#include "mxf/MxfFile.h"
#include "writers/TessarayMediaFileWriter.h"
#include "writers/op1a/OP1AWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace TsyMediaFileType {
constexpr TessarayMediaFileType MXFOP1a = 4;
} // namespace TsyMediaFileType

class TessarayOP1AWriter final : public TessarayMediaFileWriter {
public:
    TessarayOP1AWriter() = default;
    ~TessarayOP1AWriter() override { close(); }

    // False while a file is being written, for a codec, quality or raster without an OP1a
    // picture track, an unknown frame rate, more sound channels than an IMX take carries, or a
    // file that cannot be created; the reason is logged and a refused take makes no file.
    bool open(const std::string& path, const TessarayEncoderParams& params) override;
    // Moves writing back to a frame of the take (counted from its first frame): the file is
    // cut there and the next frame written replaces it.
    bool seekToFrame(uint32_t frameOffset) override;
    // The same for the frame of a timecode; false for a timecode before the take's first.
    bool setInsertFrameInfo(const TessarayTimecode& insertPoint) override;
    // Finishes the file; a file made by open that never received its first frame is removed.
    void close() override;
    void getFileList(std::vector<WriterFileEntry>& files) override;
    bool writeFrame(uint32_t frameId, const std::shared_ptr<TessarayFrameBuffer>& video,
                    const std::shared_ptr<TessarayAudioFrameBuffer>& audio, const TessarayTimecode& timecode,
                    int32_t& bytesWritten) override;

private:
    // The picture track and edit rate of the settings, or why there is none.
    static const char* describePicture(const TessarayEncoderParams& params, OP1ATrackInfo& picture,
                                       mxf::Rational& editRate);
    bool startFile(const TessarayAudioFrameBuffer* audio, const TessarayTimecode& timecode);
    bool writeSound(const TessarayAudioFrameBuffer& audio);
    // Whether the disk has room for the frame and, after it, for closing the file; nothing of a
    // frame without room is written.
    bool reserveFrameRoom(const TessarayFrameBuffer* video, const TessarayAudioFrameBuffer* audio);

    bool m_active = false;
    bool m_failed = false;
    uint32_t m_framesWritten = 0;
    bool m_roomLogged = false; // the full disk is logged once per file
    // The file did not exist before open made it.
    bool m_createdFile = false;
    std::string m_path;
    TessarayEncoderParams m_params;
    TessarayTimecode m_startTimecode;
    std::unique_ptr<mxf::MxfFile> m_file;
    std::unique_ptr<OP1AWriter> m_writer;
    OP1ATrack* m_videoTrack = nullptr;
    std::vector<OP1ATrack*> m_soundTracks;
    OP1ATrack* m_captionTrack = nullptr;
    uint32_t m_channelsPerTrack = 1;
    uint32_t m_trackSampleWidth = 0;
    // One frame's samples of one track, regrouped and brought to the track's sample width.
    std::vector<uint8_t> m_conversion;
};
