// A channel plays a v210 movie with a caption track, recorded by the system's own QuickTime
// writer, to the simulated DeckLink card through the thread-based output manager: every aired
// frame of the movie carries its own frame's caption packet in the vertical blanking, as ffmpeg
// copies the caption sample out of the movie, and the black before the first frame carries none.

#include "ClipDatabaseRig.h"
#include "FfmpegFrames.h"
#include "CardChannelRig.h"

#include "buffers/TessarayAudioFrameBuffer.h"
#include "decode/captions/AncData.h"
#include "decode/captions/CaptionPacket.h"
#include "encode/TessarayEncoderParams.h"
#include "utils/AudioCadence.h"
#include "writers/mov/TessarayMOVWriter.h"

#include "../support/RunTool.h"
#include "../support/SeededRandom.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kFrames = 6;
constexpr uint8_t kCaptionLine = 9; // the line the movie reader puts a frame's caption packet on

// A CEA-608 byte with its odd parity bit.
uint8_t withOddParity(uint8_t byte)
{
    return uint8_t(byte | (__builtin_popcount(byte) % 2 == 0 ? 0x80 : 0));
}

// The caption distribution packet of frame `k`: the pair of characters "A"+k, "a"+k in field 1,
// padding after it.
std::vector<uint8_t> captionPacketOfFrame(int k)
{
    std::vector<uint8_t> userData = {'G', 'A', '9', '4', 0x03, 0x40, 0xFF};
    userData.insert(userData.end(), {0xFC, withOddParity(uint8_t('A' + k)), withOddParity(uint8_t('a' + k))});
    while (userData.size() < 7 + 3 * 64)
        userData.insert(userData.end(), {0xFA, 0x00, 0x00});
    return makeCaptionPacketFromUserData(userData, captionPacketRateCode(25000, 1000), uint16_t(k));
}

// Frame `k` as the packed ancillary data a picture carries: one caption packet on the caption line.
std::vector<uint8_t> packedCaption(const std::vector<uint8_t>& packet)
{
    // Sized first and copied into: g++ 12 at -O2 takes an insert after a short list for an
    // overflow and warns.
    const uint8_t header[] = {uint8_t(kCaptionDid), uint8_t(kCaptionSdid), 0, kCaptionLine, uint8_t(packet.size())};
    std::vector<uint8_t> packed(sizeof header + packet.size());
    std::copy(std::begin(header), std::end(header), packed.begin());
    std::copy(packet.begin(), packet.end(), packed.begin() + long(sizeof header));
    return packed;
}

// Records a 1080p25 v210 movie of moving, noisy pictures, stereo noise and running timecode from
// 10:00:00:00, with frame k's caption packet as its caption sample.
void recordCaptionedMovie(const std::string& movie, const std::vector<std::vector<uint8_t>>& packets,
                          const TempFolder& folder)
{
    const std::string raw = folder / "pictures.v210";
    ASSERT_EQ(runQuietly(kFfmpeg + "-f lavfi -i 'testsrc2=size=1920x1080:rate=25,noise=alls=20:allf=t' -frames:v " +
                         std::to_string(kFrames) + " -c:v v210 -f rawvideo " + shellQuote(raw)),
              0);
    std::vector<uint8_t> pictures = readFileBytes(raw);
    ASSERT_EQ(pictures.size(), kFrames * cardrig::kV210Frame);

    TessarayEncoderParams params;
    params.resolution = TsyResolution::HD1080p;
    params.frameRate = TsyRate::Fps25;
    params.codec = TsyCodec::Uncompressed;
    params.quality = 2000;
    params.pixelFormat = TsyPixelFormat::YUV10;
    params.wrapper = TsyWrapper::MOV;
    params.numAudioChannels = 2;
    params.closedCaptions = 1;
    TessarayTimecode timecode(10, 0, 0, 0, false, 25);
    TessarayMOVWriter writer(true);
    ASSERT_TRUE(writer.open(movie, params));
    SeededRandom noise(38);
    for (int k = 0; k < kFrames; ++k) {
        auto video = std::make_shared<TessarayFrameBuffer>(&pictures[size_t(k) * cardrig::kV210Frame],
                                                           cardrig::kV210Frame, nullptr, false, nullptr);
        video->setUsedLength(cardrig::kV210Frame);
        const std::vector<uint8_t> packed = packedCaption(packets[size_t(k)]);
        FrameBufferMetadata captions;
        captions.ancillaryData.reset(new uint8_t[kAncillaryBlockSize]());
        std::memcpy(captions.ancillaryData.get(), packed.data(), packed.size());
        captions.ancillaryLength = packed.size();
        video->setMetadata(captions);
        const uint32_t samples = getAudioSamplesForFrame(uint64_t(k), TsyRate::Fps25, false);
        std::vector<uint8_t> sound(size_t(samples) * 2 * 3);
        for (uint8_t& byte : sound)
            byte = uint8_t(noise());
        auto audio = std::make_shared<TessarayAudioFrameBuffer>(sound.data(), 2, samples, 3, nullptr, 0, false, nullptr);
        audio->setUsedLength(sound.size());
        int32_t written = 0;
        ASSERT_TRUE(writer.writeFrame(uint32_t(k), video, audio, timecode, written)) << k;
        timecode.incrementFrame(25);
    }
    writer.close();
}

// The caption samples of the movie as ffmpeg copies its caption track out: the sample's own atom
// (size, "ccdp") around each frame's packet.
std::vector<std::vector<uint8_t>> captionSamplesByFfmpeg(const std::string& movie)
{
    const std::string bytes = runTool(kFfmpeg + "-i " + shellQuote(movie) + " -map 0:s:0 -c copy -f data -");
    std::vector<std::vector<uint8_t>> samples;
    for (size_t at = 0; at + 8 <= bytes.size();) {
        const size_t size = size_t(uint8_t(bytes[at])) << 24 | size_t(uint8_t(bytes[at + 1])) << 16 |
                            size_t(uint8_t(bytes[at + 2])) << 8 | size_t(uint8_t(bytes[at + 3]));
        if (size < 8 || at + size > bytes.size() || bytes.compare(at + 4, 4, "ccdp") != 0)
            break;
        samples.emplace_back(bytes.begin() + ptrdiff_t(at + 8), bytes.begin() + ptrdiff_t(at + size));
        at += size;
    }
    return samples;
}

// The packed ancillary packets of an aired frame's blanking lines.
std::vector<uint8_t> packetsInBlanking(const cardrig::Aired& frame)
{
    if (frame.vanc.empty())
        return {};
    std::vector<uint8_t> found(kAncillaryBlockSize);
    AncData reader;
    reader.buffer = found.data();
    reader.capacity = int32_t(found.size());
    reader.lineFormat = AncData::kFormatV210;
    reader.lineCount = 30;
    reader.lineBytes = int32_t(frame.vanc.size() / 32);
    found.resize(size_t(reader.parseFromLines(frame.vanc.data(), false)));
    return found;
}

TEST(CaptionPlayback, EveryFrameAirsItsOwnCaptionPacketInTheBlanking)
{
    TempFolder folder;
    const std::string movie = folder / "captioned.mov";
    std::vector<std::vector<uint8_t>> packets;
    for (int k = 0; k < kFrames; ++k)
        packets.push_back(captionPacketOfFrame(k));
    ASSERT_FALSE(packets.front().empty());
    ASSERT_NE(packets[0], packets[1]);
    recordCaptionedMovie(movie, packets, folder);
    if (::testing::Test::HasFatalFailure())
        return;
    EXPECT_EQ(captionSamplesByFfmpeg(movie), packets) << "the movie holds each frame's packet";

    cardrig::CardChannel channel(false);
    ClipDatabaseRig clips;
    const auto playlist = TessarayPlaylist::createFromTakes(clips.db, std::vector<TYDbTakeInfo>(1), {movie}, {});
    channel.manager().setEndOfClipMode(2);
    ASSERT_TRUE(channel.load(playlist));
    auto tickUntilPaused = [&](int limit) {
        for (int i = 0; i < limit && channel.manager().getState() != TessarayPlaybackMgr::StatePaused; ++i)
            channel.tick();
        return channel.manager().getState() == TessarayPlaybackMgr::StatePaused;
    };
    ASSERT_TRUE(tickUntilPaused(20)) << "the first frame is shown";
    channel.manager().play();
    ASSERT_TRUE(tickUntilPaused(10 + kFrames + 20)) << "paused at the end";
    for (int i = 0; i < 12; ++i)
        channel.tick();

    const std::vector<cardrig::Aired> aired = channel.aired();
    ASSERT_FALSE(aired.empty());
    std::vector<bool> seen(kFrames, false);
    for (size_t i = 0; i < aired.size(); ++i) {
        SCOPED_TRACE("aired frame " + std::to_string(i));
        const std::vector<uint8_t> found = packetsInBlanking(aired[i]);
        // Black, put out until the movie's first frame is ready, carries no captions.
        if (aired[i].md5 == aired.front().md5) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        ASSERT_TRUE(aired[i].timecode);
        const int64_t k = aired[i].timecode->frameCount(25) - vcard::CardTimecode{10, 0, 0, 0, false, 0}.frameCount(25);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, kFrames);
        seen[size_t(k)] = true;
        EXPECT_EQ(found, packedCaption(packets[size_t(k)])) << "frame " << k << " of the movie";
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), kFrames) << "every frame of the movie was aired";
    EXPECT_EQ(channel.dropped(), 0u);
}

} // namespace
