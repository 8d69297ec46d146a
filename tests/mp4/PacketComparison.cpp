/*
 * Checks a movie opened by the mp4 layer against ffprobe's packet list, pairing each track with
 * the stream of the same index. A track with a non-zero pcmFrameSize is read run by run, and both
 * sides are reduced to merged byte ranges. Other tracks are matched one sample to one packet. The
 * ASSERT macros return only from the helper they stand in, so a failed track does not stop the
 * next one from being compared.
 */
#include "PacketComparison.h"

#include "MovieFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

// Byte ranges [offset, end) merged where they touch.
using Ranges = std::vector<std::pair<int64_t, int64_t>>;
// Looks only at the last range, so callers add in reading order: (8, 100) then (108, 50) gives [8,
// 158), while a gap or a step back starts a new range.
void addRange(Ranges& ranges, int64_t offset, int64_t size)
{
    if (!ranges.empty() && ranges.back().second == offset)
        ranges.back().second += size;
    else
        ranges.emplace_back(offset, offset + size);
}

void expectPcmRuns(mp4::Mp4File& movie, const mp4::Track& track, const std::vector<ProbedPacket>& packets)
{
    Ranges probed, read;
    for (const ProbedPacket& packet : packets)
        addRange(probed, std::stoll(packet.at("pos")), std::stoll(packet.at("size")));
    // Must hold the longest run, since the size expected below takes no account of the buffer's
    // end.
    std::vector<uint8_t> buffer(1 << 20);
    for (uint64_t sample = 1; sample <= track.samples.sampleCount();) {
        // Capacity on the way in, bytes read on the way out, so it is set again for each run.
        auto size = uint32_t(buffer.size());
        ASSERT_TRUE(movie.readSample(track, sample, buffer.data(), size)) << movie.error();
        // A run ends at its chunk's end or after the most frames a run holds.
        const auto location = track.samples.locate(sample);
        ASSERT_EQ(size, std::min<uint64_t>(location->bytesLeftInChunk, mp4::kMaxPcmRunFrames * track.pcmFrameSize));
        addRange(read, location->offset, size);
        sample += size / track.pcmFrameSize;
    }
    EXPECT_EQ(read, probed);
}

void expectPackets(mp4::Mp4File& movie, const mp4::Track& track, const std::vector<ProbedPacket>& probed)
{
    // Equal counts let the 1-based sample id index the packets as id - 1.
    ASSERT_EQ(track.samples.sampleCount(), probed.size());
    std::vector<uint8_t> buffer;
    for (uint64_t id = 1; id <= probed.size(); ++id) {
        SCOPED_TRACE("sample " + std::to_string(id));
        const ProbedPacket& packet = probed[id - 1];
        const auto location = track.samples.locate(id);
        ASSERT_TRUE(location);
        EXPECT_EQ(location->offset, std::stoll(packet.at("pos")));
        EXPECT_EQ(location->size, std::stoul(packet.at("size")));
        buffer.resize(location->size);
        auto size = uint32_t(buffer.size());
        int64_t compositionOffset = 0;
        bool sync = false;
        ASSERT_TRUE(movie.readSample(track, id, buffer.data(), size, &compositionOffset, &sync)) << movie.error();
        EXPECT_EQ(size, location->size);
        EXPECT_EQ(sync, packet.at("flags")[0] == 'K');
        EXPECT_EQ(compositionOffset, std::stoll(packet.at("pts")) - std::stoll(packet.at("dts")));
        // Both sides are taken relative to their first sample, so a constant shift between
        // ffprobe's dts and the track's own times does not matter.
        EXPECT_EQ(int64_t(*track.samples.decodeTime(id) - *track.samples.decodeTime(1)),
                  std::stoll(packet.at("dts")) - std::stoll(probed[0].at("dts")));
    }
}

} // namespace

void expectSamplesAsProbed(const std::string& path, mp4::Mp4File& movie)
{
    const auto packets = probePackets(path);
    for (const mp4::Track& track : movie.tracks()) {
        SCOPED_TRACE("track " + std::to_string(track.index));
        ASSERT_TRUE(packets.count(int(track.index)));
        const std::vector<ProbedPacket>& probed = packets.at(int(track.index));
        if (track.pcmFrameSize > 0)
            expectPcmRuns(movie, track, probed);
        else
            expectPackets(movie, track, probed);
    }
}
