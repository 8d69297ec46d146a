#pragma once
// Reads sample ranges of a 48 kHz RIFF or RF64 WAV file through a 64 KiB window.
// The chunk headers up to "data" must lie in the first 64 KiB. The samples end where the data
// chunk's size says, so chunks after it (LIST, iXML) are never played; a size of 0xFFFFFFFF
// (RF64) or 0 (a file still being written) means "to the end of the file". Odd-sized chunks
// are followed by their pad byte.

#include "utils/InputFile.h"

#include <cstdint>
#include <memory>
#include <string>

class WaveReader {
public:
    static constexpr uint32_t kWindowSize = 65536;

    WaveReader();
    ~WaveReader();
    WaveReader(const WaveReader&) = delete;
    WaveReader& operator=(const WaveReader&) = delete;

    bool open(const std::string& path);
    void close();
    bool isOpen() const { return m_open; }

    // Copies `count` samples (count x block alignment bytes) from `firstSample` on; what lies
    // past the last sample reads as zeros. False when nothing is open or firstSample < 0.
    bool readSamples(void* destination, uint32_t count, int64_t firstSample);

    uint16_t channelCount() const { return m_channels; }
    uint16_t blockAlignment() const { return m_blockAlign; }
    int64_t sampleCount() const { return m_sampleCount; }
    // The samples the data chunk's size announces: more than sampleCount() when the file was
    // cut short; sampleCount() when the size says "to the end of the file".
    int64_t declaredSampleCount() const { return m_declaredSampleCount; }
    // The file offset of the first sample, for writers that overwrite samples in place.
    int64_t dataOffset() const { return m_firstSample; }

private:
    bool parseHeader(uint32_t windowBytes);
    void readRange(uint8_t* destination, int64_t offset, uint64_t length);
    void readFile(uint8_t* destination, size_t length);

    std::unique_ptr<uint8_t[]> m_window;
    int64_t m_windowOffset = 0;
    int64_t m_firstSample = 0;
    int64_t m_dataEnd = 0;
    int64_t m_sampleCount = 0;
    int64_t m_declaredSampleCount = 0;
    uint16_t m_blockAlign = 0;
    uint16_t m_channels = 0;
    InputFile m_file;
    bool m_open = false;
};

// Logs, under the reader's name, that the companion at `path` was cut short (its header announces
// more samples than it holds) and that the rest plays as silence; nothing when it is whole.
void logWhereCutShort(const char* reader, const std::string& path, const WaveReader& companion);
