/*
 * Appends sample blocks to a WAV file and rewrites its header from dataBytes_ each time. open
 * starts with a header for zero bytes, and writeHeader leaves the position at the end, where the
 * next block must go. A null file_ means closed.
 */
#include "sdk/vcard/WavWriter.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vcard {

namespace {

constexpr uint32_t kRate = 48000;
constexpr uint32_t kBytesPerSample = 4;
// The RIFF size field holds 36 + data in 32 bits.
constexpr uint64_t kMaxData = 0xFFFFFFFFULL - 36;

void put16(uint8_t* at, uint32_t v)
{
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t* at, uint32_t v)
{
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
}

} // namespace

WavWriter::~WavWriter()
{
    close();
}

bool WavWriter::open(const std::string& path, uint32_t channels)
{
    close();
    file_ = std::fopen(path.c_str(), "wb");
    channels_ = channels;
    dataBytes_ = 0;
    if (file_ && writeHeader())
        return true;
    // Resets file_ after a failed header, so isOpen does not report a half-opened file.
    close();
    return false;
}

bool WavWriter::writeHeader()
{
    std::array<uint8_t, 44> h{};
    const auto data = static_cast<uint32_t>(dataBytes_);
    std::copy_n("RIFF", 4, h.begin());
    put32(&h[4], 36 + data);
    std::copy_n("WAVEfmt ", 8, h.begin() + 8);
    put32(&h[16], 16);
    put16(&h[20], 1); // integer PCM
    put16(&h[22], channels_);
    put32(&h[24], kRate);
    put32(&h[28], kRate * channels_ * kBytesPerSample);
    put16(&h[32], channels_ * kBytesPerSample);
    put16(&h[34], kBytesPerSample * 8);
    std::copy_n("data", 4, h.begin() + 36);
    put32(&h[40], data);
    return std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(h.data(), h.size(), 1, file_) == 1
        && std::fseek(file_, 0, SEEK_END) == 0;
}

bool WavWriter::write(const int32_t* samples, size_t count)
{
    if (!file_)
        return false;
    const uint64_t bytes = count * kBytesPerSample;
    // Checked before writing, so a refused block leaves the file intact.
    if (dataBytes_ + bytes > kMaxData)
        return false;
    std::vector<uint8_t> le(bytes);
    for (size_t i = 0; i < count; ++i)
        put32(&le[i * kBytesPerSample], static_cast<uint32_t>(samples[i]));
    // fwrite returns 0 for an empty block, which would look like an error.
    if (bytes && std::fwrite(le.data(), bytes, 1, file_) != 1)
        return false;
    dataBytes_ += bytes;
    return writeHeader() && std::fflush(file_) == 0;
}

void WavWriter::close()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}

} // namespace vcard
