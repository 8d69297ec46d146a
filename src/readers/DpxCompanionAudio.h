#pragma once
// The WAV files beside a DPX sequence, read as one interleaved 48 kHz audio stream. Each file
// adds its channels in file-name order (byte by byte), so that the writer's "_00", "_01" ...
// files come out as channels 0, 1 ... whatever order the folder lists them in. Every file must
// have the sample width of the first (at most 4 bytes); a file with another width, one that is
// not a 48 kHz WAVE file, or one that would take the clip past 64 channels is left out and the
// clip has its channels fewer. A file cut short (fewer samples than its data chunk announces)
// is kept, and its shortfall logged when it opens.

#include "buffers/TessarayAudioFrameBuffer.h"
#include "utils/WaveReader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DpxCompanionAudio {
public:
    // Opens the companions found in `folder`, replacing any opened before.
    void open(const std::string& folder);
    void close();

    uint32_t channelCount() const { return m_channels; }
    uint32_t bytesPerSample() const { return m_bytesPerSample; }

    // Interleaves `count` sample frames from sample `first` on of every file into `block`, which
    // holds channelCount() x count x bytesPerSample() bytes. What a file does not have reads as
    // silence, so the block is always whole.
    void read(int64_t first, uint32_t count, uint8_t* block);

private:
    std::vector<std::unique_ptr<WaveReader>> m_files;
    uint32_t m_channels = 0;
    uint32_t m_bytesPerSample = 0;
    // One file's samples of one frame, sized from the files: it grows to the largest frame read
    // and is then reused.
    std::vector<uint8_t> m_working;
};
