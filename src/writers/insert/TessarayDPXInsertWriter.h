#pragma once
// The insert-edit writer of DPX takes: from an insert point it rewrites, in place, the frame
// files of the take's folder in the order of their names, and overwrites the matching samples
// of the take's WAV files. Nothing is added: a frame past the last file fails, a file whose
// size is not the one the new frame has is left alone, and a WAV file too short for a frame's
// sound keeps its samples.
//
// Only a take of the insert's raster, rate and picture format qualifies; anything else is
// refused at open, before a byte is written.

#include "writers/insert/TessarayInsertWriter.h"
#include "writers/insert/WavSamplesInPlace.h"

#include <string>
#include <vector>

// The take's start timecode is its first file's.
class TessarayDPXInsertWriter final : public TessarayInsertWriter {
public:
    TessarayDPXInsertWriter() : TessarayInsertWriter("DPX") {}
    ~TessarayDPXInsertWriter() override { close(); }

    void close() override;
    void getFileList(std::vector<WriterFileEntry>& files) override;
    bool writeFrame(uint32_t frameId, const std::shared_ptr<TessarayFrameBuffer>& video,
                    const std::shared_ptr<TessarayAudioFrameBuffer>& audio, const TessarayTimecode& timecode,
                    int32_t& bytesWritten) override;

    // The file the next frame rewrites, and the sample (of every WAV file) its sound starts at.
    const std::string& nextFile() const;
    uint64_t nextSample() const { return m_samplePosition; }

private:
    // Reads the folder's first frame header and its WAV files.
    bool describe(std::string* why) override;
    const TessarayTimecode& startTimecode() const override { return m_startTimecode; }
    void frameMoved() override;

    TessarayTimecode m_startTimecode;
    bool m_interlaced = false;
    std::vector<std::string> m_frames;
    WavSamplesInPlace m_wavs;
    uint64_t m_samplePosition = 0;
    std::vector<uint8_t> m_packed;
};
