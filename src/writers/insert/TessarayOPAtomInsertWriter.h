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
#include "writers/insert/OPAtomInsertClip.h"
#include "writers/insert/TessarayInsertWriter.h"

#include <memory>
#include <string>
#include <vector>

// The media files are opened for update at the first writeFrame.
class TessarayOPAtomInsertWriter final : public TessarayInsertWriter {
public:
    TessarayOPAtomInsertWriter() : TessarayInsertWriter("OP-Atom") {}
    ~TessarayOPAtomInsertWriter() override { close(); }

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
    // Finds and checks the clip.
    bool describe(std::string* why) override;
    const TessarayTimecode& startTimecode() const override { return m_clip.startTimecode; }
    void frameMoved() override;
    bool openFiles();
    bool writePicture(const TessarayFrameBuffer& video);
    bool writeSound(const TessarayAudioFrameBuffer& audio);
    bool fail(const char* what);

    OPAtomInsertClip m_clip;
    bool m_interlaced = false;
    // The sample of every sound file the next frame's sound starts at.
    uint64_t m_sample = 0;
    std::unique_ptr<mxf::MxfFile> m_videoFile;
    std::vector<std::unique_ptr<mxf::MxfFile>> m_audioFiles;
};
