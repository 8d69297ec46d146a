// Playback clips over files that ffmpeg makes: every picture a v210 movie delivers at each
// speed, direction and mode is the stored frame (its MD5 equals ffmpeg's framemd5 of that
// frame), a DPX folder plays with the samples of the WAV beside it, and still images play as
// one sequence clip.

#include "FfmpegFrames.h"
#include "PlaybackTestSupport.h"

#include "playback/TessaraySequencePlaybackClip.h"
#include "playback/TessaraySinglePlaybackClip.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace {

// Gives the digest as lower-case hex, the form in which framemd5 lists it, so that the two compare
// as text. The bytes are hashed in place without a copy, so they need to stay valid only for the
// call.
std::string md5Of(const uint8_t* data, size_t size)
{
    return QCryptographicHash::hash(QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)),
                                    QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

} // namespace

// One movie for every case: 12 frames of 720x576 v210.
TEST(V210Movie, EveryDeliveredPictureIsTheStoredFrame)
{
    TempFolder folder;
    const std::string movie = folder / "clip.mov";
    // The noise changes from frame to frame, so a wrong frame cannot pass by having the same MD5
    // as the right one.
    ASSERT_EQ(runQuietly(kFfmpeg +
                         "-f lavfi -i 'testsrc2=size=720x576:rate=25,noise=alls=20:allf=t' -frames:v 12 -c:v v210 " +
                         shellQuote(movie)),
              0);
    const std::vector<std::string> md5s = framemd5s(movie);
    ASSERT_EQ(md5s.size(), 12u);
    // Where 20 deliveries are allowed, the clip has to end by itself before that. At half speed
    // each frame comes twice. At speed 3 the step after 9 would be 12, past the end, and the last
    // frame, 11, is delivered instead. Ping-pong at speed 2 turns at 11 and goes back over 9, 7
    // and 5, without showing 11 twice.
    const PlayCase cases[] = {
        {"Normal", 1, 1, 0, 0, 20, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"HalfSpeed", 0.5f, 1, 0, 4, 4, {4, 4, 5, 5}},
        {"Speed3", 3, 1, 0, 0, 20, {0, 3, 6, 9, 11}},
        {"Reverse", 1, -1, 0, 11, 20, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"PingPong", 2, 1, kPlayModePingPong, 7, 6, {7, 9, 11, 9, 7, 5}},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a clip of its own, so that no position, speed or mode is carried over
        // from the case before.
        TessaraySinglePlaybackClip clip(nullptr, movie);
        ASSERT_TRUE(clip.open(-1, nullptr, nullptr));
        ASSERT_EQ(clip.getFrameCount(), 12u);
        ASSERT_TRUE(clip.activate(pictureAllocator()));
        const auto delivered = playCase(clip, c);
        for (const auto& d : delivered) {
            const auto picture = d.frame.videoBuffer();
            ASSERT_TRUE(picture);
            // Guards the lookup below: a frame number outside the movie fails here instead of
            // reading past the list.
            ASSERT_LT(d.number, md5s.size());
            EXPECT_EQ(md5Of(picture->data(), picture->size()), md5s[d.number]) << "frame " << d.number;
        }
        // The MD5s show only that each picture matches the number it came with; this checks that
        // the numbers are the right ones, in the right order.
        EXPECT_EQ(numbers(delivered), c.expected);
    }
}

TEST(DpxPlayback, ADpxFolderPlaysWithTheSamplesOfItsWav)
{
    TempFolder folder;
    ASSERT_EQ(runQuietly(kFfmpeg +
                         "-f lavfi -i 'testsrc2=size=1280x720:rate=25,noise=alls=20:allf=t' -frames:v 2 "
                         "-c:v dpx -pix_fmt gbrp10be " + shellQuote(folder / "f%08d.dpx")),
              0);
    // A tenth of a second is 4800 mono samples, 14400 bytes at 24 bits. The two pictures need 2 *
    // 5760 = 11520, so the sound outlasts them.
    ASSERT_EQ(runQuietly(kFfmpeg + "-f lavfi -i 'anoisesrc=sample_rate=48000:seed=7' -t 0.1 "
                                                "-c:a pcm_s24le -ac 1 " + shellQuote(folder / "f_00.wav")),
              0);
    const std::string samples = runTool(kFfmpeg + "-i " + shellQuote(folder / "f_00.wav") + " -f s24le -");
    constexpr size_t kFrameBytes = 1920 * 3; // one mono frame at 25, as ffmpeg's headers, stating none, are read

    TessaraySinglePlaybackClip clip(nullptr, folder.path());
    ASSERT_TRUE(clip.open(-1, nullptr, nullptr));
    ASSERT_EQ(clip.getFrameCount(), 2u);
    PlaylistContent content;
    clip.addToPlaylistContent(content);
    ASSERT_EQ(content.clipEntries.size(), 1u);
    EXPECT_EQ(content.clipEntries[0].fileName, folder.path());
    // An in or out of -1 stands for a point that has not been set; the clip was given neither.
    EXPECT_EQ(std::tie(content.clipEntries[0].position, content.clipEntries[0].in, content.clipEntries[0].out),
              std::make_tuple(int64_t(0), -1, -1));
    ASSERT_TRUE(clip.activate(pictureAllocator()));
    clip.initSchedPlayQueue(0);
    const auto delivered = playOut(clip, 10);
    ASSERT_EQ(delivered.size(), 2u);

    // A second reader, independent of the clip, reads the same folder to give the stored pictures
    // the delivered ones are compared with.
    const ReaderMatch direct = MediaReaderFactory::instance().findAppropriateReader(folder.path());
    ASSERT_TRUE(direct.reader);
    for (uint32_t i = 0; i < delivered.size(); ++i) {
        const Delivered& d = delivered[i];
        EXPECT_EQ(d.number, i);
        const auto audio = d.frame.audioBuffer();
        ASSERT_TRUE(audio);
        ASSERT_GE(samples.size(), (i + 1) * kFrameBytes);
        // Frame i has to carry exactly its own stretch of the WAV: frame 1 the bytes from 5760 up
        // to 11520. Comparing whole strings checks the length of the audio buffer too.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(audio->data()), audio->size()),
                  samples.substr(i * kFrameBytes, kFrameBytes))
            << "frame " << i;
        TessarayFrameBuffer* stored = nullptr;
        ASSERT_TRUE(direct.reader->readFrame(i, &stored, nullptr, nullptr, false, false));
        const auto picture = d.frame.videoBuffer();
        // The delivered buffer may be larger than the stored picture, so only the stored size is
        // hashed on both sides.
        ASSERT_GE(picture->size(), stored->size());
        EXPECT_EQ(md5Of(picture->data(), stored->size()), md5Of(stored->data(), stored->size())) << "frame " << i;
        // The frame belongs to the reader and is handed back only after its bytes have been
        // hashed.
        direct.reader->releaseVideoFrame(stored);
    }
}

TEST(SequencePlayback, StillImagesPlayAsOneClipInTheirOrder)
{
    TempFolder folder;
    ASSERT_EQ(runQuietly(kFfmpeg +
                         "-f lavfi -i 'testsrc2=size=720x576:rate=25,noise=alls=20:allf=t' -frames:v 3 " +
                         shellQuote(folder / "still%d.png")),
              0);
    std::vector<std::string> files;
    std::vector<TYDbTakeInfo> takes;
    // ffmpeg numbers the images from 1, hence the loop from 1 to 3. Takes and files are filled
    // side by side, so that a take describes the file at the same index.
    for (int i = 1; i <= 3; ++i) {
        files.push_back(folder / ("still" + std::to_string(i) + ".png"));
        TYDbTakeInfo take;
        take.wrapper = TsyWrapper::Image;
        take.durationFrames = 1;
        take.resolution = 8;
        take.fps = 2;
        take.pixelFormat = TsyPixelFormat::YUV8;
        take.codec = TsyCodec::Uncompressed;
        take.quality = 2000;
        take.videoChannels = 1;
        takes.push_back(take);
    }
    TessaraySequencePlaybackClip clip(files);
    ASSERT_TRUE(clip.openFromTakes(takes));
    EXPECT_TRUE(clip.isSequence());
    EXPECT_EQ(clip.getFrameCount(), 3u);
    EXPECT_EQ(clip.getEndFrame(), 2u);
    EXPECT_EQ(clip.getStartTimecode().toString(), "00:00:00:00");
    EXPECT_EQ(clip.getName(), folder.path()) << "the folder of the first image";
    // The clip index comes back below as the entry's position, and the out point as its out, while
    // the in point, never set, stays -1.
    clip.setClipIndex(4);
    clip.setClipOutPoint(1);
    PlaylistContent content;
    clip.addToPlaylistContent(content);
    ASSERT_EQ(content.sequenceEntries.size(), 1u);
    const PlaylistSequenceEntry& entry = content.sequenceEntries[0];
    EXPECT_EQ(std::tie(entry.position, entry.in, entry.out, entry.wrapper),
              std::make_tuple(int64_t(4), -1, 1, int32_t(TsyWrapper::Image)));
    EXPECT_EQ(entry.fileNames, files);
    EXPECT_EQ(entry.takes.size(), 3u);
    // A sequence is listed as one sequence entry holding all its files, and not among the single
    // clips as well.
    EXPECT_TRUE(content.clipEntries.empty());
    // The out point at frame 1 served the entry above; it is removed before playing because all
    // three images are expected.
    clip.clearClipOutPoint();
    ASSERT_TRUE(clip.activate(pictureAllocator()));
    const auto delivered = playCase(clip, PlayCase{"Sequence", 1, 1, 0, 0, 10, {0, 1, 2}});
    EXPECT_EQ(numbers(delivered), (std::vector<uint32_t>{0, 1, 2}));
    for (const Delivered& d : delivered) {
        // The delivered number picks the file, and within that file the picture is always frame 0,
        // since each still is a medium of one frame: number 2 is compared with frame 0 of
        // still3.png.
        const ReaderMatch direct = MediaReaderFactory::instance().findAppropriateReader(files[d.number]);
        ASSERT_TRUE(direct.reader);
        TessarayFrameBuffer* stored = nullptr;
        ASSERT_TRUE(direct.reader->readFrame(0, &stored, nullptr, nullptr, false, false));
        const auto picture = d.frame.videoBuffer();
        ASSERT_GE(picture->size(), stored->size());
        EXPECT_EQ(md5Of(picture->data(), stored->size()), md5Of(stored->data(), stored->size())) << d.number;
        direct.reader->releaseVideoFrame(stored);
    }
}
