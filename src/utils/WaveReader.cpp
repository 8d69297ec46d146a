/*
 * Opens a WAV file, checks its header and serves sample ranges from it. open() fills the window
 * with the start of the file, and parseHeader() walks the chunks there to set the block alignment,
 * data bounds and sample counts that readSamples() relies on. readSamples() turns sample numbers
 * into file offsets and clips them to the data; readRange() then takes the bytes from the window
 * or the file. The window and the stream position are shared by all reads of one object without a
 * lock, so calls on it must not overlap.
 */
#include "utils/WaveReader.h"

#include "base/TessarayDbg.h"

#include <algorithm>
#include <cstring>
#include <sys/types.h>

namespace {

constexpr uint32_t kSampleRate = 48000;
constexpr uint32_t kSizeUnknown = 0xFFFFFFFFu;
constexpr uint32_t kFmtBytes = 16;
constexpr int64_t kFirstChunk = 12;
constexpr int64_t kChunkHeader = 8;

// The top byte is cast before its shift because a byte of 0x80 or more, promoted to int, would not
// fit when shifted by 24.
uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
bool isId(const uint8_t* p, const char* id) { return memcmp(p, id, 4) == 0; }

} // namespace

WaveReader::WaveReader() : m_window(new uint8_t[kWindowSize]) {}

WaveReader::~WaveReader() { close(); }

// A short or failed read is filled up with zeros, so the caller gets silence and no error.
void WaveReader::readFile(uint8_t* destination, size_t length)
{
    const size_t got = m_file.file ? fread(destination, 1, length, m_file.file) : 0;
    memset(destination + got, 0, length - got);
}

bool WaveReader::open(const std::string& path)
{
    close();
    if (!m_file.open(path))
        return false;
    m_windowOffset = 0;
    memset(m_window.get(), 0, kWindowSize);
    const auto got = static_cast<uint32_t>(fread(m_window.get(), 1, kWindowSize, m_file.file));
    const uint8_t* w = m_window.get();
    const bool accepted = got >= 13 && (isId(w, "RIFF") || isId(w, "RF64")) && isId(w + 8, "WAVE") && parseHeader(got);
    if (!accepted) {
        // m_open is still false here, so close() would return early and leave the file open.
        m_file.close();
        return false;
    }
    m_open = true;
    return true;
}

// Walks the chunks inside the bytes really read, up to "data".
bool WaveReader::parseHeader(uint32_t windowBytes)
{
    const uint8_t* w = m_window.get();
    const uint8_t* fmt = nullptr;
    int64_t at = kFirstChunk;
    while (at + kChunkHeader <= windowBytes) {
        const uint8_t* chunk = w + at;
        const uint32_t size = le32(chunk + 4);
        if (isId(chunk, "fmt ")) {
            if (size < kFmtBytes || at + kChunkHeader + kFmtBytes > windowBytes)
                return false;
            fmt = chunk + kChunkHeader;
        } else if (isId(chunk, "data")) {
            // The format must come before the data. A block alignment of 0 is refused because it
            // divides below and in readSamples().
            if (!fmt || le32(fmt + 4) != kSampleRate || le16(fmt + 12) == 0)
                return false;
            m_channels = le16(fmt + 2);
            m_blockAlign = le16(fmt + 12);
            m_firstSample = at + kChunkHeader;
            const int64_t available = std::max<int64_t>(0, m_file.size - m_firstSample);
            const bool sizeKnown = size != kSizeUnknown && size != 0;
            m_dataEnd = m_firstSample + (sizeKnown ? std::min<int64_t>(size, available) : available);
            m_sampleCount = (m_dataEnd - m_firstSample) / m_blockAlign;
            // With 4-byte blocks, a size of 1000 and only 600 bytes present, 150 samples are held
            // and 250 declared.
            m_declaredSampleCount = sizeKnown ? std::max<int64_t>(size / m_blockAlign, m_sampleCount) : m_sampleCount;
            return true;
        }
        // A 5-byte chunk advances by 14: header, body and pad byte. The sum is 64-bit, so a huge
        // size ends the walk instead of wrapping back.
        at += kChunkHeader + size + (size & 1);
    }
    return false;
}

// Resets the sample counts but leaves the channel count and block alignment at their last values.
void WaveReader::close()
{
    if (!m_open)
        return;
    m_file.close();
    m_open = false;
    m_sampleCount = m_declaredSampleCount = 0;
}

bool WaveReader::readSamples(void* destination, uint32_t count, int64_t firstSample)
{
    if (!m_open || firstSample < 0)
        return false;
    auto* out = static_cast<uint8_t*>(destination);
    const uint64_t length = static_cast<uint64_t>(count) * m_blockAlign;
    // The comparison is made in samples, before the multiplication, so a huge firstSample cannot
    // overflow; it starts at the data end and inData becomes 0.
    const int64_t offset = firstSample > (m_dataEnd - m_firstSample) / m_blockAlign
                               ? m_dataEnd
                               : m_firstSample + firstSample * m_blockAlign;
    const uint64_t inData = std::min<uint64_t>(length, static_cast<uint64_t>(m_dataEnd - offset));
    readRange(out, offset, inData);
    memset(out + inData, 0, length - inData);
    return true;
}

void WaveReader::readRange(uint8_t* out, int64_t offset, uint64_t length)
{
    if (length == 0)
        return;
    // The front of the range may lie in the window; whatever remains then starts exactly at the
    // window's end.
    if (offset >= m_windowOffset && offset < m_windowOffset + kWindowSize) {
        const uint64_t part = std::min<uint64_t>(length, m_windowOffset + kWindowSize - offset);
        memcpy(out, m_window.get() + (offset - m_windowOffset), part);
        out += part;
        offset += part;
        length -= part;
        if (length == 0)
            return;
    }
    fseeko(m_file.file, offset, SEEK_SET);
    // Whole windows go straight to the destination. Of 150000 bytes outside the window, 131072 are
    // read here and 18928 come from the refilled window.
    while (length >= kWindowSize) {
        readFile(out, kWindowSize);
        out += kWindowSize;
        offset += kWindowSize;
        length -= kWindowSize;
    }
    // The window is refilled even when nothing is left to copy, so a following sequential read
    // finds its bytes there.
    m_windowOffset = offset;
    readFile(m_window.get(), kWindowSize);
    memcpy(out, m_window.get(), length);
}

// Call it while the companion is open: close() sets both counts to 0, and nothing would be logged.
void logWhereCutShort(const char* reader, const std::string& path, const WaveReader& companion)
{
    if (companion.declaredSampleCount() > companion.sampleCount())
        TSY_LOG("%s: companion %s is cut short: it holds %lld of the %lld samples its header announces, and the "
                "rest plays as silence\n",
                reader, path.c_str(), static_cast<long long>(companion.sampleCount()),
                static_cast<long long>(companion.declaredSampleCount()));
}
