// The short text of a clip's tracks, by material track numbers or by counting pictures and
// sound channels.

#include "readers/mxf_reader/MxfTracksString.h"

#include <gtest/gtest.h>

namespace {

// 'V' a picture track, 'A' a sound track, 'D' a data track, each with its number and channels.
struct TrackSpec {
    char kind;
    uint32_t number;
    uint32_t channels = 1;
};

struct TracksCase {
    const char* name;
    std::vector<TrackSpec> tracks;
    const char* expected;
};

std::vector<MXFTrack> tracksOf(const std::vector<TrackSpec>& specs)
{
    std::vector<MXFTrack> tracks;
    for (const TrackSpec& spec : specs) {
        MXFTrack track;
        track.isVideo = spec.kind == 'V';
        track.isData = spec.kind == 'D';
        track.materialTrackNumber = spec.number;
        track.audio.channelCount = spec.kind == 'A' ? spec.channels : 0;
        tracks.push_back(track);
    }
    return tracks;
}

class TracksString : public ::testing::TestWithParam<TracksCase> {};

TEST_P(TracksString, NamesTheTracksInRanges)
{
    EXPECT_EQ(create_tracks_string(tracksOf(GetParam().tracks)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TracksString,
    ::testing::Values(TracksCase{"FourMono", {{'V', 1}, {'A', 1}, {'A', 2}, {'A', 3}, {'A', 4}}, "V1 A1-4"},
                      TracksCase{"OneEightChannelTrack", {{'V', 1}, {'A', 1, 8}}, "V1 A1-8"},
                      TracksCase{"OutOfOrderMerge", {{'V', 1}, {'A', 1}, {'A', 3}, {'A', 2}}, "V1 A1-3"},
                      TracksCase{"SameNumberTwice", {{'V', 2}, {'A', 5}, {'A', 5}}, "V2 A5"},
                      TracksCase{"Gaps", {{'V', 1}, {'A', 7}, {'A', 1}, {'A', 2}, {'A', 4}}, "V1 A1-2,4,7"},
                      TracksCase{"LowerFirst", {{'A', 3}, {'A', 2}}, "A2-3"},
                      // A track without a number, or a data track, counts pictures and channels.
                      TracksCase{"Unnumbered", {{'V', 0}, {'A', 0}, {'A', 0}}, "V1 A1-2"},
                      TracksCase{"DataTrack", {{'V', 3}, {'A', 4, 2}, {'A', 6, 2}, {'D', 9, 0}}, "V1 A1-4"},
                      TracksCase{"PicturesOnly", {{'V', 1}, {'V', 2}}, "V1-2"},
                      TracksCase{"None", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TracksString, StaysWithin255Characters)
{
    std::vector<TrackSpec> specs{{'V', 1}};
    // Every other number: one range each, 64 ranges at most.
    for (uint32_t n = 0; n < 200; ++n)
        specs.push_back({'A', 1000000 + 2 * n});
    const std::string text = create_tracks_string(tracksOf(specs));
    EXPECT_LE(text.size(), 255u);
    EXPECT_EQ(text.substr(0, 12), "V1 A1000000,");
}

} // namespace
