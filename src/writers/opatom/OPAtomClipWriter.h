#pragma once
// One OP-Atom clip: an MXF file per picture track and per audio channel, and the AAF file that
// ties them together. The clip writer decides what the whole clip shares (creation time,
// material and tape UMIDs, operational pattern), which track class serves each essence type,
// the order in which track files are started and completed, and when the AAF file is written:
// once the track files are started and at close, and with edit-while-capture also before the
// first video frame and before every 128th after it, so that an editor can use the clip while it
// grows.
//
// Without edit-while-capture the track files are refreshed once a second (before the frame that
// follows a second of frames, when every track holds the frames before it whole), and the AAF file
// with them: a clip whose recording ends without close (a crash, a kill) keeps every frame up to
// the last refresh in every track file, and its AAF file names them.
//
// Before each frame every track file gets room on the disk for the frame and for what close
// writes: on a full disk the frame is refused whole. After a refused or failed write the clip
// takes no more frames, and close ends every track with the frames all of them hold whole.
//
// Files: base path + "_V01.mxf" ... for the picture tracks, base path + "_A01.mxf" ... for the
// audio channels, base path + ".aaf", all in the base path's folder.
//
// A failed open leaves no track file it made and reports no file; close on it does nothing.
// Used by one thread (the channel's writer thread); it takes no locks.

#include "writers/opatom/OPAtomAAFWriter.h"
#include "writers/opatom/OPAtomTrack.h"
#include "writers/opatom/TessarayWriterFileSet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OPAtomClipWriter {
public:
    // The number of video frames between two AAF rewrites with edit-while-capture.
    static constexpr int32_t kAafRewriteInterval = 128;

    OPAtomClipWriter() = default;
    // Closes the clip if it is open.
    ~OPAtomClipWriter();
    OPAtomClipWriter(const OPAtomClipWriter&) = delete;
    OPAtomClipWriter& operator=(const OPAtomClipWriter&) = delete;

    // Builds the tracks of `fileSet` and starts every track file. False, leaving no track file
    // behind that this open made, when an essence type has no track class, the audio layout is
    // not PCM of 2 to 4 bytes a sample, the clip name or the base path's file name is empty or
    // holds a separator or "..", the clip has no track, no UMID could be had, or a track file
    // could not be started.
    // False too on a clip already opened once.
    bool open(const std::string& basePath, const TessarayWriterFileSet& fileSet);
    // One encoded frame of the picture track at `index` (0-based). False when the track's write
    // fails, the disk has no room for the frame, the clip is not open or a write failed before.
    bool writeVideo(uint32_t index, const uint8_t* data, uint32_t size);
    // One channel's samples of a frame for the audio track at `index` (0-based).
    bool writeAudio(uint32_t index, const uint8_t* data, uint32_t size);
    // Completes every track file and writes the final AAF file; nothing unless open.
    void close();

    bool isOpen() const { return m_state == State::Open; }
    // The files of an open or closed clip, in track order; none after a failed open.
    std::vector<std::string> getVideoFileNames() const;
    std::vector<std::string> getAudioFileNames() const;
    std::string getAAFPath() const;

private:
    enum class State { New, Open, Failed, Closed };

    bool build(const std::string& basePath, const TessarayWriterFileSet& fileSet);
    bool buildTracks(const std::string& basePath, const TessarayWriterFileSet& fileSet);
    bool createMetadata(const std::string& tapeName);
    bool startFiles();
    // The picture tracks, then the audio tracks.
    std::vector<std::shared_ptr<OPAtomTrack>> allTracks() const;
    // Rebuilds and saves the AAF file; `knownFrameCount` 0 gives its final form.
    void writeAaf(int32_t knownFrameCount);
    // Makes every track file and the AAF file say what the tracks hold so far.
    void refresh();
    bool reserveFrameRoom(uint32_t index, uint32_t size);
    template <class Step>
    void forEachTrack(Step step)
    {
        for (const auto& track : m_videoTracks)
            step(*track);
        for (const auto& track : m_audioTracks)
            step(*track);
    }
    // The tracks' file paths when the clip was opened; none otherwise.
    std::vector<std::string> pathsOf(const std::vector<std::shared_ptr<OPAtomTrack>>& tracks) const;
    bool namesAreKnown() const { return m_state == State::Open || m_state == State::Closed; }

    std::vector<std::shared_ptr<OPAtomTrack>> m_videoTracks;
    std::vector<std::shared_ptr<OPAtomTrack>> m_audioTracks;
    std::unique_ptr<OPAtomAAFWriter> m_aafWriter;
    std::string m_aafPath;
    State m_state = State::New;
    std::string m_tapeName;
    bool m_editWhileCapture = false;
    int32_t m_frameCounter = 0;
    // Frames between two refreshes: a second of them.
    int32_t m_refreshInterval = 1;
    bool m_writeFailed = false;
};
