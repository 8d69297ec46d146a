/*
 * Codes an insert's pictures again as whole MPEG-2 GOPs and writes them over the recorded ones in
 * place. open checks the tables, setInsertPoint picks the GOP, and the first addPicture starts the
 * coder with the run-in and lead-in. Pictures go through encode, which queues an output buffer,
 * and collect, which gathers coded samples until the next key frame makes commitGop write the GOP.
 * finish adds the lead-out and flushes, so the last GOP reaches the file only then. Frame and
 * sample numbers here start at 0 while the sample tables count from 1, hence the + 1 and - 1
 * throughout.
 */
#include "writers/insert/XDCAMMOVInsertWriter.h"

#include "base/TessarayDbg.h"
#include "video/Mpeg2StreamAnalysis.h"

#include <algorithm>

namespace {

constexpr uint64_t kCachedOutputBlocks = 16;

// Movie tables are big-endian whatever the host: the bytes 00 00 01 2C read as 300. On failure the
// value is left untouched.
bool readBe32(FILE* file, int64_t offset, uint32_t& value)
{
    uint8_t bytes[4];
    if (fseeko(file, offset, SEEK_SET) != 0 || std::fread(bytes, 1, 4, file) != 4)
        return false;
    value = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    return true;
}

void appendBe32(std::vector<uint8_t>& out, uint32_t value)
{
    out.insert(out.end(), {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)});
}

bool writeAt(FILE* file, int64_t offset, const std::vector<uint8_t>& bytes)
{
    return fseeko(file, offset, SEEK_SET) == 0 && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

} // namespace

// The allocator keeps a pointer to m_aligned, so m_aligned must stay declared before m_allocator:
// it is then built first and destroyed last.
XDCAMMOVInsertWriter::XDCAMMOVInsertWriter(const TessarayEncoderParams& movie)
    : m_movieParams(movie)
    , m_allocator(std::make_shared<TessarayCachedAllocator>(&m_aligned, kCachedOutputBlocks, "cached allocator"))
{
    m_movieParams.pixelFormat = TsyPixelFormat::YUV8;
}

XDCAMMOVInsertWriter::~XDCAMMOVInsertWriter()
{
    // An insert still in progress is completed here, which reads and writes the movie, so the file
    // must still be open. The result is lost; a caller that needs it calls finish first.
    finish();
}

bool XDCAMMOVInsertWriter::open(const mp4::Mp4File& movie, const mp4::Track& video, FILE* file, std::string* why)
{
    // Both pointers are borrowed: the track and the file have to last until the final finish, the
    // destructor's included.
    m_video = &video;
    m_file = file;
    if (!m_samples.open(movie, video, file, why))
        return false;
    const mp4::SampleTable& table = video.samples;
    if (!table.hasSyncTable() || table.syncSamples().empty()) {
        *why = "its video track marks no sync samples";
        return false;
    }
    // The length of the first frame stands for every frame of the track. A movie of one sample has
    // no second time to subtract, and 1 is used.
    const auto second = table.decodeTime(2), first = table.decodeTime(1);
    m_frameTicks = second && first ? int64_t(*second - *first) : 1;
    if (const mp4::Atom* ctts = video.trak->find("mdia.minf.stbl.ctts")) {
        uint32_t count = 0;
        if (!readBe32(file, ctts->bodyOffset() + 4, count)) {
            *why = "its composition offsets cannot be read";
            return false;
        }
        // The entries follow four bytes of version and flags and the four-byte count. Only with as
        // many entries as samples does entry n belong to sample n, so that a GOP's entries can be
        // overwritten without moving the rest.
        m_cttsEntries = ctts->bodyOffset() + 8;
        m_cttsPerSample = count == table.sampleCount();
    }
    // One byte per sample follows the version and flags. A table too short for all samples is
    // ignored, so commitGop never writes past its end.
    if (const mp4::Atom* sdtp = video.trak->find("mdia.minf.stbl.sdtp"))
        if (uint64_t(sdtp->bodySize()) >= 4 + table.sampleCount())
            m_sdtpEntries = sdtp->bodyOffset() + 4;

    // Pictures after an open GOP's start are coded from the GOP before, which the insert changes.
    // Movies list the starts of open GOPs as partial sync samples, or as sync samples; the first
    // GOP of a stream is closed whatever its coder does with the others.
    uint32_t partialSyncs = 0;
    if (const mp4::Atom* stps = video.trak->find("mdia.minf.stbl.stps");
        stps && (!readBe32(file, stps->bodyOffset() + 4, partialSyncs) || partialSyncs > 0)) {
        *why = "its GOPs are not closed";
        return false;
    }
    const std::vector<uint32_t>& syncs = table.syncSamples();
    Sample gop;
    if (!m_samples.read(syncs.front() - 1, gop)) {
        *why = "its first picture cannot be read";
        return false;
    }
    // Taken now because the next read reuses the same buffer for the second GOP's first picture,
    // the one that shows whether later GOPs are closed.
    m_bitRateValue = mpeg2GetBitRateValue(gop.data(), uint32_t(gop.size()));
    if (syncs.size() > 1 &&
        (!m_samples.read(syncs[1] - 1, gop) || !mpeg2IsClosedGop(gop.data(), uint32_t(gop.size())))) {
        *why = "its GOPs are not closed";
        return false;
    }
    return true;
}

// With sync samples 1, 16 and 31, frame 20 searches for 21, finds 31 after it and steps back to
// 16, which is frame 15. A frame before the first sync sample gives 0.
uint64_t XDCAMMOVInsertWriter::syncAtOrBefore(uint64_t frame) const
{
    const std::vector<uint32_t>& syncs = m_video->samples.syncSamples();
    const auto after = std::upper_bound(syncs.begin(), syncs.end(), frame + 1);
    return after == syncs.begin() ? 0 : *(after - 1) - 1;
}

// Strictly after the frame: with sync samples 1, 16 and 31, both frame 15 and frame 20 give 30. In
// the last GOP the sample count is returned, so the result always serves as an exclusive end.
uint64_t XDCAMMOVInsertWriter::nextSync(uint64_t frame) const
{
    const std::vector<uint32_t>& syncs = m_video->samples.syncSamples();
    const auto after = std::upper_bound(syncs.begin(), syncs.end(), frame + 1);
    return after == syncs.end() ? m_samples.sampleCount() : *after - 1;
}

void XDCAMMOVInsertWriter::setInsertPoint(uint32_t frame)
{
    // Must come first: the lead-out of the insert in progress is worked out from the m_gopStart
    // and m_fed that are overwritten below.
    finish();
    m_insertFrame = frame;
    // A point past the end is taken back to the last sample, so m_gopStart is the start of a
    // recorded GOP; an empty movie gives 0.
    m_gopStart = m_samples.sampleCount() ? syncAtOrBefore(std::min<uint64_t>(frame, m_samples.sampleCount() - 1)) : 0;
    m_fed = 0;
    m_nextSample = m_gopFirst = m_gopStart;
    m_ok = true;
}

bool XDCAMMOVInsertWriter::start()
{
    // Set before anything can fail, so that a failed start is not tried again for each picture and
    // finish still clears up after it.
    m_started = true;
    m_encoder = std::make_unique<TessarayXDCAMEncoder>(m_movieParams, true);
    // GOPs as long as the recorded one the insert starts in (or, at the end, the one before).
    const uint64_t count = m_samples.sampleCount();
    const uint64_t next = nextSync(m_gopStart);
    const uint64_t previous = m_gopStart > 0 ? syncAtOrBefore(m_gopStart - 1) : m_gopStart;
    // The last GOP may be cut short by the end of the recording, so its own length is no guide.
    // With GOPs starting at 0, 15 and 30 in a movie of 40 samples, an insert in the last one uses
    // 30 - 15 = 15, not 10.
    const uint64_t length = next < count || m_gopStart == 0 ? next - m_gopStart : m_gopStart - previous;
    m_encoder->setGopLength(int32_t(length));
    if (!m_encoder->open(false))
        return false;
    // The run-in: a whole recorded GOP of the same length, coded and thrown away.
    if (m_gopStart > 0 && m_gopStart - previous == length &&
        !decodeRecorded(previous, previous, m_gopStart, [this](const uint8_t* p) { return encode(p, false); }))
        return false;
    // The lead-in. Nothing is decoded when the insert starts right on a GOP, since the wanted
    // range is empty.
    return decodeRecorded(m_gopStart, m_gopStart, m_insertFrame, [this](const uint8_t* p) { return encode(p, true); });
}

// Samples are read in coded order while pictures come out in display order, so `shown` counts
// pictures delivered by the decoder, not samples read. Pictures before firstWanted must still be
// decoded, as later ones are predicted from them; they are counted but not handed on. Reading
// stops as soon as endWanted is reached. False when a sample cannot be read or decoded, or when
// the sink refuses a picture.
bool XDCAMMOVInsertWriter::decodeRecorded(uint64_t gopStart, uint64_t firstWanted, uint64_t endWanted,
                                          const PictureSink& sink)
{
    const uint64_t gopEnd = nextSync(gopStart);
    endWanted = std::min(endWanted, gopEnd);
    uint64_t shown = gopStart; // the display frame of the next decoded picture
    auto deliver = [&]() {
        const uint64_t frame = shown++;
        if (frame < firstWanted)
            return true;
        m_decoder.getPictureUYVY(m_decoded.data(), m_encoder->pitch());
        return sink(m_decoded.data());
    };
    Sample sample;
    for (uint64_t i = gopStart; i < gopEnd && shown < endWanted; ++i) {
        if (!m_samples.read(i, sample))
            return false;
        // Opened with the first sample needed and kept for later calls until finish. The checks
        // make sure that a decoded picture, at two bytes per pixel, fits the encoder's pitch and
        // covers its height before m_decoded is sized.
        if (!m_decoderOpen) {
            m_decoder.init(nullptr);
            m_decoderOpen = m_decoder.open(sample.data(), uint32_t(sample.size()));
            const int32_t width = m_decoder.headers.horizontal_size_value == 1440 ? 1920 : m_decoder.codedWidth;
            if (!m_decoderOpen || width * 2 > m_encoder->pitch() || m_decoder.codedHeight < m_encoder->height()) {
                TSY_LOG("MOV insert: the recorded XDCAM pictures at sample %llu cannot be decoded to %dx%d",
                        static_cast<unsigned long long>(i), m_encoder->width(), m_encoder->height());
                return false;
            }
            m_decoded.assign(size_t(m_encoder->pitch()) * size_t(m_encoder->height()), 0);
        }
        // A picture left from a GOP decoded earlier would be counted as this GOP's first and shift
        // all the others.
        if (i == gopStart)
            m_decoder.reset();
        const int result = m_decoder.decodeFrame(sample.data(), uint32_t(sample.size()), false);
        if (result == -1) {
            TSY_LOG("MOV insert: recorded XDCAM sample %llu cannot be decoded", static_cast<unsigned long long>(i));
            return false;
        }
        // Only 0 means that a picture is ready; other results apart from -1 mean that the decoder
        // needs more samples first.
        if (result == 0 && !deliver())
            return false;
    }
    // The last anchor picture of the GOP comes out at the end.
    while (shown < endWanted) {
        if (m_decoder.decodeFrame(nullptr, 0, false) != 0 || !deliver())
            return false;
    }
    return true;
}

// The coder holds pictures back, so its output belongs to the oldest buffer waiting and not to the
// one just queued. Result 2 means nothing has come out yet, and 1 that one picture has. Any other
// result still takes the oldest buffer off the queue, which keeps buffers and pictures in step,
// but reports failure.
bool XDCAMMOVInsertWriter::encode(const uint8_t* picture, bool keep)
{
    m_waiting.push_back(std::make_unique<TessarayFrameBuffer>(nullptr, 0, nullptr, true, m_allocator));
    m_keepWaiting.push_back(keep);
    // Run-in pictures are not counted, so m_gopStart + m_fed is the frame after the last one fed
    // for writing.
    if (keep)
        ++m_fed;
    uint32_t encodedSize = 0;
    const int result = m_encoder->encodeRaw(picture, *m_waiting.back(), encodedSize,
                                            int32_t(m_waiting.size() + m_nextSample - 1), "00:00:00:00", 0);
    if (result == 2)
        return true;
    return collect(false) && result == 1;
}

// Takes one finished buffer, or all of them after the flush, in coded order. A key frame closes
// the GOP gathered before it, so a failure to write that GOP is reported with the picture that
// opens the next.
bool XDCAMMOVInsertWriter::collect(bool all)
{
    bool ok = true;
    for (size_t n = all ? m_waiting.size() : std::min<size_t>(1, m_waiting.size()); n > 0; --n) {
        std::unique_ptr<TessarayFrameBuffer> buffer = std::move(m_waiting.front());
        const bool keep = m_keepWaiting.front();
        m_waiting.pop_front();
        m_keepWaiting.pop_front();
        if (!keep)
            continue;
        if (buffer->encodedInfo().keyFrame && !m_gop.empty())
            ok = commitGop() && ok;
        if (m_gop.empty())
            m_gopFirst = m_nextSample;
        // Counted even when the coder gave nothing, so that later GOPs still land on their own
        // samples. The empty entry makes gopFitsTables refuse this GOP as a whole.
        ++m_nextSample;
        if (!buffer->data() || buffer->usedLength() == 0) {
            TSY_LOG("MOV insert: the XDCAM coder gave no picture for sample %llu",
                    static_cast<unsigned long long>(m_nextSample - 1));
            ok = false;
        }
        m_gop.emplace_back(buffer->data(), buffer->data() + buffer->usedLength());
        m_gopInfo.push_back(buffer->encodedInfo());
    }
    return ok;
}

// Runs before anything is written, so a GOP refused here leaves the file as it was. The GOP has to
// start on a recorded sync sample, end right before the next one or at the last sample, and have
// no other key frame or sync sample inside; the sync table then stays true without a change.
bool XDCAMMOVInsertWriter::gopFitsTables(uint64_t first, const std::vector<Sample>& gop,
                                         const std::vector<EncodedPictureInfo>& info,
                                         std::vector<int64_t>& offsets) const
{
    const mp4::SampleTable& table = m_video->samples;
    const uint64_t end = first + gop.size();
    bool aligned = table.isSync(first + 1) && info[0].keyFrame && (end == table.sampleCount() || table.isSync(end + 1));
    for (size_t j = 1; j < gop.size(); ++j)
        aligned = aligned && !table.isSync(first + j + 1) && !info[j].keyFrame && !gop[j].empty();
    if (!aligned || gop[0].empty()) {
        TSY_LOG("MOV insert: the coded GOP of samples %llu to %llu does not line up with the recorded one",
                static_cast<unsigned long long>(first), static_cast<unsigned long long>(end - 1));
        return false;
    }
    // The recorded GOP's start keeps its offset; the others follow in frames of the track.
    const int32_t tick = m_encoder->tickDenominator();
    const int64_t base = table.compositionOffset(first + 1);
    bool same = true;
    for (size_t j = 0; j < gop.size(); ++j) {
        // The encoder's ticks become whole frames and then track time. With a tick of 1000, an
        // offset 2000 above the first picture's is 2 frames; at 512 track units a frame and a base
        // of 512, it becomes 512 + 2 * 512 = 1536.
        const int64_t frames = (info[j].compositionOffset - info[0].compositionOffset) / tick;
        offsets.push_back(base + frames * m_frameTicks);
        same = same && offsets.back() == table.compositionOffset(first + j + 1);
    }
    // Unchanged offsets need no write, so a table that groups samples in runs is good enough for
    // them.
    if (!same && !m_cttsPerSample) {
        TSY_LOG("MOV insert: the composition offsets of samples %llu to %llu change, and the movie's table cannot "
                "take them in place",
                static_cast<unsigned long long>(first), static_cast<unsigned long long>(end - 1));
        return false;
    }
    return true;
}

bool XDCAMMOVInsertWriter::commitGop()
{
    const uint64_t first = m_gopFirst;
    // The members are emptied before any check can return, so a refused GOP does not leak into the
    // next.
    std::vector<Sample> samples = std::move(m_gop);
    const std::vector<EncodedPictureInfo> info = std::move(m_gopInfo);
    m_gop.clear();
    m_gopInfo.clear();
    std::vector<int64_t> offsets;
    if (!gopFitsTables(first, samples, info, offsets))
        return false;

    // The recorded stream's bit-rate value and GOP time code; dependency bytes from the pictures.
    Sample recorded;
    // Has to be read before replace puts the new samples over it, as its GOP time code is copied
    // below.
    if (!m_samples.read(first, recorded))
        return false;
    Mpeg2IndexState analysis;
    initMpeg2IndexState(analysis, 0);
    std::vector<uint8_t> dependencies;
    for (Sample& sample : samples) {
        const auto size = uint32_t(sample.size());
        if (m_bitRateValue)
            mpeg2SetBitRateValue(sample.data(), size, m_bitRateValue);
        // The analysis carries its state from picture to picture, so the samples go through it in
        // coded order, starting at the GOP's first.
        analyseMpeg2Frame(analysis, sample.data(), size);
        dependencies.push_back(sampleDependencyFlags(analysis));
    }
    mpeg2CopyGopTimecode(recorded.data(), uint32_t(recorded.size()), samples[0].data(), uint32_t(samples[0].size()));
    // The tables are touched only after the samples are in place; if this fails, they still
    // describe the recorded GOP.
    if (!m_samples.replace(first, samples))
        return false;

    bool ok = true;
    if (m_cttsEntries >= 0 && m_cttsPerSample) {
        std::vector<uint8_t> entries;
        for (int64_t offset : offsets) {
            appendBe32(entries, 1);
            appendBe32(entries, uint32_t(int32_t(offset)));
        }
        // Each entry is a run length of 1 and an offset, eight bytes in all, so the entries of a
        // GOP at sample 30 start 240 bytes into the table.
        ok = writeAt(m_file, m_cttsEntries + int64_t(first) * 8, entries) && ok;
    }
    if (m_sdtpEntries >= 0)
        ok = writeAt(m_file, m_sdtpEntries + int64_t(first), dependencies) && ok;
    return std::fflush(m_file) == 0 && ok;
}

bool XDCAMMOVInsertWriter::addPicture(const uint8_t* picture, uint64_t size)
{
    // Past the movie's last sample there is nothing to overwrite, and the picture is refused
    // before it reaches the coder.
    if (m_gopStart + m_fed >= m_samples.sampleCount())
        return false;
    if (!m_started && !start()) {
        TSY_LOG("MOV insert: the XDCAM insert at frame %llu cannot start",
                static_cast<unsigned long long>(m_insertFrame));
        m_ok = false;
    }
    if (!m_encoder)
        return false;
    // With a pitch of 3840 bytes and 1080 lines, a picture needs at least 4147200 bytes; anything
    // beyond that is ignored.
    if (size < uint64_t(m_encoder->pitch()) * uint64_t(m_encoder->height())) {
        TSY_LOG("MOV insert: a picture of %llu bytes is not an 8-bit 4:2:2 picture of %dx%d",
                static_cast<unsigned long long>(size), m_encoder->width(), m_encoder->height());
        return false;
    }
    const bool ok = encode(picture, true) && m_ok;
    m_ok = true;
    return ok;
}

bool XDCAMMOVInsertWriter::finish()
{
    if (!m_started)
        return true;
    bool ok = m_ok && m_encoder;
    if (m_encoder) {
        // The lead-out: the recorded pictures after the insert, up to the next GOP.
        const uint64_t end = m_gopStart + m_fed;
        // With GOPs starting at 15 and 30 and an insert ending before frame 24, frames 24 to 29
        // are decoded from the GOP at 15. Its recorded samples are still in the file, since a GOP
        // is written only once the next key frame or the end of this method comes. An insert that
        // ends right before a sync sample needs no lead-out.
        if (end < m_samples.sampleCount() && !m_video->samples.isSync(end + 1))
            ok = decodeRecorded(syncAtOrBefore(end), end, nextSync(end),
                                [this](const uint8_t* p) { return encode(p, true); }) && ok;
        TessarayFrameBuffer none(nullptr, 0, nullptr, false, m_allocator);
        uint32_t encodedSize = 0;
        // A null picture makes the coder give out what it still holds; after it, every waiting
        // buffer is taken as finished.
        m_encoder->encodeRaw(nullptr, none, encodedSize, 0, "", 0);
        ok = collect(true) && ok;
        // No key frame follows the last GOP to have it written by collect.
        if (!m_gop.empty())
            ok = commitGop() && ok;
    }
    // Each insert starts with a new coder, so no rate or GOP state passes from one to the next.
    m_encoder.reset();
    m_waiting.clear();
    m_keepWaiting.clear();
    m_gop.clear();
    m_gopInfo.clear();
    if (m_decoderOpen)
        m_decoder.close();
    m_decoderOpen = false;
    m_started = false;
    m_ok = true;
    if (!ok)
        TSY_LOG("MOV insert: the XDCAM insert from frame %llu did not end cleanly",
                static_cast<unsigned long long>(m_insertFrame));
    return ok;
}
