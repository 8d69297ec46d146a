/*
 * Records mono PCM WAV files whose header has a fixed layout, so that sizes can be patched in
 * place. open() writes the header with its sizes still 0, write() appends through the cached
 * writer and counts samples, and refresh() and close() flush that writer before patchSizes() fills
 * in the sizes. The cached writer and the patches share one stream, so the order of flushing,
 * patching and seeking back matters. mendInterrupted() needs no open writer: it works out the
 * sizes from the length of the file on disk.
 */
#include "utils/WaveWriter.h"

#include "base/TessarayDbg.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Chunk offsets of the fixed header. The JUNK chunk that becomes "ds64" comes first after
// "WAVE": RF64 readers (FFmpeg among them) look for ds64 there and nowhere else.
constexpr int64_t kRiffSizeAt = 4;
// Each offset follows from the chunk before it: 12 + 8 + 28 = 48 for bext, 48 + 8 + 602 = 658 for
// fmt, then 682 for fact and 694 for data. Changing one chunk's size moves everything after it.
constexpr int64_t kJunkAt = 12;
constexpr int64_t kDs64RiffSizeAt = 20;
constexpr int64_t kDs64DataSizeAt = 28;
constexpr int64_t kDs64SampleCountAt = 36;
constexpr int64_t kBextAt = 48;
constexpr int64_t kBextBodyAt = kBextAt + 8;
constexpr int64_t kOriginatorAt = kBextBodyAt + 256; // after the description
constexpr int64_t kTimeReferenceAt = kBextBodyAt + 338;
constexpr int64_t kVersionAt = kBextBodyAt + 346;
constexpr int64_t kFmtAt = 658;
constexpr int64_t kFactAt = 682;
constexpr int64_t kFactCountAt = 690;
constexpr int64_t kDataAt = 694;
constexpr int64_t kDataSizeAt = 698;
constexpr uint32_t kBextSize = 602;
// Holds the three 8-byte ds64 numbers at 20, 28 and 36, plus four bytes that stay 0.
constexpr uint32_t kJunkSize = 28;
// In RF64 form the 32-bit size fields carry this value, which sends a reader to the 64-bit sizes
// in ds64.
constexpr uint32_t kPlaceholder = 0xFFFFFFFFu;
constexpr uint16_t kBextVersion = 256; // as stored files have always carried it
const char kOriginator[] = "Tessaray";

// Shifting the value out gives the same bytes on any host: 0x01020304 is stored as 04 03 02 01.
template <typename T> void putLE(uint8_t* at, T value)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        at[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
}

// The returned array lives until the end of the full expression, so its data() may be passed
// directly to patch() but not kept.
template <typename T> std::array<uint8_t, sizeof(T)> le(T value)
{
    std::array<uint8_t, sizeof(T)> bytes;
    putLE(bytes.data(), value);
    return bytes;
}

void putId(uint8_t* at, const char* id) { memcpy(at, id, 4); }

// Fields not set here stay 0, among them the RIFF, fact and data sizes until patchSizes() runs.
// WaveReader takes a data size of 0 as "to the end of the file", so a recording without patched
// sizes can still be read.
std::array<uint8_t, WaveWriter::kHeaderSize> makeHeader(int bytesPerSample, uint32_t timeReference)
{
    std::array<uint8_t, WaveWriter::kHeaderSize> h{};
    uint8_t* p = h.data();
    putId(p, "RIFF");
    putId(p + 8, "WAVE");
    putId(p + kJunkAt, "JUNK");
    putLE(p + kJunkAt + 4, kJunkSize);
    putId(p + kBextAt, "bext");
    putLE(p + kBextAt + 4, kBextSize);
    // The terminator is left out; the rest of the field is already zero.
    memcpy(p + kOriginatorAt, kOriginator, sizeof kOriginator - 1);
    putLE(p + kTimeReferenceAt, timeReference);
    putLE(p + kVersionAt, kBextVersion);
    putId(p + kFmtAt, "fmt ");
    putLE(p + kFmtAt + 4, uint32_t{16});
    putLE(p + kFmtAt + 8, uint16_t{1}); // PCM
    putLE(p + kFmtAt + 10, uint16_t{1}); // one channel
    putLE(p + kFmtAt + 12, WaveWriter::kSampleRate);
    // With 3 bytes per sample this is 144000 bytes per second, followed by a block alignment of 3
    // and 24 bits.
    putLE(p + kFmtAt + 16, static_cast<uint32_t>(WaveWriter::kSampleRate * bytesPerSample));
    putLE(p + kFmtAt + 20, static_cast<uint16_t>(bytesPerSample));
    putLE(p + kFmtAt + 22, static_cast<uint16_t>(8 * bytesPerSample));
    putId(p + kFactAt, "fact");
    putLE(p + kFactAt + 4, uint32_t{4});
    putId(p + kDataAt, "data");
    return h;
}

// Leaves the stream just after the patched bytes, so whoever appends afterwards must seek back to
// the end.
bool patch(FILE* stream, int64_t offset, const void* bytes, size_t length)
{
    return fseeko(stream, offset, SEEK_SET) == 0 && fwrite(bytes, 1, length, stream) == length;
}

// Gives the header of `stream` the sizes of a file of `fileLength` bytes holding `samples`
// sample frames, in RF64 form once the RIFF size passes `riffSizeLimit`.
bool patchSizes(FILE* stream, int64_t fileLength, uint64_t samples, uint64_t riffSizeLimit)
{
    // The RIFF size excludes its own id and size field, hence the 8. The file length must be at
    // least the header size, or the unsigned data size would wrap.
    const uint64_t riffSize = static_cast<uint64_t>(fileLength) - 8;
    const uint64_t dataSize = static_cast<uint64_t>(fileLength - WaveWriter::kHeaderSize);
    if (riffSize <= riffSizeLimit) {
        return patch(stream, kDataSizeAt, le(static_cast<uint32_t>(dataSize)).data(), 4) &&
               patch(stream, kFactCountAt, le(static_cast<uint32_t>(samples)).data(), 4) &&
               patch(stream, kRiffSizeAt, le(static_cast<uint32_t>(riffSize)).data(), 4);
    }
    // The id at offset 0 becomes RF64 only after the ds64 sizes are in place; a failed patch stops
    // the chain, so that id is not written without them.
    return patch(stream, kDataSizeAt, le(kPlaceholder).data(), 4) &&
           patch(stream, kFactCountAt, le(kPlaceholder).data(), 4) && patch(stream, kJunkAt, "ds64", 4) &&
           patch(stream, kDs64RiffSizeAt, le(riffSize).data(), 8) &&
           patch(stream, kDs64DataSizeAt, le(dataSize).data(), 8) &&
           patch(stream, kDs64SampleCountAt, le(samples).data(), 8) && patch(stream, 0, "RF64", 4) &&
           patch(stream, kRiffSizeAt, le(kPlaceholder).data(), 4);
}

bool hasId(const uint8_t* at, const char* id) { return memcmp(at, id, 4) == 0; }

// Lets every return in mendInterrupted() close the stream.
struct FileCloser {
    void operator()(FILE* file) const { fclose(file); }
};

} // namespace

WaveWriter::~WaveWriter() { close(); }

// Samples from midnight to the start time. 01:00:00:12 at 25 frames gives 172800000 + 12 * 48000 /
// 25 = 172823040; multiplying before dividing keeps the precision. A frame rate of 0 drops the
// frames part.
uint64_t WaveWriter::timeReference(const WaveStartTime& t)
{
    const uint64_t seconds = (static_cast<uint64_t>(t.hours) * 60 + t.minutes) * 60 + t.seconds;
    const uint64_t frames = t.frameRate > 0 ? static_cast<uint64_t>(t.frames) * kSampleRate / t.frameRate : 0;
    return seconds * kSampleRate + frames;
}

bool WaveWriter::open(const std::string& path, int bytesPerSample, const WaveStartTime& startTime)
{
    close();
    // write() divides by this number, so 0 must not get through.
    if (bytesPerSample <= 0)
        return false;
    // This mode empties an existing file at the path.
    m_stream = fopen(path.c_str(), "wb+");
    if (!m_stream)
        return false;
    m_channels = 1;
    m_bytesPerSample = bytesPerSample;
    m_samples = 0;
    m_writer = std::make_unique<CachedFileWriter>(m_stream);
    m_room = std::make_unique<DiskRoom>(fileno(m_stream));
    // Only the low 32 bits of the time reference are stored; a day has fewer samples.
    const auto header = makeHeader(bytesPerSample, static_cast<uint32_t>(timeReference(startTime)));
    // The header goes through the cached writer too, so the writer's position counts from the
    // start of the file, as refresh() and reserve() need.
    m_writer->write(header.data(), static_cast<uint32_t>(header.size()));
    m_open = true;
    return true;
}

bool WaveWriter::write(const void* data, uint32_t length)
{
    if (!m_open)
        return false;
    const bool written = m_writer->write(data, length);
    // The division drops a remainder in each call, so data must arrive in whole samples: two
    // writes of 5 bytes at 3 bytes per sample count as 2, not 3.
    m_samples += length / static_cast<uint32_t>(m_bytesPerSample * m_channels);
    return written;
}

bool WaveWriter::reserve(uint32_t length)
{
    // The reservation is given as a total file length, not as an amount to add.
    return m_open && m_room->reserveTo(m_writer->position() + int64_t(length));
}

bool WaveWriter::refresh()
{
    // Cached bytes must reach the stream first, because the patches go to it directly and the
    // sizes must cover only data already written.
    if (!m_open || !m_writer->flush())
        return false;
    const int64_t end = m_writer->position();
    // The stream goes back to the end, where the writer's next bytes belong.
    return patchSizes(m_stream, end, m_samples, m_riffSizeLimit) && fseeko(m_stream, end, SEEK_SET) == 0 && fflush(m_stream) == 0;
}

bool WaveWriter::close()
{
    if (!m_open)
        return true;
    // The length is taken after the flush and before the writer is destroyed. The room is released
    // before fclose(), while the descriptor it was made from is still open.
    bool ok = m_writer->flush();
    const int64_t fileLength = m_writer->size();
    m_writer.reset();
    // ok stands last so that the sizes are patched even after a failed flush; the fclose() below
    // follows the same pattern.
    ok = patchSizes(m_stream, fileLength, m_samples, m_riffSizeLimit) && ok;
    if (m_room)
        m_room->release(fileLength);
    m_room.reset();
    ok = fclose(m_stream) == 0 && ok;
    if (!ok)
        TSY_LOG("WaveWriter: the file could not be completed: %s", strerror(errno));
    m_stream = nullptr;
    m_samples = 0;
    m_open = false;
    return ok;
}

bool WaveWriter::mendInterrupted(const std::string& path, std::string& why)
{
    // This mode neither creates nor empties the file, so a wrong path only fails.
    const std::unique_ptr<FILE, FileCloser> stream(fopen(path.c_str(), "rb+"));
    if (!stream) {
        why = std::string("it cannot be opened for writing: ") + strerror(errno);
        return false;
    }
    std::array<uint8_t, kHeaderSize> header{};
    const bool read = fread(header.data(), 1, header.size(), stream.get()) == header.size();
    const uint8_t* h = header.data();
    // The header array starts as zeros, so after a short read this is still defined; the test of
    // read below then refuses the file.
    const auto blockAlign = static_cast<uint16_t>(h[kFmtAt + 20] | h[kFmtAt + 21] << 8);
    if (!read || !(hasId(h, "RIFF") || hasId(h, "RF64")) || !hasId(h + 8, "WAVE") || !hasId(h + kFmtAt, "fmt ") ||
        !hasId(h + kDataAt, "data") || blockAlign == 0) {
        why = "it is not a sound file as this program records them";
        return false;
    }
    if (fseeko(stream.get(), 0, SEEK_END) != 0) {
        why = std::string("its length cannot be read: ") + strerror(errno);
        return false;
    }
    // A sample frame cut by the interruption stays past the data the header gives.
    const uint64_t samples = static_cast<uint64_t>(ftello(stream.get()) - kHeaderSize) / blockAlign;
    // The length passed is rounded down to whole sample frames: 1000 data bytes at a block
    // alignment of 3 give 333 samples and a data size of 999.
    if (!patchSizes(stream.get(), kHeaderSize + static_cast<int64_t>(samples * blockAlign), samples,
                    kRiffSizeLimit) ||
        fflush(stream.get()) != 0) {
        why = std::string("its header cannot be written: ") + strerror(errno);
        return false;
    }
    return true;
}
