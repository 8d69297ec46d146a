// Avid OP-Atom clips through their reader: FFmpeg's files, our own track files and files laid
// out byte by byte as another writer might open with the clip's media codes, and every frame's
// picture and sound equal what the member files hold (as `ffmpeg -c copy` gives them, or as
// written); damaged members give errors, never a crash.

#include "AvidClipFiles.h"
#include "OPAtomTestClips.h"

#include "../mxf/HandWrittenOPAtomFiles.h"
#include "../support/SeededRandom.h"

#include "readers/CompositionMediaFiles.h"
#include "readers/MediaReaderFactory.h"
#include "readers/TessarayMXFReader.h"
#include "writers/opatom/OPAtomR210Track.h"
#include "writers/opatom/OPAtomV210Track.h"
#include "writers/opatom/OPAtomXDCAMTrack.h"

#include "../support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

// One frame copied out of the reader's buffers, so tests can compare it after those buffers have
// been released. `channels` stays empty when the reader gave a picture without sound, which tests
// use to tell a silent result from a failed read.
struct ReadFrame {
    Bytes picture;
    std::vector<Bytes> channels; // one sample run a channel
    std::string timecode;
};

// Frame `index` of the reader, its audio split back into channels; nothing when it fails.
std::optional<ReadFrame> readOne(TessarayMediaFileReader& reader, uint32_t index)
{
    // Both pointers start as null because a successful read may leave `audio` unset; the null
    // check below relies on that.
    TessarayFrameBuffer* video = nullptr;
    TessarayAudioFrameBuffer* audio = nullptr;
    TessarayTimecode timecode;
    if (!reader.readFrame(index, &video, &audio, &timecode, false, false))
        return std::nullopt;
    ReadFrame frame;
    frame.picture.assign(video->data(), video->data() + video->usedLength());
    frame.timecode = timecode.toString();
    if (audio) {
        const uint32_t channels = audio->channelCount();
        const uint32_t bytes = audio->bytesPerSample();
        // Sized before the copy, so the number of channels is right even for a buffer that holds
        // no samples.
        frame.channels.resize(channels);
        for (uint32_t s = 0; s < audio->sampleCount(); ++s) {
            for (uint32_t c = 0; c < channels; ++c) {
                // Samples are interleaved, one of each channel in turn. With 2 channels of 3-byte
                // samples, sample 1 of channel 1 starts at (1 * 2 + 1) * 3 = byte 9.
                const uint8_t* at = audio->data() + (size_t(s) * channels + c) * bytes;
                frame.channels[c].insert(frame.channels[c].end(), at, at + bytes);
            }
        }
        // Released after the copying above, since `at` points into this buffer. A refused release
        // is recorded as a test failure but the frame is still returned.
        EXPECT_TRUE(reader.releaseAudioFrame(audio));
    }
    EXPECT_TRUE(reader.releaseVideoFrame(video));
    return frame;
}

// Puts the parts end to end in the order given, so runs gathered frame by frame can be compared
// with a whole file's samples.
Bytes joined(const std::vector<Bytes>& parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

void writeBytes(const std::string& path, const Bytes& bytes)
{
    // Replaces whatever the file held. The stream is a temporary, closed at the end of this
    // statement, so the file can be opened for reading as soon as the function returns.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(TessarayMXFReader, FfmpegClipFolderPlaysFrameForFrameAsTheMemberFiles)
{
    constexpr int kFrames = 6;
    TempFolder folder;
    const std::string clip = folder / "clip";
    std::filesystem::create_directory(clip);
    ASSERT_TRUE(makeFfmpegDnxhdFile(clip + "/clip_V01.mxf", kFrames));
    // The division must be in floating point: 6 / 25.0 is 0.24 s, while 6 / 25 in integers would
    // ask for no sound at all. The two sound files differ in their last argument so that exchanged
    // channels show up in the comparison.
    ASSERT_TRUE(makeFfmpegPcmFile(clip + "/clip_A01.mxf", kFrames / 25.0, 440));
    ASSERT_TRUE(makeFfmpegPcmFile(clip + "/clip_A02.mxf", kFrames / 25.0, 660));
    // The expected bytes are taken here, while the members are intact; the end of this test
    // overwrites one of the sound files.
    const std::vector<Bytes> pictures = ffmpegPictures(clip + "/clip_V01.mxf", folder.path());
    const Bytes sound[2] = {ffmpegSamples(clip + "/clip_A01.mxf", folder.path()),
                            ffmpegSamples(clip + "/clip_A02.mxf", folder.path())};
    ASSERT_EQ(pictures.size(), size_t(kFrames));

    const ReaderMatch match = MediaReaderFactory::instance().findAppropriateReader(clip);
    ASSERT_TRUE(match.reader);
    EXPECT_EQ(match.formatCode, TsyWrapper::AvidMXF);
    ASSERT_TRUE(dynamic_cast<TessarayMXFReader*>(match.reader.get()));
    TessarayMediaFileReader& reader = *match.reader;
    // Starting from -1 shows whether the call filled the values in. For the quality the test asks
    // just that one was reported, not which.
    int32_t codec = -1, quality = -1;
    EXPECT_TRUE(reader.getCodecInfo(codec, quality));
    EXPECT_EQ(codec, TsyCodec::DNxHD);
    EXPECT_NE(quality, -1);
    EXPECT_EQ(reader.getResolution(), TsyResolution::HD1080p);
    EXPECT_EQ(reader.getFrameRate(), TsyRate::Fps25);
    EXPECT_EQ(reader.getNumFrames(), uint32_t(kFrames));
    EXPECT_EQ(reader.getNumAudioChannels(), 2);
    EXPECT_EQ(reader.getWrappingFormat(), TsyWrapper::AvidMXF);

    std::vector<Bytes> channels[2];
    for (uint32_t f = 0; f < kFrames; ++f) {
        SCOPED_TRACE(f);
        const std::optional<ReadFrame> frame = readOne(reader, f);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->picture, pictures[f]);
        ASSERT_EQ(frame->channels.size(), 2u);
        for (int c = 0; c < 2; ++c) {
            // At 48000 samples a second and 25 frames a second a frame has 1920 samples, here of 3
            // bytes: 5760 bytes a channel.
            EXPECT_EQ(frame->channels[c].size(), 1920u * 3);
            channels[c].push_back(frame->channels[c]);
        }
    }
    // The right size for each frame does not show that the right samples were read. Joined, the
    // runs must equal the file's sound, so a sample lost, repeated or shifted at a frame border is
    // found.
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(joined(channels[c]), sound[c]);
    // Out of order, a frame is the same frame.
    for (uint32_t f : {4u, 1u, 5u, 0u}) {
        const std::optional<ReadFrame> frame = readOne(reader, f);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->picture, pictures[f]);
        EXPECT_EQ(frame->channels[1], channels[1][f]);
    }
    // Frames count from 0, so index 6 of a 6-frame clip is the first one past the end. The read
    // must fail, and there is then no buffer to release.
    TessarayFrameBuffer* video = nullptr;
    EXPECT_FALSE(reader.readFrame(kFrames, &video, nullptr, nullptr, false, false));
    // The sound is handed out as the files hold it.
    EXPECT_FALSE(reader.isAudioBigEndian());
    EXPECT_EQ(reader.getAudioBytesPerSample(), 3);

    // One sound file cut in its fourth frame: the frames before keep both channels, the ones
    // from there on have no sound, and the log says which file ends where.
    Bytes cut = readFileBytes(clip + "/clip_A02.mxf");
    // Finds where the samples start by looking for their first 64 bytes, so the test needs no
    // knowledge of how long the file's header is.
    const auto essence = std::search(cut.begin(), cut.end(), sound[1].begin(), sound[1].begin() + 64);
    ASSERT_NE(essence, cut.end());
    // Keeps three whole frames of 1920 * 3 = 5760 bytes, 17280 in all, and 100 bytes of the
    // fourth. Frames 0 to 2 can be read in full and frame 3 can't.
    cut.resize(size_t(essence - cut.begin()) + 3 * 1920 * 3 + 100);
    writeBytes(clip + "/clip_A02.mxf", cut);
    // A new reader, so that nothing the first one learned about the uncut file plays a part.
    TessarayMXFReader shortened;
    ASSERT_TRUE(shortened.open(clip));
    // Set up after the clip was opened: the message looked for below has to come from reading
    // frames.
    LogCapture log;
    for (uint32_t f = 0; f < kFrames; ++f) {
        SCOPED_TRACE(f);
        const std::optional<ReadFrame> frame = readOne(shortened, f);
        // Running out of sound must not fail the frame: the picture still comes. From frame 3 on
        // both channels are missing, although the first sound file is whole, so a frame has all
        // its channels or none.
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->picture, pictures[f]);
        if (f < 3)
            EXPECT_EQ(frame->channels, (std::vector<Bytes>{channels[0][f], channels[1][f]}));
        else
            EXPECT_TRUE(frame->channels.empty());
    }
    // The frame in the message counts from 0: frame 3 is the fourth, the one the cut went through.
    EXPECT_NE(log.text().find("sound file " + clip + "/clip_A02.mxf ends before frame 3 of 6"), std::string::npos);
}

// A clip folder of another writer's layout (fill and dark items in its header metadata): six
// DNxHD pictures of a moving noisy test picture and one channel of noise, from 10:00:00:00.
struct HandWrittenClip {
    std::string folder;
    // Empty when the clip could not be made, so tests check its size before they use anything
    // else. `samples` is no such sign, as it may be filled in by then.
    std::vector<Bytes> pictures;
    Bytes samples;
};

// Makes the essence with FFmpeg, then wraps it with the hand-written file generator. What it
// returns is the essence as it went into the files, which is what a reader has to give back. On a
// failed FFmpeg run or a wrong amount of sound it returns early with no pictures.
HandWrittenClip writeHandWrittenClip(const TempFolder& scratch, const std::string& folder)
{
    constexpr size_t kFrames = 6;
    HandWrittenClip made{folder, {}, {}};
    std::filesystem::create_directory(folder);
    // The raw streams go to the scratch folder and not the clip folder, which so holds just the
    // two member files.
    const std::string stream = scratch / "pictures.dnxhd";
    const std::string sound = scratch / "sound.s24";
    if (runQuietly("ffmpeg -nostdin -y -f lavfi -i " + shellQuote("testsrc2=s=1920x1080:r=25,noise=alls=30:allf=t") +
                   " -frames:v 6 -c:v dnxhd -b:v 36M -pix_fmt yuv422p -f dnxhd " + shellQuote(stream)) != 0 ||
        runQuietly("ffmpeg -nostdin -y -f lavfi -i anoisesrc=r=48000:a=0.3:d=0.24 -ac 1 -f s24le " +
                   shellQuote(sound)) != 0)
        return made;
    made.samples = readFileBytes(sound);
    // 0.24 s at 48000 samples a second is 11520 samples, or 34560 bytes: exactly 6 frames of 1920
    // samples of 3 bytes. Any other size would put the sound out of step with the pictures.
    if (made.samples.size() != kFrames * 1920 * 3)
        return made;
    const Bytes all = readFileBytes(stream);
    const size_t frameSize = all.size() / kFrames; // DNxHD frames of one compression are of one size
    for (size_t f = 0; f < kFrames; ++f)
        made.pictures.emplace_back(all.begin() + int64_t(f * frameSize), all.begin() + int64_t((f + 1) * frameSize));
    handwritten::Clip clip;
    clip.frames = uint32_t(kFrames);
    // The start is a count of frames: 10 hours * 3600 s * 25 frames = 900000, shown as
    // 10:00:00:00.
    clip.startTimecode = 10 * 3600 * 25;
    clip.pictures = made.pictures;
    writeBytes(folder + "/clip_V01.mxf", handwritten::trackFile(clip));
    // The same description serves for both files. Emptying the pictures before the samples are set
    // gives each file one kind of essence, while the frame count and start timecode stay equal in
    // the two.
    clip.pictures.clear();
    clip.samples = made.samples;
    writeBytes(folder + "/clip_A01.mxf", handwritten::trackFile(clip));
    return made;
}

TEST(TessarayMXFReader, AnotherWritersClipWithFillAndDarkSetsPlaysAsFfmpegReadsIt)
{
    TempFolder folder;
    const HandWrittenClip clip = writeHandWrittenClip(folder, folder / "clip");
    ASSERT_EQ(clip.pictures.size(), 6u);
    const std::string picturePath = clip.folder + "/clip_V01.mxf";
    // FFmpeg reads the files as they were made: the generator wrote what it meant to.
    ASSERT_EQ(ffmpegPictures(picturePath, folder.path()), clip.pictures);
    ASSERT_EQ(ffmpegSamples(clip.folder + "/clip_A01.mxf", folder.path()), clip.samples);
    // Confirms the start timecode independently of the reader, so a wrong timecode further down
    // points at the reader and not at the generated file.
    EXPECT_EQ(ffprobe(picturePath, "-show_entries format_tags=timecode"), "TAG:timecode=10:00:00:00\n");

    const ReaderMatch match = MediaReaderFactory::instance().findAppropriateReader(clip.folder);
    ASSERT_TRUE(match.reader);
    ASSERT_TRUE(dynamic_cast<TessarayMXFReader*>(match.reader.get()));
    TessarayMediaFileReader& reader = *match.reader;
    EXPECT_EQ(reader.getCodec(), TsyCodec::DNxHD);
    EXPECT_EQ(reader.getResolution(), TsyResolution::HD1080p);
    EXPECT_EQ(reader.getFrameRate(), TsyRate::Fps25);
    EXPECT_EQ(reader.getNumFrames(), 6u);
    EXPECT_EQ(reader.getNumAudioChannels(), 1);
    Bytes samples;
    for (uint32_t f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        const std::optional<ReadFrame> frame = readOne(reader, f);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->picture, clip.pictures[f]);
        // Adding one digit to the text is enough because the frames run from 0 to 5, below both 10
        // and the 25 frames of a second.
        EXPECT_EQ(frame->timecode, "10:00:00:0" + std::to_string(f));
        ASSERT_EQ(frame->channels.size(), 1u);
        samples.insert(samples.end(), frame->channels[0].begin(), frame->channels[0].end());
    }
    EXPECT_EQ(samples, clip.samples);
    // Covers jumps both ways, a step back by one (2 to 1) and the same frame twice running (4, 4),
    // each of which needs the reader to find its position anew.
    for (uint32_t f : {3u, 0u, 5u, 2u, 1u, 4u, 4u, 0u, 5u, 3u}) {
        const std::optional<ReadFrame> frame = readOne(reader, f);
        ASSERT_TRUE(frame) << f;
        EXPECT_EQ(frame->picture, clip.pictures[f]) << f;
    }
}

TEST(TessarayMXFReader, DamagedCopiesOfAnotherWritersClipGiveErrorsOrFewerFrames)
{
    TempFolder source;
    const HandWrittenClip clip = writeHandWrittenClip(source, source / "clip");
    ASSERT_EQ(clip.pictures.size(), 6u);
    // One generator runs through both members and all their copies. An added draw or copy
    // therefore changes the damage done to those that come after it.
    SeededRandom random(65);
    for (const char* member : {"clip_V01.mxf", "clip_A01.mxf"}) {
        const Bytes good = readFileBytes(clip.folder + "/" + member);
        std::vector<std::pair<std::string, Bytes>> copies;
        // Cut in the header metadata, in the essence and in the footer's index.
        for (size_t cut : {size_t(3000), good.size() / 2, good.size() - 300})
            copies.emplace_back("cut at " + std::to_string(cut), Bytes(good.begin(), good.begin() + int64_t(cut)));
        // Bytes flipped in the partition packs and header metadata, where the reader parses.
        for (int copy = 0; copy < 3; ++copy) {
            Bytes flipped = good;
            // Both ends are included, so a member must be longer than 6000 bytes for the unchecked
            // indexing below.
            std::uniform_int_distribution<size_t> at(0, 6000);
            for (int n = 0; n < 20; ++n)
                flipped[at(random)] ^= 0xff;
            copies.emplace_back("flipped copy " + std::to_string(copy), std::move(flipped));
        }
        for (const auto& [what, bytes] : copies) {
            SCOPED_TRACE(std::string(member) + ", " + what);
            TempFolder folder;
            for (const char* other : {"clip_V01.mxf", "clip_A01.mxf"})
                writeBytes(folder / other, other == member ? bytes : readFileBytes(clip.folder + "/" + other));
            TessarayMXFReader reader;
            // Refusing the damaged clip is as good a result as opening it, but a reader that
            // refused must not report frames left over from the attempt.
            if (!reader.open(folder.path())) {
                EXPECT_EQ(reader.getNumFrames(), 0u);
                continue;
            }
            EXPECT_LE(reader.getNumFrames(), 6u);
            const bool cut = what.rfind("cut", 0) == 0;
            // Asks for all six frames even if the reader reports fewer, so reads past a shortened
            // end are tried as well.
            for (uint32_t f = 0; f < 6; ++f) {
                const std::optional<ReadFrame> frame = readOne(reader, f);
                // What stands before a cut is unchanged, so a picture that can still be read must
                // equal the original. Flipped bytes may alter what the metadata says, so for those
                // copies the contents are not compared.
                if (frame && cut && std::string(member) == "clip_V01.mxf") {
                    EXPECT_EQ(frame->picture, clip.pictures[f]) << f;
                }
            }
        }
    }
}

TEST(TessarayMXFReader, OwnTrackFilesPlayAsWrittenWithTheirTimecode)
{
    constexpr int kFrames = 5;
    TempFolder folder;
    const OwnOPAtomClip clip = writeOwnOPAtomClip(folder / "take", kFrames, 3);
    ASSERT_EQ(clip.soundPaths.size(), 3u);

    TessarayMXFReader reader;
    ASSERT_TRUE(reader.open(folder.path()));
    int32_t codec = -1, quality = -1;
    EXPECT_TRUE(reader.getCodecInfo(codec, quality));
    EXPECT_EQ(codec, TsyCodec::DNxHD);
    EXPECT_NE(quality, -1);
    EXPECT_EQ(reader.getResolution(), TsyResolution::HD720p);
    EXPECT_EQ(reader.getFrameRate(), TsyRate::Fps50);
    EXPECT_EQ(reader.getNumAudioChannels(), 3);
    EXPECT_EQ(reader.getNumFrames(), uint32_t(kFrames));
    // Starts as true so that the check for false below proves that the call set it.
    bool dropFrame = true;
    TessarayTimecode start;
    EXPECT_TRUE(reader.getStartTimecode(dropFrame, start));
    EXPECT_FALSE(dropFrame);

    // Backwards, so that every frame is a repositioning.
    for (int f = kFrames - 1; f >= 0; --f) {
        SCOPED_TRACE(f);
        const std::optional<ReadFrame> frame = readOne(reader, uint32_t(f));
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->picture, clip.pictures[size_t(f)]);
        ASSERT_EQ(frame->channels.size(), 3u);
        for (size_t c = 0; c < 3; ++c)
            EXPECT_EQ(frame->channels[c], clip.sound[c][size_t(f)]);
        EXPECT_EQ(frame->timecode, "10:00:00:0" + std::to_string(f));
    }
    // The explicit list of the same files opens the same clip.
    std::vector<std::string> files = clip.soundPaths;
    // The picture file goes last, after the sounds, so opening must not depend on its being named
    // first.
    files.push_back(clip.picturePath);
    TessarayMXFReader listed;
    ASSERT_TRUE(listed.openFiles(files));
    EXPECT_EQ(listed.getNumAudioChannels(), 3);
    EXPECT_EQ(readOne(listed, 2)->picture, clip.pictures[2]);
}

TEST(TessarayMXFReader, TenBitPicturesComeBackInTheSystemsLayouts)
{
    constexpr int kWidth = 1280, kHeight = 720;
    // A fixed seed gives the same noise on each run. Both cases below draw from this one engine,
    // so the second case's data depends on what the first one used.
    std::mt19937 random(23);
    std::uniform_int_distribution<uint32_t> word(0, 0x3fffffff); // r210 words use 30 bits
    const struct {
        const char* what;
        int32_t code;
        // Wraps the two track types' own `create` functions in one signature that returns the base
        // type, so the loop below treats both cases alike.
        std::function<std::shared_ptr<OPAtomTrack>(const OPAtomTrackParams&)> create;
        std::function<Bytes(int)> frame;
        TessarayPixelFormat_t pixelFormat;
    } cases[] = {
        {"v210 stored as low and high bits", 75, [](const OPAtomTrackParams& p) { return OPAtomV210Track::create(p); },
         [&](int f) { return v210Of(movingNoisyUyvy(kWidth, kHeight, f, random), kWidth, kHeight); }, TsyPixelFormat::YUV10},
        {"RGB stored as words two bits up", 78, [](const OPAtomTrackParams& p) { return OPAtomR210Track::create(p); },
         [&](int) {
             Bytes frame(size_t(kWidth) * kHeight * 4);
             // Writes one 4-byte big-endian word a pixel: 1280 * 720 * 4 = 3686400 bytes a frame.
             // The top two bits of each word are zero, so storing it two bits up loses nothing.
             for (size_t at = 0; at < frame.size(); at += 4)
                 mxf::storeBE(frame.data() + at, word(random), 4);
             return frame;
         },
         TsyPixelFormat::RGB10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        OPAtomClip clip;
        clip.tracks.push_back(c.create(singleTrackParams(folder / "ten", c.code, kWidth, kHeight, {50, 1})));
        ASSERT_TRUE(clip.start());
        std::vector<Bytes> frames;
        for (int f = 0; f < 2; ++f) {
            // The frame is kept as it was written. Calling `c.frame` again would draw new random
            // values and give another picture.
            frames.push_back(c.frame(f));
            ASSERT_TRUE(clip.tracks[0]->writeData(frames.back().data(), uint32_t(frames.back().size())));
        }
        // The track has to be completed before the reader opens the folder, so that it finds a
        // finished file.
        ASSERT_TRUE(clip.complete());

        TessarayMXFReader reader;
        ASSERT_TRUE(reader.open(folder.path()));
        EXPECT_EQ(reader.getCodec(), TsyCodec::Uncompressed);
        EXPECT_EQ(reader.getPixelFormat(), c.pixelFormat);
        // The second frame is read first, so neither read follows on from the one before. Each
        // must come back in the layout handed to `writeData`, although the file stores it
        // differently.
        for (uint32_t f : {1u, 0u}) {
            const std::optional<ReadFrame> frame = readOne(reader, f);
            ASSERT_TRUE(frame);
            EXPECT_TRUE(frame->picture == frames[f]);
        }
    }
}

TEST(TessarayMXFReader, LongGopPicturesDecodeTheSameInAnyOrder)
{
    constexpr int kFrames = 14;
    const std::vector<Bytes> frames = xdcamFrames(kFrames);
    // Stops here if the frames could not be made; the loops below would otherwise test an empty or
    // shorter clip.
    ASSERT_EQ(frames.size(), size_t{kFrames});
    TempFolder folder;
    OPAtomClip clip;
    // The height given is that of one field: 540 lines, of which two make up the 1080 lines the
    // reader is expected to report.
    clip.tracks.push_back(OPAtomXDCAMTrack::create(singleTrackParams(folder / "xdcam", 1, 1920, 540), 50000000));
    ASSERT_TRUE(clip.start());
    for (const Bytes& frame : frames)
        ASSERT_TRUE(clip.tracks[0]->writeData(frame.data(), uint32_t(frame.size())));
    ASSERT_TRUE(clip.complete());

    TessarayMXFReader reader;
    ASSERT_TRUE(reader.open(folder.path()));
    int32_t codec = -1, quality = -1;
    EXPECT_TRUE(reader.getCodecInfo(codec, quality));
    EXPECT_EQ(codec, TsyCodec::XDCAM);
    EXPECT_EQ(quality, 1139);
    EXPECT_TRUE(reader.isInterlaced());
    EXPECT_EQ(reader.getResolution(), TsyResolution::HD1080i);
    // The reader hands out decoded pictures, which can't be compared with the compressed frames
    // written. This first pass in order is the reference for the jumps further down.
    std::vector<Bytes> pictures;
    for (uint32_t f = 0; f < kFrames; ++f) {
        const std::optional<ReadFrame> frame = readOne(reader, f);
        ASSERT_TRUE(frame) << f;
        // Two bytes a pixel: 1920 * 2 * 1080 = 4147200 bytes, whatever the size of the compressed
        // frame.
        EXPECT_EQ(frame->picture.size(), 1920u * 2 * 1080);
        pictures.push_back(frame->picture);
    }
    // Makes sure that the pictures differ at all. A reader that gave the same picture for any
    // index would otherwise pass the comparison below.
    EXPECT_NE(pictures[3], pictures[4]);
    // Backwards and ahead: the decoder starts again and gives the same pictures.
    for (uint32_t f : {5u, 2u, 12u, 0u}) {
        const std::optional<ReadFrame> frame = readOne(reader, f);
        ASSERT_TRUE(frame) << f;
        EXPECT_TRUE(frame->picture == pictures[f]) << f;
    }
}

TEST(TessarayMXFReader, CompositionNamesTheFilesBesideIt)
{
    TempFolder folder;
    const OwnOPAtomClip clip = writeOwnOPAtomClip(folder / "take", 3, 2);
    ASSERT_EQ(clip.soundPaths.size(), 2u);
    // Recorded elsewhere: only the file names count, looked for beside the composition.
    AvidClipDescription description;
    description.picturePath = "/Volumes/Media/Avid MediaFiles/take_V01.mxf";
    // The second sound file is listed first, to show that the composition's order counts and not
    // that of the names. The last path ends in "..", which names no file and must be left out:
    // four paths go in and three files come out.
    description.soundPaths = {"/Volumes/Media/take_A02.mxf", "/Volumes/Media/take_A01.mxf", "/Volumes/Media/.."};
    writeAvidCompanion(folder / "take.aaf", description);
    EXPECT_EQ(listCompositionMediaFiles(folder / "take.aaf"),
              (std::vector<std::string>{folder / "take_V01.mxf", folder / "take_A02.mxf", folder / "take_A01.mxf"}));
    // A composition that does not exist gives an empty list.
    EXPECT_TRUE(listCompositionMediaFiles(clip.picturePath + ".none").empty());

    const ReaderMatch match = MediaReaderFactory::instance().findAppropriateReader(folder / "take.aaf");
    ASSERT_TRUE(match.reader);
    EXPECT_EQ(match.formatCode, TsyWrapper::AvidMXF);
    ASSERT_TRUE(dynamic_cast<TessarayMXFReader*>(match.reader.get()));
    EXPECT_EQ(match.reader->getNumAudioChannels(), 2);
    // The sound files in the composition's order: its first is the second channel written.
    const std::optional<ReadFrame> frame = readOne(*match.reader, 1);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->picture, clip.pictures[1]);
    // `clip.sound` is indexed by channel and then by frame, so `[1][1]` is the second channel in
    // the clip's second frame.
    EXPECT_EQ(frame->channels[0], clip.sound[1][1]);
    EXPECT_EQ(frame->channels[1], clip.sound[0][1]);
}

TEST(TessarayMXFReader, DamagedMembersGiveErrorsNotCrashes)
{
    constexpr int kFrames = 4;
    TempFolder source;
    const OwnOPAtomClip clip = writeOwnOPAtomClip(source / "take", kFrames, 1);
    ASSERT_FALSE(clip.picturePath.empty());
    // The intact members are read once; each case then damages its own copies, so no damage
    // carries over to the next case.
    const Bytes picture = readFileBytes(clip.picturePath);
    const Bytes sound = readFileBytes(clip.soundPaths[0]);
    // Where the picture essence starts: just after the first essence element's key and length.
    const Bytes& first = clip.pictures[0];
    const auto essence = std::search(picture.begin(), picture.end(), first.begin(), first.begin() + 64);
    ASSERT_NE(essence, picture.end());
    const size_t essenceAt = size_t(essence - picture.begin());

    const struct {
        const char* what;
        std::function<void(Bytes& picture, Bytes& sound)> damage;
        // Whether opening the folder is still expected to work after the damage.
        bool opens;
    } cases[] = {
        {"picture cut in its second frame",
         [&](Bytes& p, Bytes&) { p.resize(essenceAt + first.size() + 100); }, true},
        {"picture cut in its header", [](Bytes& p, Bytes&) { p.resize(2000); }, false},
        // The key of the essence element (16 bytes before its 9-byte length).
        {"essence key overwritten",
         [&](Bytes& p, Bytes&) {
             // The essence follows a 16-byte key and a 9-byte length. With essence at offset E the
             // length takes E - 9 to E - 1 and the key E - 25 to E - 10, so this range covers the
             // key exactly and leaves the length alone.
             std::fill(p.begin() + std::ptrdiff_t(essenceAt) - 25, p.begin() + std::ptrdiff_t(essenceAt) - 9, uint8_t(0x77));
         },
         false},
        {"sound cut short", [](Bytes&, Bytes& s) { s.resize(s.size() - 3000); }, true},
        {"sound file missing", [](Bytes&, Bytes& s) { s.clear(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        Bytes p = picture;
        Bytes s = sound;
        c.damage(p, s);
        writeBytes(folder / "take_V01.mxf", p);
        // An emptied sound stands for a missing file: nothing is written, rather than a file of
        // zero bytes.
        if (!s.empty())
            writeBytes(folder / "take_A01.mxf", s);
        TessarayMXFReader reader;
        const bool opened = reader.open(folder.path());
        EXPECT_EQ(opened, c.opens);
        // Follows what really happened and not `c.opens`, so that a case which opens or fails
        // unexpectedly still goes on to the checks that fit it.
        if (!opened) {
            EXPECT_EQ(reader.getNumFrames(), 0u);
            continue;
        }
        // Every frame either reads whole or fails; the first one is whole.
        int read = 0;
        for (uint32_t f = 0; f < kFrames; ++f) {
            if (const std::optional<ReadFrame> frame = readOne(reader, f)) {
                EXPECT_EQ(frame->picture, clip.pictures[f]);
                ++read;
            }
        }
        // The damage in the cases that open leaves the first picture whole, so at least one read
        // must succeed. Without this check a reader that failed on every frame would pass.
        EXPECT_GE(read, 1);
        // The explicit list names the damaged members, which are refused when missing.
        TessarayMXFReader listed;
        // The folder opens without its sound file, since nothing there says one should exist, but
        // a list that names a file which isn't there must be refused. A sound file that is merely
        // cut short is still accepted.
        const bool listedOpens =
            listed.openFiles({folder / "take_V01.mxf", folder / "take_A01.mxf"});
        EXPECT_EQ(listedOpens, !s.empty());
    }
}

} // namespace
