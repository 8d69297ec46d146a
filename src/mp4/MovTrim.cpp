#include "mp4/MovTrim.h"

#include "base/FourCC.h"
#include "mp4/AtomBytes.h"
#include "mp4/MovTableSlice.h"
#include "mp4/MovTimecodeEntry.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using mp4::Atom;

constexpr int32_t kUnitRate = 0x00010000;

bool isPadding(uint32_t type)
{
    return type == fourCC("free") || type == fourCC("skip") || type == fourCC("wide");
}

// The tables that a trim rebuilds, and those per-sample tables it cannot carry over and drops.
bool isRebuiltTable(uint32_t type)
{
    static constexpr uint32_t kTables[] = {fourCC("stts"), fourCC("ctts"), fourCC("stss"), fourCC("stsc"),
                                           fourCC("stsz"), fourCC("stco"), fourCC("co64")};
    return std::find(std::begin(kTables), std::end(kTables), type) != std::end(kTables);
}
bool isDroppedTable(uint32_t type)
{
    static constexpr uint32_t kTables[] = {fourCC("sdtp"), fourCC("stps"), fourCC("sbgp"), fourCC("subs"),
                                           fourCC("padb"), fourCC("stdp"), fourCC("saiz"), fourCC("saio")};
    return std::find(std::begin(kTables), std::end(kTables), type) != std::end(kTables);
}

// A track's edit list reduced to what a trim keeps: empty edits before the one segment of
// media, and that segment's media time.
struct Edits {
    bool present = false;
    uint8_t version = 0;
    uint64_t lead = 0; // movie time scale
    int64_t mediaTime = 0;
};

// What one track becomes.
struct TrackPlan {
    mp4::SampleSlice slice;
    Edits edits;
    uint64_t lead = 0;         // movie time scale
    uint64_t segment = 0;      // movie time scale
    int64_t editMediaTime = 0; // media time scale
    uint64_t mediaDuration = 0;
    uint64_t trackDuration = 0; // movie time scale
    // A timecode sample whose frame number moves on by the frames cut from it.
    int64_t timecodeOffset = -1;
    uint32_t timecodeFrames = 0;
};

class Trim {
public:
    Trim(MovEditState& state, FILE* stream) : m_state(state), m_movie(*state.movie), m_stream(stream) {}

    bool keep(uint32_t firstFrame, uint32_t frames)
    {
        if (!plan(firstFrame, frames))
            return false;
        if (!writeMovie()) {
            // Cutting into chunks of fixed-size samples adds chunk runs and frees no size entries.
            // Whole chunks then stay, and the edits skip what lies outside the run.
            if (!m_noRoom)
                return false;
            m_wholeChunks = true;
            m_noRoom = false;
            m_plans.clear();
            m_movieDuration = 0;
            if (!plan(firstFrame, frames) || !writeMovie())
                return false;
        }
        const std::string path = m_state.path;
        if (!parseMovFile(m_state, path))
            return false;
        if (m_state.frameCount() != frames)
            return fail("the trimmed movie reads back " + std::to_string(m_state.frameCount()) + " frames, not " +
                        std::to_string(frames));
        return true;
    }

private:
    bool fail(std::string message)
    {
        m_state.error = std::move(message);
        return false;
    }

    bool readEdits(const mp4::Track& track, Edits& edits)
    {
        const Atom* elst = track.trak->find("edts.elst");
        if (!elst)
            return true;
        std::vector<uint8_t> body;
        if (!m_movie.readBody(*elst, body) || body.size() < 8)
            return fail("cannot read the edit list of track " + std::to_string(track.trackId));
        edits.version = body[0];
        const size_t entrySize = edits.version == 1 ? 20 : 12;
        const uint64_t count = mp4::be32(&body[4]);
        if (count * entrySize > body.size() - 8)
            return fail("the edit list of track " + std::to_string(track.trackId) + " is truncated");
        bool media = false;
        for (uint64_t i = 0; i < count; ++i) {
            const uint8_t* entry = &body[8 + i * entrySize];
            const uint64_t duration = edits.version == 1 ? mp4::be64(entry) : mp4::be32(entry);
            const int64_t time = edits.version == 1 ? int64_t(mp4::be64(entry + 8)) : int32_t(mp4::be32(entry + 4));
            const auto rate = int32_t(mp4::be32(entry + (edits.version == 1 ? 16 : 8)));
            if (time == -1 && !media) {
                edits.lead += duration;
                continue;
            }
            if (media || time < 0 || rate != kUnitRate)
                return fail("the edit list of track " + std::to_string(track.trackId) +
                            " plays more than one segment of media");
            media = true;
            edits.mediaTime = time;
        }
        edits.present = media;
        return true;
    }

    // The frames' presentation time, in seconds from the movie's start, from the first video
    // track's samples.
    bool window(uint32_t firstFrame, uint32_t frames)
    {
        const MovVideoTrack& video = m_state.tracks.video.front();
        const mp4::Track& ref = *m_movie.trackById(video.trackId);
        Edits edits;
        if (!readEdits(ref, edits))
            return false;
        const uint64_t first = uint64_t(std::max(video.editOffset, 0)) + firstFrame;
        const long double start = mp4::decodeTimeAt(ref.samples, first);
        const long double end = mp4::decodeTimeAt(ref.samples, first + frames);
        const long double lead = (long double)edits.lead / m_movie.movieHeader().timeScale;
        m_start = lead + (start - edits.mediaTime) / ref.timeScale;
        m_end = lead + (end - edits.mediaTime) / ref.timeScale;
        return true;
    }

    bool planTrack(const mp4::Track& track, TrackPlan& plan)
    {
        if (!readEdits(track, plan.edits))
            return false;
        const mp4::SampleTable& table = track.samples;
        const long double movieScale = m_movie.movieHeader().timeScale;
        const long double lead = plan.edits.lead / movieScale;
        if (track.timeScale == 0 || table.sampleCount() == 0 || m_end <= lead)
            return true; // nothing of it plays in the run: it keeps no samples
        const long double scale = track.timeScale;
        const auto from = uint64_t(plan.edits.mediaTime + std::llround(std::max(0.0L, m_start - lead) * scale));
        const auto to = uint64_t(plan.edits.mediaTime + std::llround((m_end - lead) * scale));
        plan.lead = m_start < lead ? uint64_t(std::llround((lead - m_start) * movieScale)) : 0;
        mp4::SampleSlice& slice = plan.slice;
        slice.first = mp4::sampleAtTime(table, from);
        if (slice.first >= table.sampleCount() || to <= from) {
            slice.first = 0;
            return true;
        }
        if (table.hasSyncTable()) {
            const auto& sync = table.syncSamples();
            const auto after = std::upper_bound(sync.begin(), sync.end(), slice.first + 1);
            slice.first = after == sync.begin() ? 0 : *(after - 1) - 1;
        }
        slice.end = std::max(slice.first + 1, mp4::firstSampleFrom(table, to));
        if (m_wholeChunks && track.handler != fourCC("tmcd")) {
            slice.first = table.chunkFirstSample(table.locate(slice.first + 1)->chunk);
            slice.end = table.chunkFirstSample(table.locate(slice.end)->chunk + 1);
        }
        const uint64_t keptStart = mp4::decodeTimeAt(table, slice.first);
        const uint64_t keptEnd = mp4::decodeTimeAt(table, slice.end);
        if (track.handler == fourCC("tmcd")) {
            slice.headCut = from - keptStart;
            slice.tailCut = keptEnd > to ? keptEnd - to : 0;
            if (!timecodeShift(track, plan))
                return false;
        } else {
            plan.editMediaTime = int64_t(from - keptStart);
        }
        plan.mediaDuration = mp4::sliceDuration(table, slice);
        const uint64_t played = track.handler == fourCC("tmcd") ? plan.mediaDuration : std::min(to, keptEnd) - from;
        plan.segment = uint64_t(std::llround(played * movieScale / scale));
        plan.trackDuration = plan.edits.present ? plan.lead + plan.segment
                                                : uint64_t(std::llround(plan.mediaDuration * movieScale / scale));
        return true;
    }

    // The first timecode sample kept counts on by the counter frames cut from its start.
    bool timecodeShift(const mp4::Track& track, TrackPlan& plan)
    {
        if (plan.slice.headCut == 0)
            return true;
        std::vector<uint8_t> entry;
        MovTimecodeEntry description;
        if (!track.firstEntry || !m_movie.readAtom(*track.firstEntry, entry) ||
            interpretMovTimecodeEntry(entry, description) != MovEntryVerdict::Used || description.frameDuration == 0)
            return fail("cannot read the timecode description of track " + std::to_string(track.trackId));
        const auto location = track.samples.locate(plan.slice.first + 1);
        uint8_t sample[4];
        uint32_t size = sizeof sample;
        if (!location || location->size < 4 || !m_movie.readSample(track, plan.slice.first + 1, sample, size) ||
            size < 4)
            return fail("cannot read the timecode sample of track " + std::to_string(track.trackId));
        plan.timecodeOffset = location->offset;
        plan.timecodeFrames = mp4::be32(sample) + uint32_t(plan.slice.headCut / description.frameDuration);
        return true;
    }

    bool plan(uint32_t firstFrame, uint32_t frames)
    {
        if (frames == 0 || uint64_t(firstFrame) + frames > m_state.frameCount())
            return fail("frames " + std::to_string(firstFrame) + " to " + std::to_string(uint64_t(firstFrame) + frames) +
                        " are not in the movie's " + std::to_string(m_state.frameCount()));
        if (m_movie.movieHeader().timeScale == 0 || !m_movie.movieHeader().atom)
            return fail("the movie has no time scale");
        if (!window(firstFrame, frames))
            return false;
        for (const mp4::Track& track : m_movie.tracks()) {
            TrackPlan plan;
            if (!planTrack(track, plan))
                return false;
            m_movieDuration = std::max(m_movieDuration, plan.trackDuration);
            m_plans.emplace(track.trak, plan);
        }
        return true;
    }

    // --- the new movie atom

    bool putRaw(const Atom& atom, mp4::AtomBytes& out)
    {
        std::vector<uint8_t> bytes;
        if (!m_movie.readAtom(atom, bytes))
            return fail(m_movie.error());
        out.put(bytes);
        return true;
    }

    // An atom copied with its duration field, at `at` (version 0) or `wideAt` (version 1) from
    // its body, replaced.
    bool putWithDuration(const Atom& atom, size_t at, size_t wideAt, uint64_t duration, mp4::AtomBytes& out)
    {
        std::vector<uint8_t> bytes;
        if (!m_movie.readAtom(atom, bytes) || bytes.size() < atom.headerSize + 1)
            return fail("cannot read '" + mp4::typeName(atom.type) + "'");
        const bool wide = bytes[atom.headerSize] == 1;
        const size_t field = atom.headerSize + (wide ? wideAt : at);
        if (bytes.size() < field + (wide ? 8 : 4) || (!wide && duration > UINT32_MAX))
            return fail("the duration of '" + mp4::typeName(atom.type) + "' does not fit");
        mp4::AtomBytes value;
        if (wide)
            value.put64(duration);
        else
            value.put32(uint32_t(duration));
        out.put(bytes);
        out.patch(out.size() - bytes.size() + field, value.bytes());
        return true;
    }

    void putEditList(const TrackPlan& plan, mp4::AtomBytes& out)
    {
        const bool wide = plan.edits.version == 1 || plan.lead > UINT32_MAX || plan.segment > UINT32_MAX ||
                          plan.editMediaTime > INT32_MAX;
        const auto putEdit = [&](uint64_t duration, int64_t mediaTime) {
            if (wide) {
                out.put64(duration);
                out.put64(uint64_t(mediaTime));
            } else {
                out.put32(uint32_t(duration));
                out.put32(uint32_t(int32_t(mediaTime)));
            }
            out.put32(uint32_t(kUnitRate));
        };
        const size_t atom = out.open(fourCC("elst"));
        out.put32(wide ? 1u << 24 : 0);
        out.put32(uint32_t((plan.lead > 0 ? 1 : 0) + (plan.segment > 0 ? 1 : 0)));
        if (plan.lead > 0)
            putEdit(plan.lead, -1);
        if (plan.segment > 0)
            putEdit(plan.segment, plan.editMediaTime);
        out.close(atom);
    }

    // Rebuilds `container`: `rebuild` writes the children it handles and answers whether it did;
    // padding is left out, everything else is copied.
    template <class Rebuild>
    bool putContainer(const Atom& container, mp4::AtomBytes& out, Rebuild rebuild)
    {
        const size_t atom = out.open(container.type);
        for (const Atom& child : container.children) {
            if (isPadding(child.type))
                continue;
            bool handled = false;
            if (!rebuild(child, handled))
                return false;
            if (!handled && !putRaw(child, out))
                return false;
        }
        return out.close(atom) || fail("the '" + mp4::typeName(container.type) + "' atom outgrows 4 GiB");
    }

    bool putSampleTables(const mp4::Track& track, const TrackPlan& plan, const Atom& stbl, mp4::AtomBytes& out)
    {
        mp4::StoredTables stored;
        stored.largeOffsets = stbl.find("co64") != nullptr;
        if (const Atom* ctts = stbl.find("ctts")) {
            std::vector<uint8_t> head;
            stored.hasCompositionTable = true;
            if (!m_movie.readBody(*ctts, head) || head.empty())
                return fail("cannot read the composition offsets of track " + std::to_string(track.trackId));
            stored.compositionVersion = head[0];
        }
        bool tablesPut = false;
        return putContainer(stbl, out, [&](const Atom& child, bool& handled) {
            handled = isRebuiltTable(child.type) || isDroppedTable(child.type);
            if (!isRebuiltTable(child.type) || tablesPut)
                return true;
            tablesPut = true;
            return mp4::appendSlicedTables(track.samples, stored, plan.slice, out) ||
                   fail("the samples of track " + std::to_string(track.trackId) + " cannot be cut");
        });
    }

    bool putTrack(const mp4::Track& track, mp4::AtomBytes& out)
    {
        const TrackPlan& plan = m_plans.at(track.trak);
        return putContainer(*track.trak, out, [&](const Atom& child, bool& handled) {
            handled = true;
            if (child.type == fourCC("tkhd"))
                return putWithDuration(child, 20, 28, plan.trackDuration, out);
            if (child.type == fourCC("edts"))
                return putContainer(child, out, [&](const Atom& edit, bool& done) {
                    done = edit.type == fourCC("elst");
                    if (done)
                        putEditList(plan, out);
                    return true;
                });
            if (child.type != fourCC("mdia")) {
                handled = false;
                return true;
            }
            return putContainer(child, out, [&](const Atom& media, bool& done) {
                done = true;
                if (media.type == fourCC("mdhd"))
                    return putWithDuration(media, 16, 24, plan.mediaDuration, out);
                if (media.type != fourCC("minf")) {
                    done = false;
                    return true;
                }
                return putContainer(media, out, [&](const Atom& info, bool& kept) {
                    kept = info.type == fourCC("stbl");
                    return !kept || putSampleTables(track, plan, info, out);
                });
            });
        });
    }

    bool writeMovie()
    {
        const Atom* moov = m_movie.find("moov");
        mp4::AtomBytes out;
        const bool built = putContainer(*moov, out, [&](const Atom& child, bool& handled) {
            handled = true;
            if (child.type == fourCC("mvhd"))
                return putWithDuration(child, 16, 24, m_movieDuration, out);
            for (const mp4::Track& track : m_movie.tracks())
                if (track.trak == &child)
                    return putTrack(track, out);
            handled = false;
            return true;
        });
        if (!built)
            return false;
        // The movie atom keeps its size: what is left becomes a 'free' atom inside it, or, when
        // too little for an atom header, padding that readers skip.
        const int64_t room = moov->size - int64_t(out.size());
        m_noRoom = room < 0;
        if (room < 0)
            return fail("the trimmed tables need " + std::to_string(-room) + " bytes more than the movie atom holds");
        std::vector<uint8_t> bytes = out.bytes();
        if (room >= 8) {
            mp4::AtomBytes free;
            free.close(free.open(fourCC("free")));
            bytes.insert(bytes.end(), free.bytes().begin(), free.bytes().end());
            bytes.resize(size_t(moov->size), 0);
            const auto freeSize = uint32_t(room);
            for (int i = 0; i < 4; ++i)
                bytes[out.size() + size_t(i)] = uint8_t(freeSize >> (24 - 8 * i));
        } else {
            bytes.resize(size_t(moov->size), 0);
        }
        const auto moovSize = uint32_t(moov->size);
        for (int i = 0; i < 4; ++i)
            bytes[size_t(i)] = uint8_t(moovSize >> (24 - 8 * i));
        if (!writeAt(moov->offset, bytes))
            return false;
        for (const auto& [trak, plan] : m_plans) {
            if (plan.timecodeOffset < 0)
                continue;
            mp4::AtomBytes value;
            value.put32(plan.timecodeFrames);
            if (!writeAt(plan.timecodeOffset, value.bytes()))
                return false;
        }
        return std::fflush(m_stream) == 0 || fail("cannot write the movie");
    }

    bool writeAt(int64_t offset, const std::vector<uint8_t>& bytes)
    {
        if (fseeko(m_stream, offset, SEEK_SET) != 0 || std::fwrite(bytes.data(), 1, bytes.size(), m_stream) != bytes.size())
            return fail("cannot write the movie");
        return true;
    }

    MovEditState& m_state;
    mp4::Mp4File& m_movie;
    FILE* m_stream;
    long double m_start = 0, m_end = 0;
    uint64_t m_movieDuration = 0;
    bool m_wholeChunks = false;
    bool m_noRoom = false;
    std::map<const Atom*, TrackPlan> m_plans;
};

bool trim(MovEditState& state, FILE* stream, uint32_t firstFrame, uint32_t frames)
{
    if (!state.movie || state.tracks.video.empty()) {
        state.error = "no movie is parsed";
        return false;
    }
    if (!stream) {
        state.error = "the movie is not open for writing";
        return false;
    }
    return Trim(state, stream).keep(firstFrame, frames);
}

} // namespace

bool parseMovFile(MovEditState& state, const std::string& path)
{
    state.movie.reset();
    state.reader.reset();
    state.tracks = {};
    state.path = path;
    state.error.clear();
    if (!state.file.open(path)) {
        state.error = "cannot open " + path;
        return false;
    }
    state.reader = std::make_unique<CachedReader>(&state.file);
    state.movie = std::make_unique<mp4::Mp4File>(*state.reader);
    if (!state.movie->open()) {
        state.error = state.movie->error();
        state.movie.reset();
        return false;
    }
    if (!selectMovTracks(*state.movie, state.tracks, state.error))
        return false;
    if (state.tracks.video.empty()) {
        state.error = "the movie has no video track";
        return false;
    }
    return true;
}

bool trimMovHead(MovEditState& state, FILE* stream, uint32_t frames)
{
    if (frames >= state.frameCount()) {
        state.error = "cutting " + std::to_string(frames) + " frames leaves none of the movie's " +
                      std::to_string(state.frameCount());
        return false;
    }
    return trim(state, stream, frames, state.frameCount() - frames);
}

bool trimMovLength(MovEditState& state, FILE* stream, uint32_t frames) { return trim(state, stream, 0, frames); }
