#pragma once
// Records a QuickTime movie (or an MP4 file, without timecode) from encoded pictures with
// their sound, timecode and captions. The tracks are set up with the first frame: a video
// track for the codec, the sound as stereo pairs, mono or discrete tracks or as WAV side files
// (mov_wav), a timecode track and, when captions are recorded, a caption track. H.264 takes in
// mov and mp4, and every mov_2_51 take, code their sound as AAC tracks instead. Long-GOP video (XDCAM, H.264)
// keeps the key frames and composition offsets its encoder recorded. The movie refreshes its
// tables once a second of frames, every track cut at the same frame, so a recording that stops
// without a close (a crash) still opens with the frames up to the last refresh; the WAV side
// files are refreshed as often, and hold at least the sound of those frames.
//
// A movie is recorded into a new file only: open refuses a file that holds anything (so an
// insert meant for an existing take leaves it as it was), and settings that cannot be recorded
// (a rate, wrapping format or codec without a QuickTime form), before it creates a file; a
// set-up that fails at the first frame, or a close before any frame, removes what the writer
// created. Refusals are logged with their reason.
//
// A movie is set up for at most frameLimit frames: the segment length, else the longest take
// (8 hours at the rate), and never more than its volume could ever hold. Its tables reserve room
// for that many frames and no more, so that a short take or a small volume does not carry a
// day's worth of empty tables; frames past it are refused with a logged reason, and the movie
// keeps every frame before them. A failed write (a full disk) is a
// failed writeFrame; close then ends the movie with the frames that reached the disk, every
// track of the same duration.

#include "base/DiskRoom.h"
#include "writers/TessarayMediaFileWriter.h"
#include "writers/mov/MovTrackSetup.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class CachedFileWriter;
class Moov;
class WaveWriter;
struct Mpeg2IndexState;
namespace embedded_encoder {
class aac_encoder;
}

class TessarayMOVWriter : public TessarayMediaFileWriter {
public:
    // Scratch room for the sound of one frame: 2002 samples of 32 channels of 3 bytes.
    static constexpr size_t kAudioScratchBytes = 192192;

    explicit TessarayMOVWriter(bool hasTimecodeTrack);
    ~TessarayMOVWriter() override;

    bool open(const std::string& path, const TessarayEncoderParams& params) override;
    void close() override;
    void getFileList(std::vector<WriterFileEntry>& files) override;
    // Cuts the movie back to `frameOffset` frames (and the matching sound) so that the next
    // frame is written as that frame. AAC tracks keep the access units that end at or before
    // the cut and go on with a new encoder, silent up to the cut (at most 1023 sample frames,
    // plus the old encoder's delay, of the sound before the cut are lost). The WAV side files
    // are not cut.
    bool seekToFrame(uint32_t frameOffset) override;
    // Seeks to the frame of `insertPoint`, counted from the first frame's timecode.
    bool setInsertFrameInfo(const TessarayTimecode& insertPoint) override;
    std::string whyCannotRecord(const TessarayEncoderParams& params) const override;
    // The longest take without a segment length, in seconds, from the next open on; tests
    // shorten it to reach it in a few frames.
    void setLongestTake(uint32_t seconds) { m_longestTakeSeconds = seconds; }
    bool writeFrame(uint32_t frameId, const std::shared_ptr<TessarayFrameBuffer>& video,
                    const std::shared_ptr<TessarayAudioFrameBuffer>& audio, const TessarayTimecode& timecode,
                    int32_t& bytesWritten) override;

    // The movie being written, for tests that compare what the tables say; null when closed.
    const Moov* movie() const { return m_movie.get(); }

private:
    // Removes the files and the folder this writer created, after a set-up that failed before
    // the first frame.
    void discardCreatedFiles();
    // Whether the disk has room for a frame of `videoLength` picture bytes and its sound.
    bool reserveFrameRoom(uint32_t videoLength, const TessarayAudioFrameBuffer* audio);
    bool setUpTracks(const TessarayFrameBuffer& first, const TessarayAudioFrameBuffer* audio,
                     const TessarayTimecode& timecode);
    bool setUpSound(const TessarayAudioFrameBuffer& audio, const TessarayTimecode& timecode);
    // The frame limit, or fewer when the volume could not hold that many frames of
    // `pictureBytes` (0: of any size) and the first frame's sound.
    uint32_t framesTheVolumeHolds(uint32_t pictureBytes, const TessarayAudioFrameBuffer* audio) const;
    bool writeSound(const TessarayAudioFrameBuffer& audio, int64_t& bytes);
    // Hands the AAC packets the encoder of `track` has ready to the track.
    bool drainAac(size_t track, int64_t& bytes);
    // An AAC encoder for the channels of sound track `track`; null (logged) when none can be made.
    std::unique_ptr<embedded_encoder::aac_encoder> newAacEncoder(uint32_t track) const;
    // Replaces every AAC encoder after a cut; after a cut that succeeded (`cut`), each new one
    // starts with the silence from the end of its track's kept units to `audioPosition`.
    bool restartAac(uint32_t audioPosition, bool cut);
    void releaseFile();
    // Sample frames of sound before the video frame (the rate's cadence).
    uint64_t soundPositionOf(uint32_t frame) const;

    bool m_hasTimecodeTrack;
    TessarayEncoderParams m_params;
    std::string m_moviePath;
    std::string m_folder; // mov_wav: the folder of the take
    std::string m_baseName;
    // What open and the set-up created, until the first frame is recorded.
    std::vector<std::string> m_createdFiles;
    bool m_createdFolder = false;
    FILE* m_file = nullptr;
    std::unique_ptr<CachedFileWriter> m_output;
    // Disk room for each frame before any of it is written, from the first frame on: a frame
    // the disk cannot take is refused whole and the movie closes with the frames before it.
    std::unique_ptr<DiskRoom> m_room;
    int64_t m_dataEnd = 0; // the end of the media data handed to the movie so far
    bool m_roomLogged = false;
    std::shared_ptr<Moov> m_movie;
    MovTiming m_timing;
    uint32_t m_longestTakeSeconds = kLongestTakeSeconds;
    uint32_t m_frameLimit = 0; // from open; at set-up no more than the volume holds
    uint32_t m_creationTime = 0;
    bool m_tracksReady = false;
    bool m_limitLogged = false;
    uint16_t m_captionCounter = 0;
    TessarayTimecode m_firstTimecode;
    unsigned m_cdpFrameRate = 0;

    // Sound: how the input's channels are split, and their format at set-up.
    SoundLayout m_sound;
    uint32_t m_inputChannels = 0;
    uint32_t m_inputBytes = 0;
    uint32_t m_storedBytes = 0;
    bool m_bigEndian = false;
    std::vector<uint8_t> m_audioScratch;
    std::vector<std::unique_ptr<WaveWriter>> m_wavWriters;
    // H.264 takes: one AAC encoder per stereo track, and the descriptors the tracks refer to.
    std::vector<std::unique_ptr<embedded_encoder::aac_encoder>> m_aacEncoders;
    std::vector<std::vector<uint8_t>> m_aacDescriptors;

    // XDCAM: the picture state from which each frame's dependency byte is read.
    std::unique_ptr<Mpeg2IndexState> m_mpeg2;
};
