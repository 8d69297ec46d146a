#pragma once
// The insert-edit writer of DPX takes: from an insert point it rewrites, in place, the frame
// files of the take's folder in the order of their names, and overwrites the matching samples
// of the take's WAV files. Nothing is added: a frame past the last file fails, a file whose
// size is not the one the new frame has is left alone, and a WAV file too short for a frame's
// sound keeps its samples.
//
// Only a take of the insert's raster, rate and picture format qualifies; anything else is
// refused at open, before a byte is written.

#include "writers/TessarayMediaFileWriter.h"
#include "writers/insert/WavSamplesInPlace.h"

#include <string>
#include <vector>

class TessarayDPXInsertWriter final : public TessarayMediaFileWriter {
public:
    TessarayDPXInsertWriter() = default;
    ~TessarayDPXInsertWriter() override { close(); }

    bool seekToFrame(uint32_t frameOffset) override;
    // The insert point's frame count less the first file's timecode, as an unsigned difference
    // (a point before the start lands past the end, where writeFrame refuses).
    bool setInsertFrameInfo(const TessarayTimecode& insertPoint) override;

    // Reads the folder's first frame header and its WAV files; false, with the reason logged,
    // for a folder that cannot take the insert.
    bool open(const std::string& path, const TessarayEncoderParams& params) override;
    void close() override;
    void getFileList(std::vector<WriterFileEntry>& files) override;
    bool writeFrame(uint32_t frameId, const std::shared_ptr<TessarayFrameBuffer>& video,
                    const std::shared_ptr<TessarayAudioFrameBuffer>& audio, const TessarayTimecode& timecode,
                    int32_t& bytesWritten) override;

    // The file the next frame rewrites, and the sample (of every WAV file) its sound starts at.
    const std::string& nextFile() const;
    uint64_t nextSample() const { return m_samplePosition; }

private:
    bool describe(std::string* why);

    bool m_open = false;
    std::string m_folder;
    TessarayEncoderParams m_params;
    TessarayTimecode m_startTimecode;
    bool m_interlaced = false;
    std::vector<std::string> m_frames;
    WavSamplesInPlace m_wavs;
    uint32_t m_frameIndex = 0;
    uint64_t m_samplePosition = 0;
    std::vector<uint8_t> m_packed;
};
