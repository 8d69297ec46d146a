#pragma once
// The RIFF parser of the AVI reader: the headers of an AVI file as the system's AVI writer makes
// it (one picture stream, optionally one PCM sound stream) and its OpenDML indexes, the 'indx'
// super index of each stream and the standard index chunks it points to. Files without OpenDML
// indexes (FFmpeg writes them only into files past 1 GB) are read through their legacy 'idx1'
// index after the 'movi' list, whose offsets count from the list or from the start of the file.
// The 'movi' list itself is never walked, so a file with neither index does not open.
//
// The file may be damaged: every size, count and offset it gives is checked against the file
// before it is used, and what does not fit is refused with a log line naming the chunk or frame.

#include "utils/CachedReader.h"
#include "utils/InputFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct AviVideoIndexEntry {
    uint64_t offset = 0; // of the chunk's data
    uint32_t size = 0; // key-frame flag (bit 31) cleared
};

struct AviAudioIndexEntry {
    uint64_t offset = 0;
    uint32_t size = 0;
    uint32_t sampleCount = 0;
    uint64_t firstSample = 0;
};

class AviReader {
public:
    // Byte sizes of the header records kept as the file stores them.
    static constexpr uint32_t kMainHeaderSize = 56;
    static constexpr uint32_t kStreamHeaderSize = 56;
    static constexpr uint32_t kVideoFormatSize = 40;
    static constexpr uint32_t kAudioFormatSize = 20;

    // A four-character code as the file stores it, first character in the low byte.
    static constexpr uint32_t code(const char (&text)[5])
    {
        return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16
               | uint32_t(uint8_t(text[3])) << 24;
    }

    AviReader() = default;
    AviReader(const AviReader&) = delete;
    AviReader& operator=(const AviReader&) = delete;

    // Closes what was open, then reads the headers and indexes of `path`. True when a picture
    // stream was described and its index lists at least one frame.
    bool open(const std::string& path);
    void close();

    // False for a frame the index does not list and, with a log line, for one whose chunk the
    // file does not hold whole.
    bool frameInFile(uint32_t index) const;
    // Copies the first `size` bytes of frame `index`'s chunk; false for a frame that is not in
    // the file (see frameInFile) and when the copy comes up short.
    bool readVideoFrame(uint8_t* destination, uint32_t size, uint32_t index);
    // Copies `bytes` bytes of PCM sound starting at sample `firstSample` of the sound index.
    // Bytes past the last indexed chunk read as silence; false for a start outside the indexed
    // sound and for a chunk the file does not hold whole.
    bool readAudio(uint8_t* destination, uint32_t bytes, uint64_t firstSample);
    // The CineForm output format of the first frame (0 '2vuy', 1 'v210', 2 'r210'), 0 when the
    // stream is not CineForm or its first frame cannot be probed.
    int32_t getCineFormFormat();

    const std::vector<AviVideoIndexEntry>& videoIndex() const { return m_videoIndex; }
    int64_t fileSize() const { return m_file.size; }
    // The picture stream has two fields a frame, by its 'vprp' chunk.
    bool interlaced() const { return m_interlaced; }

    // Fields of the header records.
    uint32_t width() const { return le32(m_mainHeader, 32); }
    uint32_t height() const { return le32(m_mainHeader, 36); }
    uint32_t videoScale() const { return le32(m_videoStreamHeader, 20); }
    uint32_t videoRate() const { return le32(m_videoStreamHeader, 24); }
    uint32_t videoCompression() const { return le32(m_videoFormat, 16); }
    uint16_t audioFormatTag() const { return le16(m_audioFormat, 0); }
    uint16_t audioChannels() const { return le16(m_audioFormat, 2); }
    uint16_t audioBitsPerSample() const { return le16(m_audioFormat, 14); }
    // Bytes of one sample of every channel; 0 when the sound format does not give whole bytes.
    uint32_t audioFrameSize() const { return uint32_t(audioBitsPerSample() / 8) * audioChannels(); }

private:
    struct ChunkHeader {
        uint32_t id = 0; // as stored: first character in the low byte
        uint32_t size = 0;
    };

    bool readHeader(ChunkHeader& header);
    bool readFourCC(uint32_t& code);
    // Copies `length` bytes at the current position; false when the file holds fewer.
    bool readBytes(uint8_t* destination, uint64_t length);
    void skip(uint64_t length);
    bool parseMainHeader();
    bool parseStreamList(int64_t remaining);
    bool parseSuperIndex(const ChunkHeader& header);
    // Reads the 'idx1' chunk that follows the 'movi' list, whose type starts at `moviStart`
    // and which ends at `moviEnd`; false, with a log line, when there is none or it is damaged.
    bool readLegacyIndex(int64_t moviStart, int64_t moviEnd);
    // Where the chunk headers the legacy index points at are counted from: the 'movi' list's
    // type or the start of the file, by the entry `first` (an id and an offset) of a stream's
    // data chunk; false when neither holds a chunk of that id.
    bool legacyIndexBase(const uint8_t* first, int64_t moviStart, uint64_t& base);
    bool readStandardIndex(uint64_t offset, uint32_t number);
    // Appends a sound chunk of `size` bytes at `offset`, its first sample after the last one's.
    void appendSoundChunk(uint64_t offset, uint32_t size);
    // False, with a log line, when the indexes list more chunks than the file has room for.
    bool indexesFit() const;

    template <size_t N>
    static uint32_t le32(const std::array<uint8_t, N>& bytes, size_t at)
    {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16
               | uint32_t(bytes[at + 3]) << 24;
    }
    template <size_t N>
    static uint16_t le16(const std::array<uint8_t, N>& bytes, size_t at)
    {
        return uint16_t(bytes[at] | bytes[at + 1] << 8);
    }

    InputFile m_file;
    CachedReader m_reader;
    std::string m_path;
    std::array<uint8_t, kMainHeaderSize> m_mainHeader{};
    std::array<uint8_t, kStreamHeaderSize> m_videoStreamHeader{};
    std::array<uint8_t, kVideoFormatSize> m_videoFormat{};
    std::array<uint8_t, kAudioFormatSize> m_audioFormat{};
    bool m_hasVideoStream = false;
    bool m_interlaced = false;
    // An 'indx' chunk was in a stream list: the legacy index is then not read.
    bool m_hasSuperIndex = false;
    // The stream lists read so far, and the numbers (in chunk ids) of the picture stream and of
    // the sound stream, -1 until their headers are read.
    int32_t m_streamLists = 0;
    int32_t m_videoStreamNumber = -1;
    int32_t m_audioStreamNumber = -1;
    int32_t m_cineFormFormat = 0;
    std::vector<AviVideoIndexEntry> m_videoIndex;
    std::vector<AviAudioIndexEntry> m_audioIndex;
};
