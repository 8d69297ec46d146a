// Movies of our own writer's layout: the movie atom first with reserved tables that grow in
// place behind 'free' atoms, 64-bit chunk offsets, and an mdat of size 0 that runs to the end
// of the file; also a take killed while recording, whose tables end at the last refresh.

#include "MovieFixtures.h"
#include "PacketComparison.h"

#include "../writers/MediaFixtures.h"
#include "../writers/MovCodedPictures.h"

#include "base/FourCC.h"
#include "utils/AudioCadence.h"
#include "writers/mov/TessarayMOVWriter.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Writes a 720p25 ProRes take with stereo sound, timecode and captions, frame by frame; then
// closes it, or kills the process with the writer still open.
void writeTake(const std::string& path, const std::vector<Bytes>& pictures, uint32_t frames, bool killed)
{
    TessarayEncoderParams params;
    params.resolution = TsyResolution::HD720p;
    params.frameRate = TsyRate::Fps25;
    params.codec = TsyCodec::ProRes;
    params.quality = 100;
    params.pixelFormat = TsyPixelFormat::YUV10;
    params.wrapper = TsyWrapper::MOV;
    params.closedCaptions = 1;
    TessarayMOVWriter writer(true);
    MediaFixtures sound(TsyResolution::PAL, 2);
    bool ok = writer.open(path, params);
    for (uint32_t frame = 0; frame < frames && ok; ++frame) {
        Bytes picture = pictures[frame % pictures.size()];
        auto buffer = std::make_shared<TessarayFrameBuffer>(picture.data(), picture.size(), nullptr, false, nullptr);
        buffer->setUsedLength(picture.size());
        const auto samples = uint32_t(getAudioSamplesBeforeFrame(frame + 1, TsyRate::Fps25, false) -
                                      getAudioSamplesBeforeFrame(frame, TsyRate::Fps25, false));
        TessarayTimecode timecode(10, 0, 0, 0, false, 25);
        timecode.addFrames(int32_t(frame), timecode.tcBase);
        int32_t bytes = 0;
        ok = writer.writeFrame(frame, buffer, sound.audio(samples), timecode, bytes);
    }
    if (killed)
        std::raise(SIGKILL);
    writer.close();
}

struct TakeCase {
    const char* name;
    uint32_t frames;
    bool killed;   // the writer dies without a close
    uint32_t kept; // frames the tables list
};

std::ostream& operator<<(std::ostream& out, const TakeCase& c) { return out << c.name; }

class OwnMovie : public testing::TestWithParam<TakeCase> {};

} // namespace

TEST_P(OwnMovie, ReadsAsFfprobeReadsIt)
{
    const TakeCase& c = GetParam();
    TempFolder folder;
    const std::vector<Bytes> pictures =
        codedPictures(folder, "1280x720", "-c:v prores_ks -profile:v 0 -pix_fmt yuv422p10le", 25);
    ASSERT_EQ(pictures.size(), 25u);
    const std::string path = folder / "take.mov";
    if (c.killed) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            writeTake(path, pictures, c.frames, true);
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    } else {
        writeTake(path, pictures, c.frames, false);
    }

    OpenedMovie opened;
    ASSERT_TRUE(opened.open(path)) << opened.movie.error();
    mp4::Mp4File& movie = opened.movie;
    const mp4::Atom* mdat = movie.find("mdat");
    ASSERT_TRUE(mdat);
    const Bytes file = readFileBytes(path);
    EXPECT_EQ(mp4::be32(&file[size_t(mdat->offset)]), 0u);
    EXPECT_EQ(mdat->end(), int64_t(file.size()));

    ASSERT_EQ(movie.tracks().size(), 4u);
    const mp4::Track& video = movie.tracks()[0];
    EXPECT_EQ(video.mediaDataName, fourCC("apco"));
    EXPECT_EQ(video.samples.sampleCount(), c.kept);
    const mp4::Atom* stbl = video.trak->find("mdia.minf.stbl");
    EXPECT_TRUE(stbl->find("co64"));
    EXPECT_FALSE(stbl->childrenOfType(fourCC("free")).empty());
    EXPECT_EQ(movie.tracks()[2].handler, fourCC("tmcd"));
    EXPECT_EQ(movie.tracks()[3].mediaDataName, fourCC("c708"));
    expectSamplesAsProbed(path, movie);
}

INSTANTIATE_TEST_SUITE_P(Takes, OwnMovie,
                         testing::Values(TakeCase{"closed", 60, false, 60}, TakeCase{"killed", 130, true, 125}),
                         [](const testing::TestParamInfo<TakeCase>& info) { return std::string(info.param.name); });
