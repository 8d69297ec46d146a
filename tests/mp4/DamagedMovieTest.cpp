// Damaged and unsupported movies: open() or the sample read fails with a message naming the
// atom at fault; nothing reads outside the file (the suite runs under ASan).

#include "MovieFixtures.h"

#include "../support/SeededRandom.h"

#include "base/FourCC.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using Bytes = std::vector<uint8_t>;

// The offset of the size field of the first atom of `type` in the file (found by its bytes, not
// through the layer).
size_t atomAt(const Bytes& movie, const char* type)
{
    // The type follows the four-byte size, hence the step back by 4. Only the first match counts,
    // so for a table that every track has, this is the one in the first track. A result of 0 means
    // the type wasn't found.
    const auto found = std::search(movie.begin(), movie.end(), type, type + 4);
    return found == movie.end() ? 0 : size_t(found - movie.begin()) - 4;
}

void put32(Bytes& movie, size_t at, uint32_t value)
{
    // Atom fields are big-endian, so the highest byte goes first: 0x10000 is stored as 00 01 00
    // 00. The caller must leave four bytes of room at the offset.
    for (int i = 0; i < 4; ++i)
        movie[at + size_t(i)] = uint8_t(value >> (24 - 8 * i));
}

// Movie atoms nested `depth` deep, nothing else.
Bytes nestedMovieAtoms(uint32_t depth)
{
    // Each level is only an eight-byte header, and its size covers all the levels inside it. Depth
    // 2 gives 16 bytes: an atom of size 16 at offset 0 and one of size 8 at offset 8. All the
    // sizes are consistent, so the depth is the only thing to refuse.
    Bytes nested(size_t(depth) * 8);
    for (uint32_t level = 0; level < depth; ++level) {
        put32(nested, level * 8, (depth - level) * 8);
        std::memcpy(&nested[level * 8 + 4], "moov", 4);
    }
    return nested;
}

// The H.264, AAC and timecode movie every case damages (moov after mdat).
const Bytes& cleanMovie()
{
    // ffmpeg runs once for the whole program and the bytes stay in memory. The reference is const,
    // so a test has to take its own copy before it damages anything.
    static const Bytes movie = [] {
        TempFolder folder;
        return readFileBytes(
            makeMovie(folder, "clean.mov", "-frames:v 12 -t 0.48 -c:v libx264 -bf 2 -c:a aac -timecode 10:00:00:00"));
    }();
    return movie;
}

struct DamageCase {
    const char* name;
    std::function<void(Bytes&)> damage;
    const char* message; // part of the error
};

// googletest uses this to print a failing case by its name; the struct would otherwise be shown as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const DamageCase& c) { return out << c.name; }

class DamagedMovie : public testing::TestWithParam<DamageCase> {};

// Opens `movie` and reads every sample of every track; false with the error at the first failure.
bool openAndReadAll(const Bytes& movie, std::string& error)
{
    TempFolder folder;
    writeFileBytes(folder / "damaged.mov", movie);
    OpenedMovie opened;
    const bool ok = opened.open(folder / "damaged.mov");
    error = opened.movie.error();
    if (!ok)
        return false;
    Bytes buffer(1 << 16);
    for (const mp4::Track& track : opened.movie.tracks()) {
        // Sample ids start at 1, so the last valid one equals the count.
        for (uint64_t id = 1; id <= track.samples.sampleCount(); ++id) {
            // The size goes in as the buffer's capacity and is passed by reference. It is set anew
            // for each sample because the call may change it.
            auto size = uint32_t(buffer.size());
            if (!opened.movie.readSample(track, id, buffer.data(), size)) {
                error = opened.movie.error();
                return false;
            }
        }
    }
    return true;
}

} // namespace

TEST_P(DamagedMovie, FailsNamingTheAtom)
{
    const DamageCase& c = GetParam();
    Bytes movie = cleanMovie();
    // Stops before the damage functions write at fixed offsets into a movie that ffmpeg failed to
    // make.
    ASSERT_GT(movie.size(), 1000u);
    c.damage(movie);
    std::string error;
    EXPECT_FALSE(openAndReadAll(movie, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
}

// Offsets count from an atom's size field: size at 0, type at 4, version and flags at 8. In
// 'stsc', 'stco' and 'stss' the entry count is at 12 and the first entry at 16, so 'stsc' + 16 is
// the first chunk and + 20 the samples per chunk. 'stsz' has a common sample size at 12, which
// moves its count to 16. Each case breaks one thing, so that the message can be tied to one atom.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedMovie,
    testing::Values(
        DamageCase{"truncated_moov", [](Bytes& m) { m.resize(atomAt(m, "moov") + 300); },
                   "'moov' at offset"},
        DamageCase{"mdat_past_end", [](Bytes& m) { put32(m, atomAt(m, "mdat"), 0x7fffffff); },
                   "runs past the end of the file"},
        DamageCase{"zero_size_child", [](Bytes& m) { put32(m, atomAt(m, "stsd"), 0); }, "zero size of 'stsd'"},
        DamageCase{"size_below_header", [](Bytes& m) { put32(m, atomAt(m, "tkhd"), 7); },
                   "size 7 of 'tkhd'"},
        DamageCase{"large_size_below_header",
                   [](Bytes& m) {
                       // 'wide' is an eight-byte filler in front of 'mdat'. A size of 1 says that
                       // a 64-bit size follows the type, so once renamed, this atom takes its
                       // large size from the next eight bytes, where the real 'mdat' header was.
                       const size_t wide = atomAt(m, "wide");
                       put32(m, wide, 1);
                       std::memcpy(&m[wide + 4], "mdat", 4);
                       // High half 0 and low half 12 make a size of 12, less than the 16 bytes
                       // that such a long header takes up.
                       put32(m, wide + 8, 0);
                       put32(m, wide + 12, 12);
                   },
                   "size 12 of 'mdat'"},
        DamageCase{"child_past_parent", [](Bytes& m) { put32(m, atomAt(m, "stts"), 0x10000); },
                   "runs past the end of 'stbl'"},
        DamageCase{"zero_samples_per_chunk", [](Bytes& m) { put32(m, atomAt(m, "stsc") + 20, 0); },
                   "stbl.stsc: entry 0 has zero samples per chunk"},
        DamageCase{"chunks_out_of_order", [](Bytes& m) { put32(m, atomAt(m, "stsc") + 16, 2); },
                   "stbl.stsc: entry 0 has first chunk 2"},
        DamageCase{"sample_count_past_table", [](Bytes& m) { put32(m, atomAt(m, "stsz") + 16, 0xffffffff); },
                   "stbl.stsz: 4294967295 entries do not fit"},
        DamageCase{"chunk_offset_past_end", [](Bytes& m) { put32(m, atomAt(m, "stco") + 16, 0xffffff00); },
                   "stbl: chunk 0 runs past the end of the file"},
        DamageCase{"sync_table_out_of_order", [](Bytes& m) { put32(m, atomAt(m, "stss") + 16, 0); },
                   "stbl.stss: entry 0 is out of order"},
        DamageCase{"no_movie_atom", [](Bytes& m) { std::memcpy(&m[atomAt(m, "moov") + 4], "free", 4); },
                   "no 'moov' atom"},
        DamageCase{"compressed_movie_atom", [](Bytes& m) { std::memcpy(&m[atomAt(m, "mvhd") + 4], "cmov", 4); },
                   "compressed movie atom 'cmov'"},
        DamageCase{"fragmented", [](Bytes& m) { m.insert(m.end(), {0, 0, 0, 8, 'm', 'o', 'o', 'f'}); },
                   "fragmented movie ('moof'"},
        DamageCase{"nested_too_deep", [](Bytes& m) { m = nestedMovieAtoms(100000); }, "atoms nested too deep"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// A sample id of 0 or past the size table is refused with the track and the id.
TEST(DamagedMovieReads, RefuseSampleIdsOutsideTheTable)
{
    TempFolder folder;
    writeFileBytes(folder / "clean.mov", cleanMovie());
    OpenedMovie opened;
    ASSERT_TRUE(opened.open(folder / "clean.mov")) << opened.movie.error();
    const mp4::Track& video = opened.movie.tracks().at(0);
    uint8_t buffer[16];
    // These are the ids just below and just above the valid range, and one whose low 32 bits are
    // all zero, which would pass for another id if it were cut to 32 bits.
    for (const uint64_t id : {uint64_t(0), video.samples.sampleCount() + 1, uint64_t(1) << 40}) {
        uint32_t size = sizeof(buffer);
        EXPECT_FALSE(opened.movie.readSample(video, id, buffer, size));
        // A refused read must also set the size to 0, so that a caller can't take the old capacity
        // for a sample's length.
        EXPECT_EQ(size, 0u);
        EXPECT_NE(opened.movie.error().find("has no sample " + std::to_string(id)), std::string::npos)
            << opened.movie.error();
    }
}

// Cut at random offsets, or one bit flipped in the size field of a random atom: either an error
// or a movie whose every sample reads; never a crash.
TEST(DamagedMovieReads, RandomCutsAndSizeFlipsFailCleanly)
{
    TempFolder folder;
    writeFileBytes(folder / "clean.mov", cleanMovie());
    std::vector<int64_t> sizeFields;
    {
        OpenedMovie opened;
        ASSERT_TRUE(opened.open(folder / "clean.mov"));
        // The lambda calls itself through the std::function, which it captures by reference. It
        // records where each atom's size field lies at every depth, except for the root it starts
        // from.
        std::function<void(const mp4::Atom&)> collect = [&](const mp4::Atom& atom) {
            for (const mp4::Atom& child : atom.children) {
                sizeFields.push_back(child.offset);
                collect(child);
            }
        };
        collect(opened.movie.root());
    }
    ASSERT_GT(sizeFields.size(), 40u);
    // The fixed seed repeats the same sequence on each run, so a failing round can be run again.
    SeededRandom random(7);
    int failures = 0;
    for (int round = 0; round < 300; ++round) {
        Bytes movie = cleanMovie();
        if (round % 2 == 0) {
            // The new length is at most one byte less than the full size, so an even round always
            // loses something, and a length of 0 is possible.
            movie.resize(std::uniform_int_distribution<size_t>(0, movie.size() - 1)(random));
        } else {
            const int64_t field = sizeFields[std::uniform_int_distribution<size_t>(0, sizeFields.size() - 1)(random)];
            // One of the four size bytes has one of its eight bits flipped, so the size always
            // differs from the right one, by anything from 1 to 2^31.
            movie[size_t(field) + std::uniform_int_distribution<size_t>(0, 3)(random)] ^=
                uint8_t(1 << std::uniform_int_distribution<int>(0, 7)(random));
        }
        std::string error;
        if (!openAndReadAll(movie, error)) {
            EXPECT_FALSE(error.empty());
            ++failures;
        }
    }
    // Half of the 300 rounds are cuts, and since 'moov' lies at the end, each cut damages or
    // removes it. A count above 150 therefore needs some of the flipped sizes to be noticed as
    // well.
    EXPECT_GT(failures, 150);
}
