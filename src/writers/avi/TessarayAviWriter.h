#pragma once
// The AVI (OpenDML) writer: uncompressed or CineForm pictures with interleaved PCM sound.
// The streams are described at the first frame, from the settings and that frame's sound.

#include "writers/TessarayMediaFileWriter.h"
#include "writers/avi/AviRiffWriter.h"

class TessarayAviWriter final : public TessarayMediaFileWriter {
public:
    // `segmentLimit` other than the standard one is for tests that cross segments cheaply.
    explicit TessarayAviWriter(uint64_t segmentLimit = AviRiffWriter::kSegmentLimit) : m_riff(segmentLimit) {}
    ~TessarayAviWriter() override { close(); }

    // Creates (or truncates) the file; false, before any file is made, for settings AVI cannot
    // carry (codec, pixel format, raster, rate, audio channel count), and when it cannot be
    // created.
    bool open(const std::string& path, const TessarayEncoderParams& params) override;
    // Writes the indexes, sizes and counts and closes the file. A file the writer created is
    // removed again when it failed before holding a frame.
    void close() override;
    void getFileList(std::vector<WriterFileEntry>& files) override;
    // False for a frame without picture, sound that does not match the described stream, a
    // sample width AVI cannot carry (the writer then closes itself) and a frame the file refused.
    bool writeFrame(uint32_t frameId, const std::shared_ptr<TessarayFrameBuffer>& video,
                    const std::shared_ptr<TessarayAudioFrameBuffer>& audio, const TessarayTimecode& timecode,
                    int32_t& bytesWritten) override;

private:
    std::string m_path;
    AviFileOutput m_file;
    AviRiffWriter m_riff;
    TessarayEncoderParams m_params;
    bool m_started = false; // streams described and headers written
    bool m_failed = false; // a frame was refused since open
};
