#pragma once
// The insert-edit writer of OP-Atom clips: overwrites, frame after frame from an insert point,
// the pictures in the clip's video file and the samples in each of its sound files. Every file
// keeps its length, header metadata and index; only essence bytes change, and never past the
// end of a file's essence (see OPAtomInsertClip for the clips that qualify).
//
// A picture must have the size of the clip's frames. Sound goes channel by channel into the
// sound files in the AAF's order, each sample moved to the file's width (its most significant
// bytes kept); a channel whose insert routing keeps the recorded sound is not written, and
// channels beyond the clip's sound files are left out. Once a write fails, the writer stays
// failed until it is opened again.

#include "mxf/MxfFile.h"
#include "writers/TessarayMediaFileWriter.h"
#include "writers/insert/OPAtomInsertClip.h"

#include <memory>
#include <string>
#include <vector>

class TessarayOPAtomInsertWriter final : public TessarayMediaFileWriter {
public:
    TessarayOPAtomInsertWriter() = default;
    ~TessarayOPAtomInsertWriter() override { close(); }

    // Sets the frame the next writeFrame overwrites, the sound following it; false while no
    // clip is open.
    bool seekToFrame(uint32_t frameOffset) override;
    // The insert point's frame count less the clip's start timecode, as an unsigned difference
    // (a point before the start lands past the end, where writeFrame refuses).
    bool setInsertFrameInfo(const TessarayTimecode& insertPoint) override;

    // Finds and checks the clip; false, with the reason logged, for a clip that cannot take the
    // insert. The media files are opened for update at the first writeFrame.
    bool open(const std::string& path, const TessarayEncoderParams& params) override;
    void close() override;
    // The clip folder (or path), the video file, the sound files and the AAF.
    void getFileList(std::vector<WriterFileEntry>& files) override;
    // Overwrites the current frame and moves to the next. False at or past the clip's last
    // frame (nothing written) and once any write has failed.
    bool writeFrame(uint32_t frameId, const std::shared_ptr<TessarayFrameBuffer>& video,
                    const std::shared_ptr<TessarayAudioFrameBuffer>& audio, const TessarayTimecode& timecode,
                    int32_t& bytesWritten) override;

    const OPAtomInsertClip& clip() const { return m_clip; }

private:
    bool openFiles();
    bool writePicture(const TessarayFrameBuffer& video);
    bool writeSound(const TessarayAudioFrameBuffer& audio);
    bool fail(const char* what);

    bool m_ok = false;
    TessarayEncoderParams m_params;
    OPAtomInsertClip m_clip;
    bool m_interlaced = false;
    uint32_t m_frame = 0;
    // The sample of every sound file the next frame's sound starts at.
    uint64_t m_sample = 0;
    std::unique_ptr<mxf::MxfFile> m_videoFile;
    std::vector<std::unique_ptr<mxf::MxfFile>> m_audioFiles;
};
