/*
 * Walks an AVI file's chunk headers once on opening, builds a table of picture chunks and a table
 * of sound chunks, and afterwards serves frames and sound from those tables alone. Stream lists
 * supply the formats and stream numbers; the tables come from OpenDML indexes inside those lists
 * or, when no list has one, from the legacy index behind the 'movi' list. Parsing and reading
 * share the single position of m_reader, so a step that jumps elsewhere in the file has to be
 * followed by a seek before sequential reading goes on. close() empties both tables, after which
 * reads fail until another open() succeeds.
 */
#include "readers/avi_reader/AviReader.h"

#include "codec/CineFormProbe.h"

#include "base/TessarayDbg.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>

namespace {

constexpr auto riffId = AviReader::code;

// A chunk id of letters, digits and spaces: anything else is not a chunk header.
bool validId(uint32_t id)
{
    // The first character of an id sits in the lowest byte. This test is what notices that a walk
    // has lost its place: a damaged size lands it in the middle of data, where four such
    // characters in a row are unlikely.
    for (int shift = 0; shift < 32; shift += 8) {
        const auto c = char(id >> shift);
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' '))
            return false;
    }
    return true;
}

// The id as text for log lines.
std::string idText(uint32_t id)
{
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) {
        const auto c = char(id >> (8 * i));
        text[size_t(i)] = c >= ' ' && c <= '~' ? c : '?';
    }
    return text;
}

// Builds the value byte by byte, so it needs no alignment and gives the same result whatever the
// host's byte order. The bytes are widened before shifting because a set top bit would not fit a
// signed int.
uint32_t load32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

uint64_t load64(const uint8_t* at)
{
    return uint64_t(load32(at)) | uint64_t(load32(at + 4)) << 32;
}

// The two characters after the stream number of a data chunk id ("00dc": "dc").
uint32_t chunkKind(uint32_t id)
{
    return id >> 16;
}

// The "00" is only there to complete the id: the shift drops the stream digits, leaving 0x6364 for
// "dc", which compares equal to chunkKind() of "01dc" as well.
constexpr uint32_t kKindCompressed = riffId("00dc") >> 16;
constexpr uint32_t kKindUncompressed = riffId("00db") >> 16;
constexpr uint32_t kKindSound = riffId("00wb") >> 16;

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Chunks up to this size are skipped by reading through the buffer, larger ones by seeking.
constexpr uint64_t kSkipByReading = 0x20000;

// An 'indx' super index: 24 bytes of header, then entries of {offset 64, size 32, duration 32}.
constexpr uint32_t kSuperIndexHeaderSize = 24;
constexpr uint32_t kSuperIndexEntrySize = 16;
// A standard index: 24 bytes of header, then entries of {offset 32, size 32}.
constexpr uint32_t kStandardIndexHeaderSize = 24;
constexpr uint32_t kStandardIndexEntrySize = 8;
// Every chunk an index lists has a header of this size in the file.
constexpr uint64_t kChunkHeaderSize = 8;
// A legacy 'idx1' index: entries of {chunk id 32, flags 32, offset of the chunk header 32, size 32}.
constexpr uint32_t kLegacyIndexEntrySize = 16;

// The stream number of a data chunk id ("01wb": 1), -1 when its first two characters are not digits.
int32_t streamNumber(uint32_t id)
{
    const auto tens = char(id), units = char(id >> 8);
    if (tens < '0' || tens > '9' || units < '0' || units > '9')
        return -1;
    return (tens - '0') * 10 + (units - '0');
}

} // namespace

// Takes the length in pieces no larger than the reader's buffer; read() lowers `piece` to what it
// could deliver, and 0 means nothing more is to be had. A null destination only moves the position
// forward. On failure the destination may already be partly filled. A length of 0 succeeds.
bool AviReader::readBytes(uint8_t* destination, uint64_t length)
{
    while (length > 0) {
        auto piece = uint32_t(std::min<uint64_t>(length, uint64_t(CachedReader::kBufferSize)));
        const uint8_t* data = m_reader.read(piece);
        if (piece == 0)
            return false;
        if (destination) {
            std::memcpy(destination, data, piece);
            destination += piece;
        }
        length -= piece;
    }
    return true;
}

// Reports no failure. The callers have already had readHeader() confirm that the chunk lies within
// the file, so at most the pad byte can fall beyond its end.
void AviReader::skip(uint64_t length)
{
    if (length <= kSkipByReading)
        readBytes(nullptr, length);
    else
        m_reader.seek(m_reader.position() + int64_t(length));
}

// `code` is set even when the characters are not valid; only the result tells whether it may be
// used.
bool AviReader::readFourCC(uint32_t& code)
{
    uint8_t bytes[4];
    if (!readBytes(bytes, 4))
        return false;
    code = load32(bytes);
    return validId(code);
}

bool AviReader::readHeader(ChunkHeader& header)
{
    uint8_t bytes[8];
    if (!readBytes(bytes, 8))
        return false;
    header.id = load32(bytes);
    header.size = load32(bytes + 4);
    // The whole chunk has to lie within the file, not just its header, so callers can skip or read
    // header.size bytes without another check. The sum is made in 64 bits, since a size near 4 GB
    // would wrap in 32. The fields are filled in before this test, which lets callers log a
    // rejected header.
    return validId(header.id) && uint64_t(m_reader.position()) + header.size <= uint64_t(m_reader.size());
}

bool AviReader::open(const std::string& path)
{
    close();
    if (!m_file.open(path))
        return false;
    m_path = path;
    m_reader.setFile(&m_file);
    // Logs and closes in one step, so that no failed open leaves a file or half-built tables
    // behind. m_path survives close().
    const auto fail = [this](const char* why) {
        TSY_LOG("AVI file %s not opened: %s\n", m_path.c_str(), why);
        close();
        return false;
    };

    ChunkHeader riff;
    uint32_t form = 0;
    int64_t moviStart = 0, moviEnd = 0;
    if (!readHeader(riff) || riff.id != riffId("RIFF") || !readFourCC(form) || form != riffId("AVI "))
        return fail("it does not start with a whole RIFF chunk of form 'AVI '");
    // One flat loop handles nested lists: after the start of 'hdrl' it simply continues inside
    // that list, and so meets the 'strl' lists as if they were top-level chunks. 'rec ' and 'INFO'
    // lists are entered the same way, while other unknown lists are jumped over.
    for (;;) {
        const int64_t at = m_reader.position();
        ChunkHeader header;
        if (!readHeader(header)) {
            TSY_LOG("AVI file %s: the chunk header at offset %" PRId64 " ('%s', %u bytes) is damaged or runs past "
                    "the end of the file\n",
                    m_path.c_str(), at, idText(header.id).c_str(), header.size);
            return fail("no 'movi' list after whole headers");
        }
        if (header.id != riffId("LIST")) {
            // Chunks are padded to an even length and the size leaves the pad out: a chunk of 7
            // bytes takes 8, and without the added byte the next header would be read one byte
            // early.
            skip(uint64_t(header.size) + (header.size & 1));
            continue;
        }
        uint32_t type = 0;
        if (header.size < 4 || !readFourCC(type))
            return fail("a LIST chunk without a valid list type");
        const uint32_t remaining = header.size - 4;
        if (type == riffId("hdrl")) {
            if (!parseMainHeader())
                return fail("its header list does not start with a whole 'avih' chunk");
        } else if (type == riffId("strl")) {
            const int64_t end = m_reader.position() + remaining;
            if (!parseStreamList(remaining))
                return false; // closed and logged
            // Counted for each stream list, whatever its kind, because data chunk ids number the
            // streams in this order. It is raised only after parsing, so the first list is stream
            // 0, matching "00dc".
            ++m_streamLists;
            m_reader.seek(end);
        } else if (type == riffId("movi")) {
            // Points at the 'movi' type itself, 4 bytes back, because legacy index offsets count
            // from there. With 'movi' at 2048, an entry offset of 4 names the chunk header at
            // 2052.
            moviStart = m_reader.position() - 4;
            moviEnd = m_reader.position() + remaining + (remaining & 1);
            break;
        } else if (type != riffId("rec ") && type != riffId("INFO")) {
            skip(uint64_t(remaining) + (remaining & 1));
        }
    }
    if (!m_hasVideoStream)
        return fail("no picture stream header before the 'movi' list");
    // Without OpenDML indexes the legacy index is the only way to the frames.
    if (!m_hasSuperIndex && !readLegacyIndex(moviStart, moviEnd))
        return fail("no picture stream with an OpenDML index ('indx') or a whole legacy index ('idx1')");
    // Reached with an empty table when only sound had an index, or when the legacy index named no
    // chunk of the picture stream.
    if (m_videoIndex.empty())
        return fail("no picture stream with an OpenDML index ('indx') or a legacy index ('idx1') listing its frames");
    return true;
}

bool AviReader::parseMainHeader()
{
    ChunkHeader header;
    if (!readHeader(header) || header.id != riffId("avih"))
        return false;
    // Takes no more than the array holds and skips the rest. A shorter header leaves the tail at
    // the zeros close() put there.
    const uint32_t kept = std::min(header.size, kMainHeaderSize);
    if (!readBytes(m_mainHeader.data(), kept))
        return false;
    skip(uint64_t(header.size - kept) + (header.size & 1));
    return true;
}

// `remaining` counts down the list's bytes and must end at exactly 0. A list body of 100 bytes
// with a 56-byte 'strh' and a 28-byte 'strf' goes 100, 36, 0. A header that cannot be read leaves
// the loop with bytes still to go, and so fails at the check after it. Failures are logged and the
// file closed here, so the caller just returns.
bool AviReader::parseStreamList(int64_t remaining)
{
    while (remaining > 0) {
        ChunkHeader header;
        if (!readHeader(header))
            break;
        remaining -= 8;
        if (int64_t(header.size) > remaining) {
            TSY_LOG("AVI file %s: the stream header chunk '%s' of %u bytes is larger than its list\n",
                    m_path.c_str(), idText(header.id).c_str(), header.size);
            close();
            return false;
        }
        const int64_t end = m_reader.position() + header.size;
        bool parsed = true;
        if (header.id == riffId("strh")) {
            std::array<uint8_t, kStreamHeaderSize> streamHeader{};
            parsed = readBytes(streamHeader.data(), std::min(header.size, kStreamHeaderSize));
            // Only the picture stream's header is kept: sound is described by its format.
            if (parsed && le32(streamHeader, 0) == riffId("vids")) {
                m_videoStreamHeader = streamHeader;
                m_hasVideoStream = true;
                // m_streamLists has not yet been raised for this list, so it is this stream's own
                // number.
                m_videoStreamNumber = m_streamLists;
            }
        } else if (header.id == riffId("strf")) {
            uint32_t looked = std::min(header.size, kAudioFormatSize);
            // Peeking leaves the position alone, so the chosen branch still reads the format from
            // its first byte. The two leading bytes tell the kinds apart: a sound format starts
            // with its tag, while a picture's BITMAPINFOHEADER starts with its own size, normally
            // 40.
            const uint8_t* first = m_reader.peek(looked);
            const uint16_t tag = looked >= 2 ? uint16_t(first[0] | first[1] << 8) : 0;
            if (tag == kFormatPcm || tag == kFormatExtensible) {
                m_audioFormat = {};
                parsed = readBytes(m_audioFormat.data(), std::min(header.size, kAudioFormatSize));
                m_audioStreamNumber = m_streamLists;
            } else {
                m_videoFormat = {};
                parsed = readBytes(m_videoFormat.data(), std::min(header.size, kVideoFormatSize));
            }
        } else if (header.id == riffId("vprp")) {
            // Fields per frame are the 32-bit value at byte 32 of the video properties.
            constexpr uint32_t kPropertiesSize = 36;
            std::array<uint8_t, kPropertiesSize> properties{};
            // Properties that are too short or unreadable count as progressive instead of failing
            // the open. A value of 2 fields per frame gives interlaced, 1 does not.
            m_interlaced = header.size >= kPropertiesSize && readBytes(properties.data(), kPropertiesSize)
                           && le32(properties, 32) > 1;
        } else if (header.id == riffId("indx")) {
            m_hasSuperIndex = true;
            // This jumps to wherever the standard indexes lie in the file. The seek to `end` after
            // the branches brings the walk back to this list, which is why `end` is worked out
            // before any branch runs.
            parsed = parseSuperIndex(header);
        }
        if (!parsed) {
            TSY_LOG("AVI file %s: the stream header chunk '%s' of %u bytes could not be read\n", m_path.c_str(),
                    idText(header.id).c_str(), header.size);
            close();
            return false;
        }
        // Whatever each chunk left unread, and its pad byte.
        m_reader.seek(end + (header.size & 1));
        remaining -= int64_t(header.size) + (header.size & 1);
    }
    if (remaining != 0) {
        TSY_LOG("AVI file %s: a stream list ends inside a chunk\n", m_path.c_str());
        close();
        return false;
    }
    return true;
}

bool AviReader::parseSuperIndex(const ChunkHeader& header)
{
    const int64_t start = m_reader.position();
    std::array<uint8_t, kSuperIndexHeaderSize> indexHeader{};
    if (header.size < kSuperIndexHeaderSize || !readBytes(indexHeader.data(), kSuperIndexHeaderSize))
        return false;
    const uint32_t entries = le32(indexHeader, 4);
    // Dividing the space avoids the overflow that multiplying an arbitrary entry count could
    // cause. A chunk of 56 bytes has (56 - 24) / 16 = 2 entries at most.
    if (entries > (header.size - kSuperIndexHeaderSize) / kSuperIndexEntrySize) {
        TSY_LOG("AVI file %s: the super index lists %u standard indexes, more than its %u bytes hold\n",
                m_path.c_str(), entries, header.size);
        return false;
    }
    for (uint32_t entry = 0; entry < entries; ++entry) {
        uint8_t offset[8];
        // Each entry is sought afresh, as reading the previous standard index moved the position
        // away: entry 3 starts 24 + 3 * 16 = 72 bytes into the chunk. Checking indexesFit() after
        // each index stops entries that repeat the same index from growing the tables without
        // limit.
        m_reader.seek(start + kSuperIndexHeaderSize + int64_t(entry) * kSuperIndexEntrySize);
        if (!readBytes(offset, sizeof offset) || !readStandardIndex(load64(offset), entry) || !indexesFit())
            return false;
    }
    return true;
}

bool AviReader::readStandardIndex(uint64_t offset, uint32_t number)
{
    ChunkHeader header;
    std::array<uint8_t, kStandardIndexHeaderSize> indexHeader{};
    // Compared while still unsigned: a huge offset cast to int64_t first would turn negative and
    // pass as small.
    bool whole = offset <= uint64_t(m_reader.size());
    if (whole) {
        m_reader.seek(int64_t(offset));
        whole = readHeader(header) && header.size >= kStandardIndexHeaderSize
                && readBytes(indexHeader.data(), kStandardIndexHeaderSize);
    }
    if (!whole) {
        TSY_LOG("AVI file %s: standard index %u at offset %" PRIu64 " is not a whole chunk of the file\n",
                m_path.c_str(), number, offset);
        return false;
    }
    const uint8_t indexType = indexHeader[3];
    const uint32_t entries = le32(indexHeader, 4);
    const uint32_t kind = chunkKind(le32(indexHeader, 8));
    const uint64_t base = le32(indexHeader, 12) | uint64_t(le32(indexHeader, 16)) << 32;
    // Type 0 is an index of further indexes, not of chunks. It adds nothing and is no error.
    if (indexType == 0)
        return true;
    if (entries > (header.size - kStandardIndexHeaderSize) / kStandardIndexEntrySize) {
        TSY_LOG("AVI file %s: standard index %u at offset %" PRIu64 " lists %u chunks, more than its %u bytes hold\n",
                m_path.c_str(), number, offset, entries, header.size);
        return false;
    }
    const bool video = kind == kKindCompressed || kind == kKindUncompressed;
    if (!video && kind != kKindSound)
        return true;
    std::vector<uint8_t> table(size_t(entries) * kStandardIndexEntrySize);
    if (!readBytes(table.data(), table.size()))
        return false;
    for (uint32_t i = 0; i < entries; ++i) {
        const uint8_t* entry = table.data() + size_t(i) * kStandardIndexEntrySize;
        // Standard index offsets lead to the chunk's data, past its header, and count from a
        // 64-bit base, which is how 32-bit entries reach beyond 4 GB.
        const uint64_t chunk = base + load32(entry);
        const uint32_t size = load32(entry + 4);
        if (video)
            m_videoIndex.push_back({chunk, size & 0x7FFFFFFFu});
        else
            appendSoundChunk(chunk, size);
    }
    return true;
}

// Positions are running totals, so chunks must be added in playing order. At 6 bytes per sample
// frame, a chunk of 11520 bytes holds 1920 samples and the next one starts at sample 1920. Bytes
// short of a whole sample frame are not counted, and an unknown frame size gives a count of 0. The
// frame size is asked for here, so the sound format has to be known before its index is read.
void AviReader::appendSoundChunk(uint64_t offset, uint32_t size)
{
    const uint32_t frameSize = audioFrameSize();
    const AviAudioIndexEntry* last = m_audioIndex.empty() ? nullptr : &m_audioIndex.back();
    const uint64_t first = last ? last->firstSample + last->sampleCount : 0;
    m_audioIndex.push_back({offset, size, frameSize ? size / frameSize : 0, first});
}

// Walks the chunks behind the 'movi' list until 'idx1' turns up, then fills both tables in index
// order. An index without any stream entry returns true with the tables empty, and open() then
// rejects the file.
bool AviReader::readLegacyIndex(int64_t moviStart, int64_t moviEnd)
{
    m_reader.seek(moviEnd);
    ChunkHeader header;
    for (;;) {
        const int64_t at = m_reader.position();
        if (at >= m_reader.size()) {
            TSY_LOG("AVI file %s: no legacy index ('idx1') follows the 'movi' list\n", m_path.c_str());
            return false;
        }
        if (!readHeader(header)) {
            TSY_LOG("AVI file %s: the chunk header at offset %" PRId64 " after the 'movi' list ('%s', %u bytes) is "
                    "damaged or runs past the end of the file\n",
                    m_path.c_str(), at, idText(header.id).c_str(), header.size);
            return false;
        }
        if (header.id == riffId("idx1"))
            break;
        skip(uint64_t(header.size) + (header.size & 1));
    }
    // Rounds down, so a last entry that is cut short is ignored.
    const uint32_t entries = header.size / kLegacyIndexEntrySize;
    std::vector<uint8_t> table(size_t(entries) * kLegacyIndexEntrySize);
    if (!readBytes(table.data(), table.size()))
        return false;
    // The first entry of a stream's data chunk decides where offsets count from ('rec ' entries
    // name lists, whose headers read 'LIST').
    const uint8_t* first = table.data();
    const uint8_t* const tableEnd = table.data() + table.size();
    while (first != tableEnd && streamNumber(load32(first)) < 0)
        first += kLegacyIndexEntrySize;
    if (first == tableEnd)
        return true;
    uint64_t base = 0;
    if (!legacyIndexBase(first, moviStart, base)) {
        TSY_LOG("AVI file %s: the first entry of the legacy index ('%s' at offset %u) points at no such chunk, "
                "counted from the 'movi' list or from the start of the file\n",
                m_path.c_str(), idText(load32(first)).c_str(), load32(first + 8));
        return false;
    }
    for (uint32_t i = 0; i < entries; ++i) {
        const uint8_t* entry = table.data() + size_t(i) * kLegacyIndexEntrySize;
        const uint32_t id = load32(entry);
        const int32_t number = streamNumber(id);
        const uint32_t kind = chunkKind(id);
        // The entry gives the chunk's header; the indexes here hold where its data starts.
        const uint64_t chunk = base + load32(entry + 8) + kChunkHeaderSize;
        // No bit is masked off here: this index keeps its flags in a field of their own.
        const uint32_t size = load32(entry + 12);
        if (number < 0)
            continue;
        // Only the streams whose headers were kept are listed; entries of a further sound or
        // picture stream are passed over.
        if (number == m_videoStreamNumber && (kind == kKindCompressed || kind == kKindUncompressed))
            m_videoIndex.push_back({chunk, size});
        else if (number == m_audioStreamNumber && kind == kKindSound)
            appendSoundChunk(chunk, size);
    }
    return indexesFit();
}

// Writers differ on where offsets count from, so both starting points are tried and the first one
// with the entry's own id stored at that place wins. With 'movi' at 2048, an offset of 4 is found
// at 2052 from the list, while an offset of 2052 is looked for at 4100 and then at 2052 from the
// file's start. That one entry settles the base for the whole index.
bool AviReader::legacyIndexBase(const uint8_t* first, int64_t moviStart, uint64_t& base)
{
    const uint32_t id = load32(first);
    const uint64_t offset = load32(first + 8);
    for (const uint64_t candidate : {uint64_t(moviStart), uint64_t(0)}) {
        if (candidate + offset + kChunkHeaderSize > uint64_t(m_reader.size()))
            continue;
        m_reader.seek(int64_t(candidate + offset));
        uint8_t stored[4];
        if (readBytes(stored, sizeof stored) && load32(stored) == id) {
            base = candidate;
            return true;
        }
    }
    return false;
}

bool AviReader::indexesFit() const
{
    const uint64_t listed = uint64_t(m_videoIndex.size()) + m_audioIndex.size();
    if (listed <= uint64_t(m_file.size) / kChunkHeaderSize)
        return true;
    TSY_LOG("AVI file %s: its indexes list %" PRIu64 " chunks, more than the file's %" PRId64 " bytes hold\n",
            m_path.c_str(), listed, m_file.size);
    return false;
}

void AviReader::close()
{
    m_videoIndex.clear();
    m_audioIndex.clear();
    // The reader lets go of the file before the file is closed, so it never points at a closed
    // one.
    m_reader.setFile(nullptr);
    m_file.close();
    m_hasVideoStream = false;
    m_interlaced = false;
    m_hasSuperIndex = false;
    // Stream numbering has to restart at 0, or the next file's streams would not match its chunk
    // ids.
    m_streamLists = 0;
    m_videoStreamNumber = -1;
    m_audioStreamNumber = -1;
    m_cineFormFormat = 0;
    m_mainHeader = {};
    m_videoStreamHeader = {};
    m_videoFormat = {};
    m_audioFormat = {};
}

// Opening does not compare single entries with the file's length, so it is done here for the frame
// wanted. An index past the table fails without a log line; a frame that is cut off is logged.
bool AviReader::frameInFile(uint32_t index) const
{
    if (index >= m_videoIndex.size())
        return false;
    const AviVideoIndexEntry& entry = m_videoIndex[index];
    if (entry.offset + entry.size <= uint64_t(m_file.size))
        return true;
    TSY_LOG("AVI file %s: frame %u (%u bytes at offset %" PRIu64 ") runs past the end of the file (%" PRId64
            " bytes)\n",
            m_path.c_str(), index, entry.size, entry.offset, m_file.size);
    return false;
}

bool AviReader::readVideoFrame(uint8_t* destination, uint32_t size, uint32_t index)
{
    // frameInFile() has to come before the size test, because it is what proves the index valid
    // for the table. `size` may be less than the stored frame, which reads just its beginning.
    if (!destination || size == 0 || !frameInFile(index) || size > m_videoIndex[index].size)
        return false;
    m_reader.seek(int64_t(m_videoIndex[index].offset));
    if (readBytes(destination, size))
        return true;
    TSY_LOG("AVI file %s: frame %u could not be read\n", m_path.c_str(), index);
    return false;
}

bool AviReader::readAudio(uint8_t* destination, uint32_t bytes, uint64_t firstSample)
{
    const uint32_t frameSize = audioFrameSize();
    if (!destination || m_audioIndex.empty() || frameSize == 0)
        return false;
    const AviAudioIndexEntry& last = m_audioIndex.back();
    // A start right at the end of the sound is still accepted; anything beyond it is refused.
    if (firstSample < m_audioIndex.front().firstSample || firstSample > last.firstSample + last.sampleCount)
        return false;
    // The last chunk that starts at or before the first sample wanted.
    auto chunk = std::upper_bound(m_audioIndex.begin(), m_audioIndex.end(), firstSample,
                                  [](uint64_t sample, const AviAudioIndexEntry& e) { return sample < e.firstSample; });
    // Stepping back is valid because the first entry starts at or before firstSample. With chunks
    // of 1920 samples and 6 bytes per sample frame, sample 2000 finds the third chunk, steps back
    // to the second, which starts at 1920, and skips 80 * 6 = 480 bytes.
    --chunk;
    uint64_t skipBytes = (firstSample - chunk->firstSample) * frameSize;
    std::vector<uint8_t> data;
    // Only the first chunk is entered partway; the loop step clears skipBytes, also after
    // `continue`, so later chunks are copied from their start. A failure in a later chunk leaves
    // the destination partly filled.
    for (; bytes > 0 && chunk != m_audioIndex.end(); ++chunk, skipBytes = 0) {
        if (chunk->offset + chunk->size > uint64_t(m_file.size)) {
            TSY_LOG("AVI file %s: sound chunk %zu (%u bytes at offset %" PRIu64 ") runs past the end of the file\n",
                    m_path.c_str(), size_t(chunk - m_audioIndex.begin()), chunk->size, chunk->offset);
            return false;
        }
        data.resize(chunk->size);
        m_reader.seek(int64_t(chunk->offset));
        if (!readBytes(data.data(), data.size()))
            return false;
        if (skipBytes >= data.size())
            continue;
        const auto copied = uint32_t(std::min<uint64_t>(bytes, data.size() - skipBytes));
        std::memcpy(destination, data.data() + skipBytes, copied);
        destination += copied;
        bytes -= copied;
    }
    // Sound the index does not reach is silence, never what the block held before.
    std::memset(destination, 0, bytes);
    return true;
}

int32_t AviReader::getCineFormFormat()
{
    if (videoCompression() != riffId("CFHD") || m_videoIndex.empty())
        return 0;
    const uint32_t size = m_videoIndex.front().size;
    std::vector<uint8_t> sample;
    // The size comes from the index, so it is compared with the file's length before that much
    // memory is taken.
    if (size != 0 && size <= uint64_t(m_file.size)) {
        sample.resize(size);
        if (!readVideoFrame(sample.data(), size, 0))
            sample.clear();
    }
    CineFormProbe probe;
    // A first frame that cannot be read or probed leaves the stored value as it was, which is 0
    // after close() until a probe succeeds.
    if (!sample.empty() && probe.prepare(sample.data(), sample.size()))
        m_cineFormFormat = probe.pixelFormatIndex();
    return m_cineFormFormat;
}
