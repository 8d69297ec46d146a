#pragma once
// The WAV files of a recording folder opened for an insert: each frame's sound overwrites the
// samples at the frame's place, channel after channel across the files in the order of their
// names. Nothing is appended: a file too short for a frame's sound keeps its samples, as does a
// file with a channel whose insert routing keeps the recorded sound.

#include "buffers/TessarayAudioFrameBuffer.h"
#include "encode/TessarayEncoderParams.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class WavSamplesInPlace {
public:
    // Opens every readable 48 kHz WAV file of the folder for update; files that cannot be read
    // or opened are left out.
    void open(const std::string& folder);
    void close() { m_files.clear(); }
    size_t fileCount() const { return m_files.size(); }

    // Writes the buffer's samples from sample frame `first` of every file; false when a write
    // failed or the buffer cannot be read.
    bool write(const TessarayAudioFrameBuffer& audio, uint64_t first, const TessarayEncoderParams& params);

private:
    struct File {
        std::unique_ptr<FILE, int (*)(FILE*)> stream{nullptr, &std::fclose};
        uint32_t channels = 0;
        uint32_t bytesPerSample = 0;
        int64_t dataOffset = 0;
        uint64_t sampleFrames = 0;
    };

    std::vector<File> m_files;
};
