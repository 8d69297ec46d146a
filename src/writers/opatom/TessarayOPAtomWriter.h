#pragma once
// The writer of OP-Atom clips: one MXF file per picture track and per sound channel and the AAF
// that ties them together, made by the OP-Atom clip writer. This writer chooses the clip's
// folder, describes the clip from the settings and the first frame, opens the clip at the first
// frame and splits each frame's interleaved sound into one track per channel.
//
// Folders: with the settings' clip-folder flag the clip gets a folder of its own named like the
// clip ("/media/Take1" records into "/media/Take1/Take1_V01.mxf" and "/media/Take1/Take1.aaf");
// without it the files go directly into the given path's folder ("/media/Take1_V01.mxf").
// A path on a drive letter ("E:\Clips\Take1") is written through the folder the drive map binds
// the letter to, and the file list gives the paths back on the letter ("E:\Clips\Take1\Take1.aaf");
// a path on a letter the map does not bind is refused at the first frame.
//
// A clip meant for an asset service is handed, once its final AAF is written, to the check-in
// the program installed for the media toolkit's clips.
//
// Sound: the first frame fixes the clip's sound tracks, one per channel of its sound buffer, of
// its sample width (4-byte samples keep their upper three bytes); the recorded channels (the
// settings' channel count) go into the first tracks. A first frame whose buffer brings fewer
// channels than are recorded, or samples that are not 2 to 4 bytes wide, is refused, as is a
// later frame whose sound no longer has the clip's layout.

#include "writers/TessarayMediaFileWriter.h"
#include "writers/opatom/OPAtomClipWriter.h"

#include <memory>
#include <string>
#include <vector>

class TessarayOPAtomWriter final : public TessarayMediaFileWriter {
public:
    // `editWhileCapture`: the clip is meant for an asset service that edits it while it grows.
    explicit TessarayOPAtomWriter(bool editWhileCapture) : m_editWhileCapture(editWhileCapture) {}
    ~TessarayOPAtomWriter() override { close(); }

    // Refuses a codec quality that has no picture track at the recorded raster (uncompressed
    // pictures have tracks for the SD, 720 and 1080 rasters only), which the first frame would
    // otherwise fail on.
    std::string whyCannotRecord(const TessarayEncoderParams& params) const override;
    // Keeps the path and settings; nothing is made on disk before the first frame. Always true.
    bool open(const std::string& path, const TessarayEncoderParams& params) override;
    // Completes the clip's files and its AAF.
    void close() override;
    // The AAF (1), the clip folder (9), the picture files (2) and the sound files (3); nothing
    // is changed before the clip exists.
    void getFileList(std::vector<WriterFileEntry>& files) override;
    // The first frame makes the folder and the clip. False without a picture buffer, for a
    // frame without picture where every frame must have one, and when a file write fails.
    bool writeFrame(uint32_t frameId, const std::shared_ptr<TessarayFrameBuffer>& video,
                    const std::shared_ptr<TessarayAudioFrameBuffer>& audio, const TessarayTimecode& timecode,
                    int32_t& bytesWritten) override;

private:
    bool openClip(const TessarayAudioFrameBuffer* audio, const TessarayTimecode* timecode);
    bool writeSound(const TessarayAudioFrameBuffer& audio, int32_t& bytesWritten);
    // `path` on the drive letter of the given path again when it lies in the drive's folder.
    std::string onDriveLetter(const std::string& path) const;
    void askForCheckIn() const;

    const bool m_editWhileCapture;
    std::unique_ptr<OPAtomClipWriter> m_clip;
    std::string m_path;
    std::string m_clipPath;      // the given path as the file system reaches it
    std::string m_networkPrefix; // the drive's folder that replaced the letter; empty without one
    std::string m_clipFolder;
    TessarayEncoderParams m_params;
    // The layout of the first frame's sound: its channels and sample width, 0 without sound.
    uint32_t m_soundChannels = 0;
    uint32_t m_soundSampleBytes = 0;
    bool m_lostSoundLogged = false;
};
