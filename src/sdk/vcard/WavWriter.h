#pragma once
// Writes 48 kHz 32-bit PCM to a WAV file. The header's sizes are brought up to date after
// every block, so the file is complete whenever a reader opens it.

#include <cstdint>
#include <cstdio>
#include <string>

namespace vcard {

class WavWriter {
public:
    WavWriter() = default;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter();

    bool open(const std::string& path, uint32_t channels);
    // Appends interleaved samples; false on a write error or when the file would pass 4 GiB.
    bool write(const int32_t* samples, size_t count);
    void close();
    bool isOpen() const { return file_ != nullptr; }

private:
    bool writeHeader();

    std::FILE* file_ = nullptr;
    uint32_t channels_ = 0;
    uint64_t dataBytes_ = 0;
};

} // namespace vcard
