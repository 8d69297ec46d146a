/*
 * Lays out an OpenDML AVI file as a chain of RIFF segments. The calls run start, describeStreams,
 * writeChunks for each frame, and finish. Every kRefreshInterval frames the chunks added since the
 * last refresh get standard indexes, and the super indexes, lengths and sizes near the front are
 * patched to match, so the file is readable while it grows. A full segment is closed, its indexes
 * are merged into one, and the next begins. Data is committed to the AviFileOutput before anything
 * that points to it.
 */
#include "writers/avi/AviRiffWriter.h"

#include "base/TessarayDbg.h"

#include <array>
#include <string>

namespace {

// These sizes must match the fields written below. The main header, for example, is ten 4-byte
// fields and 16 zero bytes, 56 in all.
constexpr uint32_t kAvihSize = 56;
constexpr uint32_t kStrhSize = 56;
constexpr uint32_t kVideoStrfSize = 40;
constexpr uint32_t kAudioStrfSize = 40;
constexpr uint32_t kIndexHeaderSize = 24; // of an "ix##" chunk, after its own 8 bytes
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
    // The output is borrowed: it must stay valid until finish, which drops the pointer without
    // closing the file.
    m_out = output;
    beginSegment();
}

void AviRiffWriter::beginSegment()
{
    const int64_t position = m_out->end();
    m_out->putFourCC("RIFF");
    m_out->put32(0);
    // The first segment holds the headers, so its "movi" list is opened later by writeHeaders.
    // Later segments have no headers and open theirs at once. The zero sizes are placeholders that
    // writeTablesAndSizes fills in.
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
    m_videoIndex.beginSegment();
    m_audioIndex.beginSegment();
    m_segmentClosed = false;
}

bool AviRiffWriter::describeStreams(const TessarayEncoderParams& params, uint32_t bytesPerSample)
{
    AviVideoStreamInfo video;
    std::string reason;
    // A sample width of 0 means it is not known, and the default is taken.
    const uint32_t sampleWidth = bytesPerSample != 0 ? bytesPerSample : AviAudioStreamInfo::kDefaultBytesPerSample;
    // Both streams are checked before either is stored, so a refusal leaves no half-described
    // file.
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
    // The headers are written once, and only when there is a picture stream to describe.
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
    // fps100 is the frame rate times 100: 2500 gives 40000 microseconds, and 2997 gives 33366 with
    // the fraction dropped.
    out.put32(100000000 / video.fps100); // microseconds per frame
    out.put32(0); // maximum bytes per second
    out.put32(1); // padding granularity
    out.put32(kAvihHasIndex);
    // The position is remembered because the frame count is known only later; the stream lengths
    // and the "movi" size are handled in the same way.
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
    // The size field lies 4 bytes into the list, and its value leaves out the 8 bytes of id and
    // size.
    out.patch32(headerList + 4, uint32_t(out.end() - headerList - 8));

    // This list stays open: the frames are appended to it, and each refresh brings its size up to
    // date.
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
    // Rate divided by scale gives frames per second, so 30000 over 1001 stands for 29.97.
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
    out.put32(kVideoStrfSize);
    out.put32(video.width);
    out.put32(video.height);
    out.put16(1); // planes
    out.put16(24); // bit count
    putFourCCValue(out, video.fourcc);
    out.put32(video.width * video.height * 4); // image size
    out.putZeros(16);

    // The entries-in-use field follows the chunk header and the entry layout.
    m_videoIndex.reset(out.end() + 12, "00dc");
    // The position handed to reset was computed from the current end, so this chunk must be the
    // next thing appended.
    const std::vector<uint8_t> superIndex = AviSuperIndex::emptyChunk("00dc");
    out.put(superIndex.data(), superIndex.size());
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
    // With scale 1 and the sample rate as rate, the stream's length counts sample frames, the unit
    // placeStandardIndex uses for sound.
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
    // The 22 bytes that follow are the valid bits (2), the channel mask (4) and the sub-format
    // (16).
    out.put16(22); // extension size
    out.put16(uint16_t(audio.bytesPerSample * 8)); // valid bits
    out.put32(audio.channelMask());
    out.put(kPcmSubFormat, sizeof kPcmSubFormat);

    // As for the picture, 12 skips the 8-byte chunk header and the 4-byte entry layout to reach
    // the count field.
    m_audioIndex.reset(out.end() + 12, "01wb");
    const std::vector<uint8_t> superIndex = AviSuperIndex::emptyChunk("01wb");
    out.put(superIndex.data(), superIndex.size());
    out.patch32(list + 4, uint32_t(out.end() - list - 8));
}

namespace {

void putChunk(AviFileOutput& out, const char* chunkId, const uint8_t* data, uint32_t length,
              std::deque<AviChunkEntry>& entries)
{
    out.putFourCC(chunkId);
    out.put32(length);
    // Taken after the 8-byte chunk header, so the entry points at the data itself. A 5-byte chunk
    // takes 8 + 5 + 1 = 14 bytes of the file but is listed with size 5.
    entries.push_back({out.end(), length});
    out.put(data, length);
    // RIFF chunks start on even offsets; the pad byte is not part of the chunk's size.
    if (length % 2 != 0)
        out.putZeros(1);
}

} // namespace

bool AviRiffWriter::segmentIsFull(uint64_t frameBytes) const
{
    // An empty segment accepts a frame of any size; otherwise a frame above the limit would start
    // one new segment after another.
    if (m_videoChunks.empty())
        return false;
    // The length counts from the segment's "RIFF" and includes the refresh indexes placed so far.
    // The second test bounds the number of super index entries a segment can use before they are
    // merged.
    return uint64_t(m_out->end() - m_segmentStarts.back()) + frameBytes > m_segmentLimit ||
           m_videoIndex.segmentEntries() >= kRefreshesPerSegment;
}

bool AviRiffWriter::writeChunks(const uint8_t* video, uint32_t videoLength, const uint8_t* audio,
                                uint32_t audioLength)
{
    if (!video || videoLength == 0 || !m_out || m_broken || !m_headerWritten)
        return false;
    const bool withAudio = hasAudioStream() && audio && audioLength != 0;
    // 16 covers two chunk headers and 2 the possible pad bytes: 1000 bytes of picture and 500 of
    // sound count as 1518.
    const uint64_t frameBytes = uint64_t(videoLength) + (withAudio ? audioLength : 0) + 16 + 2;
    // Kept because beginSegment overwrites both, and a failed frame has to restore them.
    const int64_t moviList = m_moviList;
    const int64_t moviSize = m_patch.moviSize;
    bool segmentBegun = false;
    if (m_segmentClosed || segmentIsFull(frameBytes)) {
        // If the segment cannot be closed, this frame is refused before any of it is appended, and
        // the next one tries again.
        if (!closeSegment())
            return false;
        // A new segment may need an entry for each of its refreshes and one more for the refresh
        // at its close. Room for them all is required now, since the table was laid out with a
        // fixed size in the headers.
        if (m_videoIndex.size() + kRefreshesPerSegment + 1 > AviSuperIndex::kEntries) {
            TSY_LOG("AviWriter: the super index is full after %zu segments", m_segmentStarts.size());
            return false;
        }
        beginSegment();
        segmentBegun = true;
    }

    // Taken after a possible change of segment, because closeSegment empties both lists.
    const size_t videoEntries = m_videoChunks.size();
    const size_t audioEntries = m_audioChunks.size();
    putChunk(*m_out, "00dc", video, videoLength, m_videoChunks);
    if (withAudio)
        putChunk(*m_out, "01wb", audio, audioLength, m_audioChunks);
    // The refresh this frame completes reaches the file with it, so that a medium that has no
    // room for the index refuses the frame as well.
    const bool refreshDue = (m_framesWritten + 1) % kRefreshInterval == 0;
    // The indexes are only appended here. The tables must not refer to them until the commit below
    // has succeeded.
    const PlacedIndexes placed = refreshDue ? placeIndexes(m_videoIndexed, m_audioIndexed) : PlacedIndexes{};
    if (m_out->commit()) {
        m_committedOnce = true;
        ++m_framesWritten;
        return !refreshDue || publishRefresh(placed);
    }

    // The frame did not reach the file: cut it off again, with whatever was gathered for it.
    m_out->rollBack();
    // The entries of the chunks just cut off have to go too, or the next index would point at data
    // that is not there.
    m_videoChunks.resize(videoEntries);
    m_audioChunks.resize(audioEntries);
    // Before the first commit the RIFF start and the headers are pending along with the frame, so
    // the rollback discards them as well. Nothing remains to continue from, and m_broken makes
    // later frames fail.
    if (!m_committedOnce) {
        m_broken = true;
    } else if (segmentBegun) {
        // The segment before stays closed; the next frame begins the new one again.
        m_segmentStarts.pop_back();
        // The new segment's list has been cut off, so these must point into the previous segment
        // again; finish patches the sizes through them.
        m_moviList = moviList;
        m_patch.moviSize = moviSize;
        m_segmentClosed = true;
    }
    return false;
}

// Each start value is the first chunk not yet listed; 0 lists the whole segment. Without new sound
// the audio entry stays as constructed, and callers recognise that by its size of 0.
AviRiffWriter::PlacedIndexes AviRiffWriter::placeIndexes(size_t videoFrom, size_t audioFrom)
{
    PlacedIndexes placed;
    placed.video = placeStandardIndex("ix00", "00dc", m_videoChunks, videoFrom, false);
    if (m_audioChunks.size() > audioFrom)
        placed.audio = placeStandardIndex("ix01", "01wb", m_audioChunks, audioFrom, true);
    return placed;
}

AviSuperIndex::Entry AviRiffWriter::placeStandardIndex(const char* indexId, const char* chunkId,
                                                       const std::deque<AviChunkEntry>& chunks, size_t from,
                                                       bool audio)
{
    AviFileOutput& out = *m_out;
    const auto count = uint32_t(chunks.size() - from);
    const int64_t position = out.end();
    out.putFourCC(indexId);
    // Each chunk takes 8 bytes: three chunks give 3 * 8 + 24 = 48, and the returned entry adds the
    // chunk header for 56.
    out.put32(count * 8 + kIndexHeaderSize);
    out.put16(2); // longs per entry
    out.put(std::array<uint8_t, 2>{0, 1}.data(), 2); // index sub-type, type: an index of chunks
    out.put32(count);
    out.putFourCC(chunkId);
    // The 64-bit base is the position of the segment's "movi" list, so the offsets below fit in 32
    // bits although the file can grow beyond that. The first chunk's data lies at offset 20: 12
    // bytes of list header and 8 of chunk header.
    out.put64(uint64_t(m_moviList));
    out.put32(0);
    uint64_t bytes = 0;
    for (size_t i = from; i < chunks.size(); ++i) {
        out.put32(uint32_t(chunks[i].dataPosition - m_moviList));
        out.put32(chunks[i].size);
        bytes += chunks[i].size;
    }
    // Sound is measured in sample frames, so 288000 bytes at 6 bytes per frame last 48000; for
    // pictures each chunk is one frame.
    const uint32_t duration = audio ? uint32_t(bytes / audioStream().blockAlign()) : count;
    return {uint64_t(position), count * 8 + kIndexHeaderSize + 8, duration};
}

// Call this only after the placed indexes have been committed: the tables patched here point at
// them. Their positions are remembered so that a merge can retire them later.
bool AviRiffWriter::publishRefresh(const PlacedIndexes& placed)
{
    m_videoIndex.add(placed.video);
    m_refreshIndexes.push_back(int64_t(placed.video.offset));
    if (placed.audio.size != 0) {
        m_audioIndex.add(placed.audio);
        m_refreshIndexes.push_back(int64_t(placed.audio.offset));
    }
    // The next refresh starts after these chunks.
    m_videoIndexed = m_videoChunks.size();
    m_audioIndexed = m_audioChunks.size();
    writeTablesAndSizes();
    return m_out->commit();
}

bool AviRiffWriter::refresh()
{
    // Nothing was added since the last refresh, so the tables are already up to date.
    if (m_videoChunks.size() == m_videoIndexed)
        return true;
    const PlacedIndexes placed = placeIndexes(m_videoIndexed, m_audioIndexed);
    if (!m_out->commit()) {
        // Only the index is taken back; the frames it was to list were committed earlier.
        m_out->rollBack();
        return false;
    }
    return publishRefresh(placed);
}

bool AviRiffWriter::closeSegment()
{
    if (m_segmentClosed)
        return true;
    if (!refresh())
        return false;
    // A single index already lists the whole segment, so there is nothing to merge.
    if (m_videoIndex.segmentEntries() > 1)
        mergeSegmentIndexes();
    // The entries are tied to this segment's "movi" list, so the next segment starts with empty
    // lists and both indexed counts at 0.
    m_videoChunks.clear();
    m_audioChunks.clear();
    m_videoIndexed = 0;
    m_audioIndexed = 0;
    m_refreshIndexes.clear();
    m_segmentClosed = true;
    return true;
}

void AviRiffWriter::mergeSegmentIndexes()
{
    // The merge goes in three committed steps: append an index of the whole segment, switch the
    // tables to it, then rename the old ones to "JUNK". A failure at the first two ends the merge
    // with the refresh indexes unrenamed. The rename changes only the id and leaves the size, so a
    // reader walking the chunks steps over them.
    const PlacedIndexes whole = placeIndexes(0, 0);
    if (!m_out->commit()) {
        // The refresh indexes stay in place: they list the same chunks.
        m_out->rollBack();
        return;
    }
    m_videoIndex.mergeSegment(whole.video);
    if (whole.audio.size != 0)
        m_audioIndex.mergeSegment(whole.audio);
    writeTablesAndSizes();
    if (!m_out->commit())
        return;
    // Only now that nothing points at them any more do the refresh indexes become filler.
    for (const int64_t position : m_refreshIndexes)
        m_out->patch(position, "JUNK", 4);
    m_out->commit();
}

void AviRiffWriter::writeTablesAndSizes()
{
    AviFileOutput& out = *m_out;
    // Without headers there are no tables or lengths to patch, and only the RIFF size is set.
    if (m_headerWritten) {
        const std::vector<uint8_t> videoTable = m_videoIndex.tableBytes();
        out.patch(m_videoIndex.countPosition(), videoTable.data(), videoTable.size());
        out.patch32(m_patch.totalFrames, uint32_t(m_videoIndex.duration()));
        out.patch32(m_patch.videoLength, uint32_t(m_videoIndex.duration()));
        if (hasAudioStream()) {
            const std::vector<uint8_t> audioTable = m_audioIndex.tableBytes();
            out.patch(m_audioIndex.countPosition(), audioTable.data(), audioTable.size());
            out.patch32(m_patch.audioLength, uint32_t(m_audioIndex.duration()));
        }
        // moviSize is the position of the size field, so the list's content starts 4 bytes after
        // it.
        out.patch32(m_patch.moviSize, uint32_t(out.end() - m_patch.moviSize - 4));
    }
    const int64_t segment = m_segmentStarts.back();
    // Only the last segment is still growing. One that starts at 0 and ends at 5000 gets 4992,
    // leaving out its id and size field.
    out.patch32(segment + 4, uint32_t(out.end() - segment - 8));
}

bool AviRiffWriter::finish()
{
    // Without an output there is nothing to finish, so a second call succeeds without doing
    // anything.
    if (!m_out)
        return true;
    bool done = true;
    if (!m_broken) {
        done = closeSegment();
        // Whatever the close achieved, the sizes take in every byte in the file, so that a
        // reader walking the chunks also finds frames no index could be written for.
        writeTablesAndSizes();
        // The commit stands first so that it runs even when closing the segment failed.
        done = m_out->commit() && done;
    }
    // Everything tied to the finished file is reset, so start can be called again with another
    // output.
    m_out = nullptr;
    m_segmentStarts.clear();
    m_videoStreams.clear();
    m_audioStreams.clear();
    m_patch = {};
    m_videoIndex = {};
    m_audioIndex = {};
    m_videoChunks.clear();
    m_audioChunks.clear();
    m_videoIndexed = 0;
    m_audioIndexed = 0;
    m_refreshIndexes.clear();
    m_segmentClosed = false;
    m_headerWritten = false;
    m_committedOnce = false;
    m_broken = false;
    m_framesWritten = 0;
    return done;
}
