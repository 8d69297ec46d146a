// The OP1a insert writer on files made by FFmpeg and by our own OP1a writer: an insert of new
// frames leaves the file's size and every packet outside the insert as they were, and the
// packets inside are the new frames; files it cannot take are refused with a reason.

#include "InsertFixtures.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "mxf/IndexTableSegment.h"
#include "mxf/Klv.h"
#include "mxf/MxfIdentifiers.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfOpLabels.h"
#include "mxf/PartitionDiscovery.h"
#include "mxf/PartitionList.h"
#include "writers/MediaFileWriterFactory.h"
#include "writers/insert/TessarayOP1AInsertWriter.h"
#include "writers/op1a/AncPacketsSt436.h"
#include "writers/op1a/TessarayOP1AWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace {

// Two runs of the file stay untouched by an insert of 100 frames at 100: frames 0 to 99 before it
// and 200 to 209 after it, so a write that lands too early or runs on too long changes a frame the
// tests compare.
constexpr uint32_t kOp1aFrames = 210;
constexpr uint32_t kOp1aInsertAt = 100;
constexpr uint32_t kOp1aInsertCount = 100;
constexpr uint32_t kOp1aSamples = 1920; // per frame at 25 fps

// `count` DNxHR LB pictures of the lavfi source, all of one size.
std::vector<Bytes> dnxFrames(const TempFolder& folder, const std::string& source, uint32_t count)
{
    // The stream has no container, so nothing in it marks where a picture ends; cutting it evenly
    // works only because all pictures have one size. Each call in the same folder overwrites this
    // file, which is harmless as the pictures are returned as copies in memory.
    const std::string raw = folder / "frames.dnx";
    EXPECT_EQ(runQuietly("ffmpeg -nostdin -v error -f lavfi -i " + source + " -frames:v " + std::to_string(count) +
                         " -c:v dnxhd -profile:v dnxhr_lb -pix_fmt yuv422p -f rawvideo -y " + shellQuote(raw)),
              0);
    const Bytes stream = readFileBytes(raw);
    std::vector<Bytes> frames;
    // For 100 pictures of 8192 bytes the stream holds 819200 bytes and each slice gets 8192. The
    // division drops a remainder, so pictures of unequal size would be cut at wrong places without
    // an error here.
    const size_t size = stream.size() / count;
    for (uint32_t i = 0; i < count; ++i)
        frames.emplace_back(stream.begin() + ptrdiff_t(i * size), stream.begin() + ptrdiff_t((i + 1) * size));
    return frames;
}

// The test picture is input 0 of the command, so the inputs in `audioInputs` count from 1, which
// the -map options of the callers rely on. `rest` comes last because it ends with the output file.
std::string lavfiTestFile(const std::string& audioInputs, const std::string& videoArgs, const std::string& rest,
                          uint32_t frames)
{
    // Dividing by 25.0 keeps the fraction: 210 frames give 8.4 seconds, 20 give 0.8. An integer
    // division would give 8 and 0.
    const std::string duration = std::to_string(frames / 25.0);
    return "ffmpeg -nostdin -v error -f lavfi -i testsrc2=s=256x144:r=25:d=" + duration + " " + audioInputs + " " +
           videoArgs + " " + rest;
}

// A 256x144 DNxHR LB file with stereo (one element of two channels) or two mono tracks.
std::string makeFfmpegDnx(const TempFolder& folder, const std::string& name, bool mono, uint32_t frames = kOp1aFrames)
{
    const std::string path = folder / name;
    const std::string duration = std::to_string(frames / 25.0);
    const std::string sine = "-f lavfi -i sine=f=440:r=48000:d=" + duration;
    // Two mono tracks need explicit maps, since FFmpeg picks just one audio stream by default. For
    // stereo the single sine is turned into one stream of two channels.
    const std::string audio = mono ? sine + " " + sine + " -map 0:v -map 1:a -map 2:a -ac 1" : sine + " -ac 2";
    EXPECT_EQ(runQuietly(lavfiTestFile(audio, "-c:v dnxhd -profile:v dnxhr_lb -pix_fmt yuv422p",
                                       "-c:a pcm_s24le -timecode 10:00:00:00 -f mxf -y " + shellQuote(path), frames)),
              0);
    return path;
}

// Checks the packets after an insert: stream `stream` equal to `before` outside
// [kOp1aInsertAt, kOp1aInsertAt + kOp1aInsertCount) and to `inserted` inside.
void expectInsert(const PacketHashes& before, const PacketHashes& after, int stream, const std::vector<std::string>& inserted,
                  uint32_t insertAt = kOp1aInsertAt)
{
    // The sizes must agree before the loop, which indexes `after` with positions of `before`. The
    // assertion leaves only this function; the calling test goes on.
    ASSERT_EQ(after.at(stream).size(), before.at(stream).size()) << "stream " << stream;
    for (uint32_t i = 0; i < before.at(stream).size(); ++i) {
        // The width of the changed range is the number of hashes passed in: 10 hashes at 5 cover
        // packets 5 to 14, and packet 15 must again equal the old one.
        const bool inside = i >= insertAt && i < insertAt + inserted.size();
        EXPECT_EQ(after.at(stream)[i], inside ? inserted[i - insertAt] : before.at(stream)[i])
            << "stream " << stream << " packet " << i;
    }
}

TessarayEncoderParams insertParams(TessarayWrapper wrapper, uint32_t channels)
{
    TessarayEncoderParams params;
    params.codec = TsyCodec::DNxHR;
    params.wrapper = wrapper;
    params.numAudioChannels = int32_t(channels);
    return params;
}

// Packages lie at whole edit units of the essence stream, wherever partitions cut it: a file
// still being written, its constant-size index in the header partition, frames 0-2 in the first
// body partition, 3-4 in the second, 5 whole and 6 cut short in the third. The package
// positions as written, -1 for a frame the file does not hold whole.
std::vector<int64_t> writeThreePieceEssence(const std::string& path)
{
    // A package is one picture element: 16 bytes of key, 4 of length and 80 of value make the 100
    // bytes that the index declares.
    constexpr uint32_t kPackage = 100;
    const mxf::Key picture = mxf::gcElementKey(mxf::kGcPictureItem, 1, 0x01, 1);
    auto file = mxf::MxfFile::openNew(path);
    mxf::PartitionList list;
    mxf::Partition* header = &list.append(mxf::PartitionKind::Header, mxf::PartitionStatus::OpenIncomplete);
    header->operationalPattern = mxf::kOp1aSingleTrack;
    header->indexSid = 2;
    EXPECT_TRUE(file && list.write(*file, *header));
    mxf::IndexTableSegment segment;
    segment.instanceUid = mxf::generateUuid();
    segment.indexEditRate = {25, 1};
    // With a constant size no entry per frame is needed: frame 4 starts at stream offset 400. That
    // is an offset into the essence alone, so it has to be mapped through the partitions; the one
    // starting at 300 holds it, 100 bytes in.
    segment.editUnitByteCount = kPackage;
    segment.indexSid = 2;
    segment.bodySid = 1;
    EXPECT_TRUE(mxf::markIndexStart(*file, *header) && mxf::writeIndexTableSegment(*file, segment) &&
                mxf::markIndexEnd(*file, *header));
    std::vector<int64_t> positions;
    int frame = 0;
    // Each pair is the number of whole frames and the body offset, which is the sum of the essence
    // before it: 3 frames make 300 bytes, 2 more make 500. A wrong offset here would shift the
    // frames of that partition.
    for (const auto& [frames, bodyOffset] : {std::pair{3, 0}, {2, 300}, {1, 500}}) {
        mxf::Partition* body = &list.append(mxf::PartitionKind::Body, mxf::PartitionStatus::OpenIncomplete);
        body->indexSid = 0;
        body->bodySid = 1;
        body->bodyOffset = uint64_t(bodyOffset);
        EXPECT_TRUE(list.write(*file, *body));
        for (int i = 0; i < frames; ++i, ++frame) {
            positions.push_back(file->tell());
            // 20 bytes of key and length, 79 zeros and the frame number as the last byte make 100
            // bytes. Changing one of the parts without the others breaks the match with the index.
            EXPECT_TRUE(mxf::writeFixedKl(*file, picture, 4, kPackage - 20) && file->writeZeros(kPackage - 21) &&
                        file->writeUInt8(uint8_t(frame)));
        }
    }
    // Frame 6 declares a value of 80 bytes but only 30 follow, so the file ends 50 bytes into the
    // package. Its position is left out of the result, as it must not be found.
    EXPECT_TRUE(mxf::writeFixedKl(*file, picture, 4, kPackage - 20) && file->writeZeros(kPackage / 2 - 20));
    EXPECT_TRUE(list.updatePacks(*file) && file->flush());
    return positions;
}

TEST(OP1AInsertLayout, PackagesAreFoundAcrossEssencePieces)
{
    TempFolder folder;
    const std::string path = folder / "pieces.mxf";
    const std::vector<int64_t> written = writeThreePieceEssence(path);
    ASSERT_EQ(written.size(), 6u);
    auto file = mxf::MxfFile::openRead(path);
    std::vector<mxf::Partition> partitions;
    ASSERT_TRUE(file && mxf::discoverPartitions(*file, &partitions));
    OP1AInsertLayout layout;
    std::string error;
    ASSERT_TRUE(layout.packages.build(*file, partitions, 1, -1, &error)) << error;
    // The frames sit on both sides of each cut: 2 ends the first piece, 3 starts the second, 4
    // ends it and 5 is alone in the third. Frame 6 starts inside the file but is not whole, and 99
    // lies far beyond it; both give -1.
    const std::pair<uint32_t, int64_t> cases[] = {{0, written[0]}, {2, written[2]}, {3, written[3]}, {4, written[4]},
                                                  {5, written[5]}, {6, -1},         {99, -1}};
    for (const auto& [frame, position] : cases)
        EXPECT_EQ(layout.packagePosition(frame), position) << frame;
}

TEST(OP1AInsertWriter, FactoryMakesItForInsertsIntoOp1aFamiliesButXdcam)
{
    for (TessarayWrapper wrapper : {TsyWrapper::OP1aMXF, TsyWrapper::DPP, TsyWrapper::OP1aStereo, TsyWrapper::OP1aInterleaved}) {
        // The cast of a null pointer is null too, so this one check fails both for no writer and
        // for a writer of another class.
        EXPECT_NE(dynamic_cast<TessarayOP1AInsertWriter*>(createMediaFileWriter(wrapper, TsyCodec::DNxHD, true, false).get()),
                  nullptr)
            << wrapper;
        EXPECT_EQ(createMediaFileWriter(wrapper, TsyCodec::XDCAM, true, false), nullptr) << wrapper;
    }
}

TEST(OP1AInsertWriter, FfmpegStereoFileTakesAHundredFramesAtItsTimecode)
{
    TempFolder folder;
    const std::string path = makeFfmpegDnx(folder, "take.mxf", false);
    const auto size = std::filesystem::file_size(path);
    // The insert changes the file in place, so size, hashes and the MediaInfo line have to be
    // taken before the writer opens it.
    const PacketHashes before = packetHashes(path);
    const std::string mediaInfo = "mediainfo --Inform='General;%Format%|%Format_Profile%|%FrameCount%' " + shellQuote(path);
    EXPECT_EQ(runTool(mediaInfo), "MXF|OP-1a|210\n");
    std::vector<Bytes> pictures = dnxFrames(folder, "smptebars=s=256x144:r=25", kOp1aInsertCount);
    // The inserted pictures have the raster and profile of those in the file, hence the same size;
    // a larger one could not go into the element's room.
    ASSERT_EQ(pictures.front().size(), 8192u);

    auto writer = createMediaFileWriter(TsyWrapper::OP1aStereo, TsyCodec::DNxHR, true, false);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->open(path, insertParams(TsyWrapper::OP1aStereo, 2)));
    const OP1AInsertLayout& layout = dynamic_cast<TessarayOP1AInsertWriter&>(*writer).layout();
    EXPECT_EQ(layout.frameCount, kOp1aFrames);
    EXPECT_EQ(layout.audioLayout, kSoundPerPair);
    EXPECT_EQ(layout.audioChannels, 2u);
    EXPECT_EQ(layout.audioBytesPerSample, 3u);
    EXPECT_TRUE(layout.hasSystemItem);
    // 10:00:04:00 is frame 100 of a file that starts at 10:00:00:00.
    ASSERT_TRUE(writer->setInsertFrameInfo(TessarayTimecode(10, 0, 4, 0, false, 25)));
    std::vector<std::string> pictureHashes, soundHashes;
    for (uint32_t i = 0; i < kOp1aInsertCount; ++i) {
        Bytes pcm = soundSamples(i, 2, kOp1aSamples, 3);
        int32_t bytes = 0;
        // The first argument stays 0 for all 100 frames, yet they have to land on 100 to 199: the
        // position comes from the timecode set above and moves on with each write.
        EXPECT_TRUE(writer->writeFrame(0, pictureBuffer(pictures[i]), soundBuffer(pcm, 2, 3), {}, bytes)) << i;
        pictureHashes.push_back(md5(pictures[i]));
        soundHashes.push_back(md5(pcm));
    }
    writer->close();

    EXPECT_EQ(std::filesystem::file_size(path), size);
    const PacketHashes after = packetHashes(path);
    expectInsert(before, after, 0, pictureHashes);
    expectInsert(before, after, 1, soundHashes);
    // Error messages are sent to the captured output, so an empty string means that FFmpeg decoded
    // the whole file, picture and sound, without reporting an error.
    EXPECT_EQ(runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -f null - 2>&1"), "");
    EXPECT_EQ(runTool(mediaInfo), "MXF|OP-1a|210\n");
}

// Two inserts, the second one up to the last frame; the sound plays on sample for sample across
// them.
TEST(OP1AInsertWriter, OwnMonoFileKeepsTheChannelsRoutedFromTheFile)
{
    constexpr uint32_t kOwnFrames = kOp1aFrames;
    // The second insert covers frames 206 to 209, so 200 to 205 remain from the take between the
    // two inserts, and the last write ends exactly at the end of the essence.
    constexpr uint32_t kLastAt = kOp1aFrames - 4;
    constexpr uint32_t kLastCount = 4;
    TempFolder folder;
    std::vector<Bytes> pictures = dnxFrames(folder, "testsrc2=s=1280x720:r=25", kOwnFrames);
    TessarayEncoderParams params;
    params.resolution = 3; // 720p
    params.frameRate = 2;  // 25
    params.codec = TsyCodec::DNxHR;
    params.quality = 1023; // LB
    params.pixelFormat = TsyPixelFormat::YUV8;
    params.wrapper = TsyWrapper::OP1aMXF;
    params.numAudioChannels = 2;
    const std::string path = folder / "own.mxf";
    {
        // The inner scope destroys the writer that made the file before the file is measured and
        // opened again for the insert.
        auto writer = createWriterFromParams(params);
        ASSERT_TRUE(writer && writer->open(path, params));
        for (uint32_t i = 0; i < kOwnFrames; ++i) {
            // The take uses 1000 to 1209 as first argument and the inserts use their frame
            // numbers, 100 to 209, so the two ranges do not overlap. The same calls rebuild the
            // take's sound at the end of the test.
            Bytes pcm = soundSamples(1000 + i, 2, kOp1aSamples, 3);
            int32_t bytes = 0;
            ASSERT_TRUE(writer->writeFrame(i, pictureBuffer(pictures[i]), soundBuffer(pcm, 2, 3),
                                           TessarayTimecode(1, 0, 0, 0, false, 25), bytes));
        }
        writer->close();
    }
    const auto size = std::filesystem::file_size(path);
    const PacketHashes before = packetHashes(path);
    // One picture stream and two mono sound streams: stream 1 is channel 0 and stream 2 is channel
    // 1 in the checks below.
    ASSERT_EQ(before.size(), 3u);
    std::vector<Bytes> inserts = dnxFrames(folder, "smptebars=s=1280x720:r=25", kOp1aInsertCount);

    // Channel 1 stays as the file has it.
    params.audioRouting = {{3, 1}, {2, 0}};
    TessarayOP1AInsertWriter writer;
    ASSERT_TRUE(writer.open(path, params));
    EXPECT_EQ(writer.layout().audioLayout, kSoundPerChannel);
    EXPECT_EQ(writer.layout().frameCount, kOwnFrames);
    std::map<uint32_t, std::pair<std::string, std::string>> expected; // frame: picture, channel 0
    std::map<uint32_t, Bytes> insertedSound;                            // frame: channel 0
    // Both inserts go through one open writer, so the second seek has to work after a hundred
    // writes. A failed assertion in here leaves the lambda, not the test.
    auto insert = [&](uint32_t at, uint32_t count) {
        ASSERT_TRUE(writer.seekToFrame(at));
        for (uint32_t i = 0; i < count; ++i) {
            Bytes pcm = soundSamples(at + i, 2, kOp1aSamples, 3);
            int32_t bytes = 0;
            EXPECT_TRUE(writer.writeFrame(0, pictureBuffer(inserts[i]), soundBuffer(pcm, 2, 3), {}, bytes)) << at + i;
            // Two channels are handed to the writer, but only the first is expected in the file:
            // 1920 samples of 3 bytes, 5760 bytes of the 11520 in `pcm`.
            insertedSound[at + i] = channelsOf(pcm, 2, 3, 0, 1);
            expected[at + i] = {md5(inserts[i]), md5(insertedSound[at + i])};
        }
    };
    insert(kOp1aInsertAt, kOp1aInsertCount);
    insert(kLastAt, kLastCount);
    writer.close();

    EXPECT_EQ(std::filesystem::file_size(path), size);
    const PacketHashes after = packetHashes(path);
    ASSERT_EQ(after.at(0).size(), kOwnFrames);
    ASSERT_EQ(after.at(1).size(), kOwnFrames);
    for (uint32_t frame = 0; frame < kOwnFrames; ++frame) {
        const auto found = expected.find(frame);
        const bool inside = found != expected.end();
        EXPECT_EQ(after.at(0)[frame], inside ? found->second.first : before.at(0)[frame]) << frame;
        EXPECT_EQ(after.at(1)[frame], inside ? found->second.second : before.at(1)[frame]) << frame;
    }
    // The whole list is compared, inserted frames included, because channel 1 was offered in every
    // write and must still be the file's own.
    EXPECT_EQ(after.at(2), before.at(2));
    // Channel 0 from the take's first sample to its last: each frame's sound where the frame is,
    // the inserts' in their frames and the take's around them.
    Bytes played;
    // The frames are joined into one run of 210 times 5760 bytes. Unlike the hashes per packet,
    // comparing it with the decoded track also shows a sample lost, doubled or shifted at the edge
    // of an insert.
    for (uint32_t frame = 0; frame < kOwnFrames; ++frame) {
        const auto inserted = insertedSound.find(frame);
        const Bytes sound = inserted != insertedSound.end()
                                ? inserted->second
                                : channelsOf(soundSamples(1000 + frame, 2, kOp1aSamples, 3), 2, 3, 0, 1);
        played.insert(played.end(), sound.begin(), sound.end());
    }
    const std::string pcm = folder / "channel0.raw";
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -map 0:a:0 -f s24le -y " + shellQuote(pcm)), 0);
    EXPECT_TRUE(readFileBytes(pcm) == played);
}

TEST(OP1AInsertWriter, D10SoundBecomesAnAes3ElementOfFourChannels)
{
    TempFolder folder;
    const std::string path = folder / "imx.mxf";
    // At 30 Mbit/s and 25 frames per second a picture takes 1200000 bits, the buffer size given
    // here, so all pictures come out equally large. The 0.8 seconds are 20 frames.
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -f lavfi -i testsrc2=s=720x608:r=25:d=0.8 -f lavfi -i sine=r=48000:d=0.8 "
                         "-c:v mpeg2video -pix_fmt yuv422p -g 1 -b:v 30M -minrate 30M -maxrate 30M -bufsize 1200000 "
                         "-rc_init_occupancy 1200000 -intra_vlc 1 -non_linear_quant 1 -dc 10 -flags +ildct+low_delay "
                         "-ps 1 -qmax 12 -top 1 -c:a pcm_s16le -ac 4 -f mxf_d10 -y " +
                         shellQuote(path)),
              0);
    const auto size = std::filesystem::file_size(path);
    const PacketHashes before = packetHashes(path);

    TessarayOP1AInsertWriter writer;
    TessarayEncoderParams params = insertParams(TsyWrapper::OP1aInterleaved, 4);
    params.codec = TsyCodec::MpegIMX;
    ASSERT_TRUE(writer.open(path, params));
    EXPECT_TRUE(writer.layout().aes3);
    EXPECT_EQ(writer.layout().audioLayout, kSoundInterleaved);
    EXPECT_EQ(writer.layout().audioChannels, 4u);
    ASSERT_TRUE(writer.seekToFrame(5));
    std::vector<std::string> soundHashes;
    for (uint32_t i = 0; i < 10; ++i) {
        // Only sound: the pictures stay.
        Bytes pcm = soundSamples(i, 4, kOp1aSamples, 2);
        int32_t bytes = 0;
        // A null picture leaves the picture element as it is, which the comparison of stream 0
        // below confirms for all frames.
        EXPECT_TRUE(writer.writeFrame(0, nullptr, soundBuffer(pcm, 4, 2), {}, bytes)) << i;
        // The element stores AES3, yet the hash is of the plain 16-bit samples, since the packets
        // read back from the file hold the sound unpacked to PCM.
        soundHashes.push_back(md5(pcm));
    }
    writer.close();

    EXPECT_EQ(std::filesystem::file_size(path), size);
    const PacketHashes after = packetHashes(path);
    EXPECT_EQ(after.at(0), before.at(0));
    expectInsert(before, after, 1, soundHashes, 5);
}

TEST(OP1AInsertWriter, ShorterSoundIsFollowedByAFillOrRefused)
{
    TempFolder folder;
    const std::string path = makeFfmpegDnx(folder, "mono.mxf", true, 20);
    const Bytes original = readFileBytes(path);
    TessarayOP1AInsertWriter writer;
    ASSERT_TRUE(writer.open(path, insertParams(TsyWrapper::OP1aMXF, 2)));
    // This is a copy, as the positions and spans are still needed after the writer is closed.
    const OP1AInsertLayout layout = writer.layout();
    ASSERT_EQ(layout.audioLayout, kSoundPerChannel);
    ASSERT_EQ(layout.soundElements.size(), 2u);
    ASSERT_TRUE(writer.seekToFrame(1));
    struct Case {
        uint32_t samples;
        bool written;
    };
    // The element's room after its four length bytes: 60 bytes more than 1900 samples take a
    // fill item; 1 to 19 bytes left cannot, nor can one sample more than the room holds.
    const uint32_t room = layout.elements[layout.soundElements[0]].span - 4;
    ASSERT_EQ(room, layout.elements[layout.soundElements[1]].span - 4);
    // A span counts everything after the 16-byte key: the 4 length bytes, the value and what fills
    // up the room. The largest sample count that fits is therefore a third of the room, rounded
    // down.
    const uint32_t most = room / 3;
    // A room that divides by 3 is filled exactly by `most`, so one sample fewer is taken and 3
    // bytes are left; otherwise `most` itself leaves 1 or 2. A room of 5760 gives 1919, one of
    // 6124 gives 2041. A fill item needs at least 20 bytes for key and length.
    const uint32_t leavesTooLittle = room % 3 == 0 ? most - 1 : most;
    // The order matters: the cases go to frames 1, 2, 3 and 4 in turn. A refused write still moves
    // on by one frame, so 1920 samples land on frame 4, not on 2.
    const Case cases[] = {{1900, true}, {leavesTooLittle, false}, {most + 1, false}, {1920, true}};
    for (const Case& c : cases) {
        Bytes pcm = soundSamples(c.samples, 2, c.samples, 3);
        int32_t bytes = 0;
        EXPECT_EQ(writer.writeFrame(0, nullptr, soundBuffer(pcm, 2, 3), {}, bytes), c.written) << c.samples;
    }
    writer.close();

    const Bytes after = readFileBytes(path);
    ASSERT_EQ(after.size(), original.size());
    for (uint32_t frame = 0; frame < 20; ++frame) {
        const int64_t package = layout.packagePosition(frame);
        const OP1AInsertElement& element = layout.elements[layout.soundElements[0]];
        const uint8_t* at = after.data() + package + element.offset;
        // The comparison spans the key, the length and the whole room, so a refused write that had
        // touched even the length bytes would show as a change.
        const bool changed = std::memcmp(at, original.data() + package + element.offset, 16 + element.span) != 0;
        EXPECT_EQ(changed, frame == 1 || frame == 4) << frame;
        if (frame != 1)
            continue;
        // 0x83 and 1900 samples of 3 bytes, then the fill over the rest of the room.
        EXPECT_EQ((Bytes{at + 16, at + 20}), (Bytes{0x83, 0x00, 0x16, 0x44}));
        // The fill starts right behind the sound: 16 bytes of key, 4 of length and 1900 times 3
        // bytes of samples after the element's start.
        const uint8_t* fill = at + 20 + 5700;
        EXPECT_EQ((Bytes{fill, fill + 16}), (Bytes{0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x01, 0x03, 0x01, 0x02, 0x10,
                                                   0x01, 0x00, 0x00, 0x00}));
        // Byte 16 of the fill is the length's leading 0x83, and the three bytes after it hold the
        // number. A room of 5760 would have 60 bytes left over, 20 for the fill's key and length,
        // so the number would be 40.
        EXPECT_EQ(mxf::loadBE(fill + 17, 3), element.span - 4 - 5700 - 20);
    }
    // FFmpeg reads the shorter element as 1900 samples.
    const std::string sizes = runTool("ffprobe -v error -select_streams a:0 -show_entries packet=size -of csv=p=0 " + shellQuote(path));
    // Frame 0 was not written and keeps its 1920 samples, 5760 bytes. The two lines of five
    // characters each are all that is compared.
    EXPECT_EQ(sizes.substr(0, 10), "5760\n5700\n");
}

TEST(OP1AInsertWriter, NothingIsWrittenPastTheLastFrameOrBeforeTheStart)
{
    TempFolder folder;
    const std::string path = makeFfmpegDnx(folder, "short.mxf", false, 20);
    const Bytes original = readFileBytes(path);
    std::vector<Bytes> pictures = dnxFrames(folder, "smptebars=s=256x144:r=25", 1);
    TessarayOP1AInsertWriter writer;
    int32_t bytes = 0;
    // Before a file is open, seeking and writing both have to fail by their return value.
    EXPECT_FALSE(writer.seekToFrame(0));
    EXPECT_FALSE(writer.writeFrame(0, pictureBuffer(pictures[0]), nullptr, {}, bytes));
    ASSERT_TRUE(writer.open(path, insertParams(TsyWrapper::OP1aStereo, 2)));
    // The file has frames 0 to 19. Seeking to 20, just behind the last one, is accepted; it is the
    // write there that is refused.
    ASSERT_TRUE(writer.seekToFrame(20));
    EXPECT_FALSE(writer.writeFrame(0, pictureBuffer(pictures[0]), nullptr, {}, bytes));
    // This timecode is one frame before the file's start at 10:00:00:00. It too is accepted, and
    // only the write reports that there is no such frame.
    ASSERT_TRUE(writer.setInsertFrameInfo(TessarayTimecode(9, 59, 59, 24, false, 25)));
    EXPECT_FALSE(writer.writeFrame(0, pictureBuffer(pictures[0]), nullptr, {}, bytes));
    // A picture bigger than its element's room does not fit.
    Bytes big(pictures[0].size() * 2, 0x55);
    // Frame 3 is a valid place, so the refusal that follows can only come from the size of the
    // picture, 16384 bytes for an element made for 8192.
    ASSERT_TRUE(writer.seekToFrame(3));
    EXPECT_FALSE(writer.writeFrame(0, pictureBuffer(big), nullptr, {}, bytes));
    writer.close();
    EXPECT_EQ(readFileBytes(path), original);
}

void writeBytes(const std::string& path, const Bytes& bytes)
{
    // The stream is a temporary: it is destroyed at the end of the statement, which flushes and
    // closes the file, so callers can open it at once. An existing file is replaced.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The position of the first `pattern` in `bytes` at or after `from`.
size_t find(const Bytes& bytes, const Bytes& pattern, size_t from = 0)
{
    // Without a match the search ends at the end of `bytes`, so the result is `bytes.size()`;
    // callers have to compare with that before they use it as an index. `from` must not be greater
    // than the size.
    return size_t(std::search(bytes.begin() + ptrdiff_t(from), bytes.end(), pattern.begin(), pattern.end()) - bytes.begin());
}

// These are 13 of the key's 16 bytes. The last three are left out, so the prefix matches a picture
// element whatever they hold.
const Bytes kPictureKeyPrefix = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0d, 0x01, 0x03, 0x01, 0x15};

TEST(OP1AInsertWriter, ForeignAndDamagedFilesAreRefused)
{
    TempFolder folder;
    const Bytes good = readFileBytes(makeFfmpegDnx(folder, "good.mxf", false, 10));
    struct Case {
        std::string name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"text", Bytes(5000, 'x')});
    cases.push_back({"empty", {}});
    cases.push_back({"cut", Bytes(good.begin(), good.begin() + 6200)});
    Bytes variable = good;
    // The index's edit unit byte count (local tag 3f05) set to 0.
    const size_t eubc = find(variable, {0x3f, 0x05, 0x00, 0x04});
    ASSERT_LT(eubc, variable.size());
    std::fill_n(variable.begin() + ptrdiff_t(eubc + 4), 4, 0);
    cases.push_back({"variable", variable});
    Bytes mangled = good;
    const size_t picture = find(mangled, kPictureKeyPrefix);
    ASSERT_LT(picture, mangled.size());
    // One changed byte within the first picture key is enough: the bytes there are no longer the
    // key of a picture element, while all sizes in the file stay right.
    mangled[picture + 4] = 0x7f;
    cases.push_back({"mangled", mangled});
    for (const Case& c : cases)
        writeBytes(folder / (c.name + ".mxf"), c.bytes);
    // Pictures coded from their neighbours differ in size, so a new frame has no room of a known,
    // equal size to go into.
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -f lavfi -i testsrc2=s=64x48:r=25:d=0.2 -c:v mpeg2video -g 3 -bf 1 "
                         "-f mxf -y " + shellQuote(folder / "longgop.mxf")),
              0);
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -f lavfi -i testsrc2=s=256x144:r=25:d=0.2 -c:v dnxhd -profile:v "
                         "dnxhr_lb -pix_fmt yuv422p -f mxf_opatom -y " + shellQuote(folder / "opatom.mxf")),
              0);
    // FFmpeg has already made these two files. Their cases are added after the loop that writes
    // the bytes, which would otherwise replace them with empty files.
    cases.push_back({"longgop", {}});
    cases.push_back({"opatom", {}});

    for (const Case& c : cases) {
        OP1AInsertLayout layout;
        std::string why;
        // The layout reader is checked on its own because it gives the reason as text; the writer
        // is then checked to refuse the same file and to take no frame after the failed open.
        EXPECT_FALSE(readOP1AInsertLayout(folder / (c.name + ".mxf"), &layout, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        TessarayOP1AInsertWriter writer;
        EXPECT_FALSE(writer.open(folder / (c.name + ".mxf"), insertParams(TsyWrapper::OP1aMXF, 2))) << c.name;
        int32_t bytes = 0;
        EXPECT_FALSE(writer.writeFrame(0, nullptr, nullptr, {}, bytes));
    }
}

TEST(OP1AInsertWriter, APackageUnlikeTheFirstIsLeftAlone)
{
    TempFolder folder;
    const std::string path = makeFfmpegDnx(folder, "damaged.mxf", false, 10);
    Bytes bytes = readFileBytes(path);
    // The fourth package's picture key no longer names a picture element.
    size_t picture = 0;
    // Each search starts one byte after the previous match, so the fourth round ends on the
    // picture key of frame 3.
    for (int i = 0; i < 4; ++i)
        picture = find(bytes, kPictureKeyPrefix, i == 0 ? 0 : picture + 1);
    bytes[picture + 12] = 0x17;
    writeBytes(path, bytes);

    std::vector<Bytes> pictures = dnxFrames(folder, "smptebars=s=256x144:r=25", 6);
    TessarayOP1AInsertWriter writer;
    ASSERT_TRUE(writer.open(path, insertParams(TsyWrapper::OP1aStereo, 2)));
    ASSERT_TRUE(writer.seekToFrame(1));
    for (uint32_t frame = 1; frame < 7; ++frame) {
        int32_t written = 0;
        // Only frame 3 is refused. The writes for 4 to 6 succeed, which they could not if the
        // refusal had left the position on the damaged package.
        EXPECT_EQ(writer.writeFrame(0, pictureBuffer(pictures[frame - 1]), nullptr, {}, written), frame != 3) << frame;
    }
    writer.close();
    const Bytes after = readFileBytes(path);
    // The range is the key and length, 20 bytes, and the 8192 bytes of picture: the refused write
    // must not have changed any of it.
    EXPECT_TRUE(std::equal(after.begin() + ptrdiff_t(picture), after.begin() + ptrdiff_t(picture + 8192 + 20),
                           bytes.begin() + ptrdiff_t(picture)));
}

// FFmpeg writes no ANC data track: the second mono sound element of every package is renamed
// an ST 436 ANC data element, and the picture's ANC packets go there.
TEST(OP1AInsertWriter, AncPacketsFillTheDataElementAsSt436)
{
    TempFolder folder;
    const std::string path = makeFfmpegDnx(folder, "anc.mxf", true, 6);
    Bytes bytes = readFileBytes(path);
    const Bytes secondSound = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0d, 0x01, 0x03, 0x01, 0x16, 0x02, 0x03, 0x01};
    const Bytes ancData = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0d, 0x01, 0x03, 0x01, 0x17, 0x01, 0x02, 0x01};
    // Both keys are 16 bytes long, so nothing in the file moves. The next search starts behind the
    // key just replaced, and the loop ends when `find` returns the size.
    for (size_t at = find(bytes, secondSound); at < bytes.size(); at = find(bytes, secondSound, at + 16))
        std::copy(ancData.begin(), ancData.end(), bytes.begin() + ptrdiff_t(at));
    writeBytes(path, bytes);

    TessarayOP1AInsertWriter writer;
    ASSERT_TRUE(writer.open(path, insertParams(TsyWrapper::OP1aMXF, 2)));
    const OP1AInsertLayout layout = writer.layout();
    ASSERT_TRUE(layout.hasAnc);
    ASSERT_TRUE(writer.seekToFrame(2));
    // The picture has the size of those in the file, so the write cannot fail for lack of room;
    // its content plays no part in the checks.
    Bytes picture(8192, 0x10);
    auto video = pictureBuffer(picture);
    const uint8_t packet[] = {0x61, 0x01, 0x00, 0x09, 0x03, 0xAA, 0xBB, 0xCC};
    FrameBufferMetadata metadata;
    metadata.ancillaryData.reset(new uint8_t[sizeof packet]);
    std::copy(std::begin(packet), std::end(packet), metadata.ancillaryData.get());
    metadata.ancillaryLength = sizeof packet;
    // The packets travel with the picture buffer as metadata, not as an argument of their own, so
    // they have to be attached before the write.
    video->setMetadata(metadata);
    int32_t written = 0;
    EXPECT_TRUE(writer.writeFrame(0, video, nullptr, {}, written));
    writer.close();

    const Bytes after = readFileBytes(path);
    ASSERT_EQ(after.size(), bytes.size());
    const OP1AInsertElement& element = layout.elements[layout.ancElement];
    const uint8_t* at = after.data() + layout.packagePosition(2) + element.offset;
    EXPECT_EQ((Bytes{at, at + 16}), ancData);
    // The expected value comes from the packing function itself. What is tested here is that the
    // value reaches the right element of frame 2 with the right length and a fill, not how the
    // packets are packed.
    const Bytes value = packAncPacketsSt436(packet, sizeof packet);
    ASSERT_EQ(value.size(), 24u);
    EXPECT_EQ((Bytes{at + 16, at + 20}), (Bytes{0x83, 0x00, 0x00, 0x18}));
    EXPECT_EQ((Bytes{at + 20, at + 44}), value);
    // 44 is 16 bytes of key, 4 of length and the 24 bytes of the value, 0x18 in the length checked
    // above.
    EXPECT_TRUE(std::equal(at + 44, at + 60, mxf::kFillKeyV1.bytes)) << "a fill follows";
    EXPECT_EQ(mxf::loadBE(at + 44 + 17, 3), element.span - 4 - 24 - 20);
}

} // namespace
