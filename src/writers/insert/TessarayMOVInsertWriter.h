#pragma once
// The insert-edit writer of QuickTime recordings: overwrites, frame after frame from an insert
// point, the pictures, the PCM sound and the captions of a movie already on disk. Nothing is
// appended and no table grows: the movie keeps its length, its tracks, its sample counts and its
// timecode; only samples laid out again (long-GOP pictures, captions) change their sizes and,
// where chunks follow one another, where their chunks start.
//
// Only movies of the codec and quality of the insert, its raster and rate, with sound in PCM
// tracks or WAV files qualify; anything else is refused at open, before a byte is written.
// Where every picture stands alone, a picture goes into the sample it replaces; a smaller one
// leaves zero bytes after it, a larger one is refused and the frame left as it was. Long-GOP
// XDCAM takes get uncompressed pictures, which are coded again GOP by GOP over the recorded
// ones; other long-GOP takes are refused. Sound is stored in each track's or file's own sample
// width and byte order. The caption samples of the inserted frames are replaced by the frames'
// own (a sample without captions for a frame that brings none). A take with WAV sound is opened
// by its folder.

#include "mp4/Mp4File.h"
#include "utils/CachedReader.h"
#include "utils/InputFile.h"
#include "writers/insert/MovSampleRewriter.h"
#include "writers/insert/TessarayInsertWriter.h"
#include "writers/insert/WavSamplesInPlace.h"
#include "writers/insert/XDCAMMOVInsertWriter.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class TessarayMOVInsertWriter final : public TessarayInsertWriter {
public:
    TessarayMOVInsertWriter() : TessarayInsertWriter("MOV") {}
    ~TessarayMOVInsertWriter() override { close(); }

    void close() override;
    void getFileList(std::vector<WriterFileEntry>& files) override;
    // Overwrites the current frame and moves to the next. False at or past the movie's last
    // frame, for a picture larger than its sample (then nothing of the frame is written and the
    // frame stays current), or when a write failed.
    bool writeFrame(uint32_t frameId, const std::shared_ptr<TessarayFrameBuffer>& video,
                    const std::shared_ptr<TessarayAudioFrameBuffer>& audio, const TessarayTimecode& timecode,
                    int32_t& bytesWritten) override;

private:
    struct SoundTrack {
        const mp4::Track* track = nullptr;
        uint32_t firstChannel = 0;
        uint32_t channels = 0;
        uint32_t bytesPerSample = 0;
        bool bigEndian = false;
    };

    // Reads the movie's description and tables.
    bool describe(std::string* why) override;
    const TessarayTimecode& startTimecode() const override { return m_startTimecode; }
    void frameMoved() override;
    bool writeAt(int64_t offset, const uint8_t* data, size_t size);
    bool writePicture(const TessarayFrameBuffer& video);
    bool writeCaptions(const TessarayFrameBuffer& video);
    bool writeSound(const TessarayAudioFrameBuffer& audio);
    bool writeTrackSound(const SoundTrack& sound, uint64_t firstSample, const std::vector<uint8_t>& samples);

    TessarayTimecode m_startTimecode;
    InputFile m_input;
    std::unique_ptr<CachedReader> m_reader;
    std::unique_ptr<mp4::Mp4File> m_movie;
    FILE* m_file = nullptr;
    const mp4::Track* m_video = nullptr;
    std::vector<SoundTrack> m_sound;
    WavSamplesInPlace m_wavs; // of a take whose sound is in WAV files
    std::unique_ptr<XDCAMMOVInsertWriter> m_xdcam; // of an XDCAM take
    bool m_hasCaptions = false;
    MovSampleRewriter m_captions;
    unsigned m_captionRate = 0;
    uint32_t m_frameCount = 0;
    std::vector<uint8_t> m_picture;
};
