/*
 * Writes an AVI file as a chain of RIFF segments, each with its own chunk index, tied together by
 * a super index in the header. The calls go start(), describeStreams(), writeChunks() for each
 * frame, then finish(). Sizes and counts are first written as zeros; m_patch and m_segmentStarts
 * remember where, and closeSegment() and finishFile() fill them in. Data is put into the output
 * and made final by commit(), so a failed frame can be rolled back.
 */
#include "writers/AviRiffWriter.h"

#include "base/TessarayDbg.h"

#include <cstring>
#include <string>

namespace {

constexpr uint32_t kAvihSize = 56;
constexpr uint32_t kStrhSize = 56;
constexpr uint32_t kVideoStrfSize = 40;
constexpr uint32_t kAudioStrfSize = 40;
constexpr uint32_t kSuperIndexEntrySize = 16;
constexpr uint32_t kIndexHeaderSize = 24; // of an "indx" or "ix##" chunk, after its own 8 bytes
constexpr uint32_t kSuperIndexSize = kIndexHeaderSize + AviRiffWriter::kSuperIndexEntries * kSuperIndexEntrySize;
constexpr uint32_t kAvihHasIndex = 0x10;
constexpr uint16_t kWaveFormatExtensible = 0xFFFE;
// KSDATAFORMAT_SUBTYPE_PCM, 00000001-0000-0010-8000-00aa00389b71, in its stored byte order.
constexpr uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

void putFourCCValue(AviFileOutput& out, uint32_t code)
{
    // fourCC() keeps the first character in the high byte; the file wants it first.
    const char text[4] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
    out.put(text, 4);
}

} // namespace

void AviRiffWriter::start(AviFileOutput* output)
{
    // The output is not owned and has to stay valid until finish() lets go of it.
    m_out = output;
    beginSegment();
}

void AviRiffWriter::beginSegment()
{
    const int64_t position = m_out->end();
    m_out->putFourCC("RIFF");
    m_out->put32(0);
    // Only the first segment carries headers, so its "movi" list is opened later, by
    // writeHeaders(). The following ones open theirs at once. The test has to come before the new
    // position is stored below.
    if (m_segmentStarts.empty()) {
        m_out->putFourCC("AVI ");
    } else {
        m_out->putFourCC("AVIX");
        m_moviList = m_out->end();
        m_out->putFourCC("LIST");
        m_patch.moviSize = m_out->end();
        m_out->put32(0);
        m_out->putFourCC("movi");
    }
    m_segmentStarts.push_back(position);
}

bool AviRiffWriter::describeStreams(const TessarayEncoderParams& params, uint32_t bytesPerSample)
{
    AviVideoStreamInfo video;
    std::string reason;
    const uint32_t sampleWidth = bytesPerSample != 0 ? bytesPerSample : AviAudioStreamInfo::kDefaultBytesPerSample;
    // Both streams are checked before either is stored, so a refusal leaves the stream lists and
    // the file headers untouched.
    if (!describeAviVideo(params, video, reason) ||
        (params.numAudioChannels != 0 && !checkAviAudio(params.numAudioChannels, sampleWidth, reason))) {
        TSY_LOG("AviWriter: %s", reason.c_str());
        return false;
    }
    m_videoStreams.push_back(video);
    if (params.numAudioChannels > 0) {
        AviAudioStreamInfo audio;
        audio.bytesPerSample = sampleWidth;
        audio.channels = uint16_t(params.numAudioChannels);
        m_audioStreams.push_back(audio);
    }
    writeHeaders();
    return true;
}

void AviRiffWriter::writeHeaders()
{
    // The headers are written once for a file; writeChunks() refuses frames until that has
    // happened.
    if (m_headerWritten || m_videoStreams.empty())
        return;
    const AviVideoStreamInfo& video = m_videoStreams.front();
    AviFileOutput& out = *m_out;

    const int64_t headerList = out.end();
    out.putFourCC("LIST");
    out.put32(0);
    out.putFourCC("hdrl");
    out.putFourCC("avih");
    out.put32(kAvihSize);
    // fps100 is the rate times 100 and must not be zero: 2500 gives 40000 and 2997 gives 33366,
    // rounded down. The exact rate is in the stream header as a fraction.
    out.put32(100000000 / video.fps100); // microseconds per frame
    out.put32(0); // maximum bytes per second
    out.put32(1); // padding granularity
    out.put32(kAvihHasIndex);
    m_patch.totalFrames = out.end();
    out.put32(0);
    out.put32(0); // initial frames
    out.put32(uint32_t(m_videoStreams.size() + m_audioStreams.size()));
    out.put32(video.width * video.height * 4); // suggested buffer size
    out.put32(video.width);
    out.put32(video.height);
    out.putZeros(16);

    writeVideoStreamList(video);
    if (hasAudioStream())
        writeAudioStreamList(m_audioStreams.front());
    // A chunk's size leaves out its own tag and size field, hence the 8. A list from 12 to 4108
    // has its size field at 16 and gets 4088.
    out.patch32(headerList + 4, uint32_t(out.end() - headerList - 8));

    // The position of this tag is also the base from which the segment's chunk index counts its
    // offsets.
    m_moviList = out.end();
    out.putFourCC("LIST");
    m_patch.moviSize = out.end();
    out.put32(0);
    out.putFourCC("movi");
    m_headerWritten = true;
}

void AviRiffWriter::writeVideoStreamList(const AviVideoStreamInfo& video)
{
    AviFileOutput& out = *m_out;
    const int64_t list = out.end();
    out.putFourCC("LIST");
    out.put32(0);
    out.putFourCC("strl");

    out.putFourCC("strh");
    out.put32(kStrhSize);
    out.putFourCC("vids");
    putFourCCValue(out, video.fourcc);
    out.put32(0); // flags
    out.put16(0); // priority
    out.put16(0); // language
    out.put32(0); // initial frames
    out.put32(video.rateDenominator); // scale
    out.put32(video.rateNumerator); // rate
    out.put32(0); // start
    m_patch.videoLength = out.end();
    out.put32(0);
    out.put32(video.width * video.height * 4); // suggested buffer size
    out.put32(0); // quality
    out.put32(0); // sample size
    out.put16(0); // frame rectangle: left, top, right, bottom
    out.put16(0);
    out.put16(uint16_t(video.width));
    out.put16(uint16_t(video.height));

    out.putFourCC("strf");
    out.put32(kVideoStrfSize);
    // The bitmap header begins with its own size, so the value appears a second time after the
    // chunk size.
    out.put32(kVideoStrfSize);
    out.put32(video.width);
    out.put32(video.height);
    out.put16(1); // planes
    out.put16(24); // bit count
    putFourCCValue(out, video.fourcc);
    out.put32(video.width * video.height * 4); // image size
    out.putZeros(16);

    // The super index belongs inside the stream list, so it has to be written before the list's
    // size is patched.
    m_patch.videoSuperIndex = writeSuperIndex("00dc", m_patch.videoEntriesInUse);
    out.patch32(list + 4, uint32_t(out.end() - list - 8));
}

void AviRiffWriter::writeAudioStreamList(const AviAudioStreamInfo& audio)
{
    AviFileOutput& out = *m_out;
    const int64_t list = out.end();
    out.putFourCC("LIST");
    out.put32(0);
    out.putFourCC("strl");

    out.putFourCC("strh");
    out.put32(kStrhSize);
    out.putFourCC("auds");
    out.put32(1); // handler
    out.put32(0); // flags
    out.put16(0); // priority
    out.put16(0); // language
    out.put32(0); // initial frames
    // With scale 1 and the sample rate as rate, the stream length counts samples across all
    // channels, the unit in which closeSegment() reports it.
    out.put32(1); // scale
    out.put32(audio.sampleRate); // rate
    out.put32(0); // start
    m_patch.audioLength = out.end();
    out.put32(0);
    out.put32(0); // suggested buffer size
    out.put32(0); // quality
    out.put32(audio.blockAlign()); // sample size
    out.putZeros(8); // frame rectangle

    out.putFourCC("strf");
    out.put32(kAudioStrfSize);
    out.put16(kWaveFormatExtensible);
    out.put16(audio.channels);
    out.put32(audio.sampleRate);
    out.put32(audio.blockAlign() * audio.sampleRate); // average bytes per second
    out.put16(uint16_t(audio.blockAlign()));
    out.put16(uint16_t(audio.bytesPerSample * 8)); // bits per sample
    // These 22 bytes follow the 18 of the basic wave format, which gives the 40 of kAudioStrfSize.
    out.put16(22); // extension size
    out.put16(uint16_t(audio.bytesPerSample * 8)); // valid bits
    out.put32(audio.channelMask());
    out.put(kPcmSubFormat, sizeof kPcmSubFormat);

    m_patch.audioSuperIndex = writeSuperIndex("01wb", m_patch.audioEntriesInUse);
    out.patch32(list + 4, uint32_t(out.end() - list - 8));
}

// Returns the position of entry 0 and stores that of the entry count, so that closeSegment() can
// fill both in later.
int64_t AviRiffWriter::writeSuperIndex(const char* chunkId, int64_t& entriesInUse)
{
    AviFileOutput& out = *m_out;
    out.putFourCC("indx");
    out.put32(kSuperIndexSize);
    out.put16(4); // longs per entry
    out.put(std::array<uint8_t, 2>{0, 0}.data(), 2); // index sub-type, type: an index of indexes
    entriesInUse = out.end();
    out.put32(0);
    out.putFourCC(chunkId);
    out.putZeros(12);
    const int64_t firstEntry = out.end();
    // The whole table is reserved now because media data follows it and it cannot grow. That
    // limits the number of segments to kSuperIndexEntries.
    out.putZeros(size_t(kSuperIndexEntries) * kSuperIndexEntrySize);
    return firstEntry;
}

void AviRiffWriter::putChunk(const char* chunkId, const uint8_t* data, uint32_t length,
                             std::deque<AviChunkEntry>& entries)
{
    AviFileOutput& out = *m_out;
    out.putFourCC(chunkId);
    out.put32(length);
    // The position is taken after the 8 header bytes, as the index points to the data itself.
    entries.push_back({out.end(), length});
    out.put(data, length);
    // RIFF chunks start on even offsets; the pad byte is not part of the chunk's size.
    if (length % 2 != 0)
        out.putZeros(1);
}

bool AviRiffWriter::writeChunks(const uint8_t* video, uint32_t videoLength, const uint8_t* audio,
                                uint32_t audioLength)
{
    if (!video || videoLength == 0 || !m_out || m_broken || !m_headerWritten)
        return false;
    // A frame without audio is accepted even when the file has an audio stream.
    const bool withAudio = hasAudioStream() && audio && audioLength != 0;
    // An upper bound: 16 for two chunk headers of 8 bytes and 2 for two possible pad bytes. It is
    // 64 bits wide so that two large lengths cannot wrap.
    const uint64_t frameBytes = uint64_t(videoLength) + (withAudio ? audioLength : 0) + 16 + 2;
    bool segmentBegun = false;
    // A segment without frames takes its first one whatever its size, so an oversized frame cannot
    // open segments endlessly.
    if (!m_videoChunks.empty() && uint64_t(m_out->end() - m_segmentStarts.back()) + frameBytes > m_segmentLimit) {
        // Each segment uses one entry of the reserved table. The frame is refused before anything
        // changes, and the file can still be finished.
        if (m_segmentStarts.size() >= kSuperIndexEntries) {
            TSY_LOG("AviWriter: the super index is full after %zu segments", m_segmentStarts.size());
            return false;
        }
        if (!closeSegment())
            return false;
        beginSegment();
        segmentBegun = true;
    }

    // Counted after a possible closeSegment(), which empties both lists, so the counts fit the
    // segment that the frame goes into.
    const size_t videoEntries = m_videoChunks.size();
    const size_t audioEntries = m_audioChunks.size();
    putChunk("00dc", video, videoLength, m_videoChunks);
    if (withAudio)
        putChunk("01wb", audio, audioLength, m_audioChunks);
    if (m_out->commit()) {
        m_committedOnce = true;
        return true;
    }

    // The frame did not reach the file: cut it off again, with whatever was gathered for it.
    m_out->rollBack();
    m_videoChunks.resize(videoEntries);
    m_audioChunks.resize(audioEntries);
    // Until a first commit succeeds, the file headers are still part of what was rolled back. No
    // valid file can follow, so later frames are refused and finish() writes nothing more.
    if (!m_committedOnce)
        m_broken = true;
    else if (segmentBegun)
        m_segmentStarts.pop_back();
    return false;
}

int64_t AviRiffWriter::writeStandardIndex(const char* indexId, const char* chunkId,
                                          const std::deque<AviChunkEntry>& chunks)
{
    AviFileOutput& out = *m_out;
    const int64_t position = out.end();
    out.putFourCC(indexId);
    // 100 chunks give 824 bytes. The super index counts the chunk's own 8 header bytes too and
    // records 832.
    out.put32(uint32_t(chunks.size() * 8 + kIndexHeaderSize));
    out.put16(2); // longs per entry
    out.put(std::array<uint8_t, 2>{0, 1}.data(), 2); // index sub-type, type: an index of chunks
    out.put32(uint32_t(chunks.size()));
    out.putFourCC(chunkId);
    out.put64(uint64_t(m_moviList));
    out.put32(0);
    for (const AviChunkEntry& chunk : chunks) {
        // Offsets are relative to the segment's "LIST" tag, which keeps them within 32 bits in a
        // long file. The first chunk's data lies at offset 20: 12 bytes of list head and 8 of
        // chunk header. The index must be written before beginSegment() moves m_moviList.
        out.put32(uint32_t(chunk.dataPosition - m_moviList));
        out.put32(chunk.size);
    }
    return position;
}

bool AviRiffWriter::closeSegment()
{
    if (m_videoChunks.empty())
        return true;
    // The indexes are appended inside the "movi" list, whose size is patched further down and so
    // includes them.
    const int64_t videoIndex = writeStandardIndex("ix00", "00dc", m_videoChunks);
    const int64_t audioIndex = m_audioChunks.empty() ? 0 : writeStandardIndex("ix01", "01wb", m_audioChunks);
    if (!m_out->commit()) {
        // The frames stay in the file; a later close tries the index again.
        m_out->rollBack();
        return false;
    }

    AviFileOutput& out = *m_out;
    // The segment's number from 0 is also its slot in the super index: the third segment is 2, and
    // its entry starts 32 bytes into the table.
    const auto segment = int64_t(m_segmentStarts.size() - 1);
    const auto frames = uint32_t(m_videoChunks.size());
    // The totals grow only after the indexes were committed, so a retry after a failed attempt
    // does not count the frames twice.
    m_totalVideoFrames += frames;
    const int64_t videoEntry = m_patch.videoSuperIndex + segment * kSuperIndexEntrySize;
    out.patch64(videoEntry, uint64_t(videoIndex));
    out.patch32(videoEntry + 8, frames * 8 + kIndexHeaderSize + 8);
    out.patch32(videoEntry + 12, frames);
    out.patch32(m_patch.videoEntriesInUse, uint32_t(segment + 1));

    if (!m_audioChunks.empty()) {
        uint64_t bytes = 0;
        for (const AviChunkEntry& chunk : m_audioChunks)
            bytes += chunk.size;
        // Bytes become samples across all channels: 8008 bytes with a block of 4 are 2002 samples.
        const auto samples = uint32_t(bytes / audioStream().blockAlign());
        m_totalAudioSamples += samples;
        const int64_t audioEntry = m_patch.audioSuperIndex + segment * kSuperIndexEntrySize;
        out.patch64(audioEntry, uint64_t(audioIndex));
        out.patch32(audioEntry + 8, uint32_t(m_audioChunks.size() * 8 + kIndexHeaderSize + 8));
        out.patch32(audioEntry + 12, samples);
        // This is the slot number plus one and not the number of audio indexes, since a segment
        // without audio leaves its zeroed entry in between.
        out.patch32(m_patch.audioEntriesInUse, uint32_t(segment + 1));
    }
    out.patch32(m_patch.totalFrames, m_totalVideoFrames);
    out.patch32(m_patch.videoLength, m_totalVideoFrames);
    if (hasAudioStream())
        out.patch32(m_patch.audioLength, uint32_t(m_totalAudioSamples));
    // m_patch.moviSize is the position of the size field itself, so only its 4 bytes are taken
    // off.
    out.patch32(m_patch.moviSize, uint32_t(out.end() - m_patch.moviSize - 4));
    m_videoChunks.clear();
    m_audioChunks.clear();
    return out.commit();
}

void AviRiffWriter::finishFile()
{
    AviFileOutput& out = *m_out;
    for (size_t i = 0; i < m_segmentStarts.size(); ++i) {
        // A segment ends where the next begins, and the last at the end of the file. With starts
        // at 0 and 1000 the first size is 992. This has to run after closeSegment(), so that the
        // last index is included.
        const int64_t next = i + 1 < m_segmentStarts.size() ? m_segmentStarts[i + 1] : out.end();
        out.patch32(m_segmentStarts[i] + 4, uint32_t(next - m_segmentStarts[i] - 8));
    }
}

bool AviRiffWriter::finish()
{
    if (!m_out)
        return true;
    bool done = true;
    if (!m_broken) {
        done = closeSegment();
        // The segment sizes are filled in even if closing failed, for the frames that already are
        // in the file. The commit comes before `&& done`, so it runs in that case too, and the
        // failure is still returned.
        finishFile();
        done = m_out->commit() && done;
    }
    m_out = nullptr;
    // Everything that belongs to the file is reset so that start() can begin another. The empty
    // list matters most, as beginSegment() recognizes the first segment by it.
    m_segmentStarts.clear();
    m_videoStreams.clear();
    m_audioStreams.clear();
    m_patch = {};
    m_videoChunks.clear();
    m_audioChunks.clear();
    m_headerWritten = false;
    m_committedOnce = false;
    m_broken = false;
    m_totalVideoFrames = 0;
    m_totalAudioSamples = 0;
    return done;
}
