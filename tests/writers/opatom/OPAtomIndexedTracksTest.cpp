// OP-Atom tracks indexed frame by frame: ProRes frames of our ProRes codec with one entry a
// frame, H.264 access units of our x264 engine and XDCAM pictures with two entries a frame and
// the distance back to their IDR picture, closed by an entry at the end of the essence.

#include "OPAtomCodedFrames.h"

#include "encode/h264/X264Encoder.h"
#include "mxf/AvidDescriptorSets.h"
#include "mxf/Klv.h"
#include "mxf/MxfKeys.h"
#include "mxf/PackageUtils.h"
#include "writers/opatom/OPAtomH264Track.h"
#include "writers/opatom/OPAtomProresTrack.h"
#include "writers/opatom/OPAtomXDCAMTrack.h"

#include "../../support/TempFolder.h"

#include <gmock/gmock.h>

#include <set>
#include <sstream>

using namespace mxf;
using testing::HasSubstr;

namespace {

// One track written frame by frame and completed; its essence holds the frames back to back.
std::string writeClip(std::shared_ptr<OPAtomTrack> track, const std::vector<Bytes>& frames)
{
    // Failures are recorded with EXPECT throughout, because ASSERT can only be used in a function
    // that returns nothing and this one returns the path. A test that calls it therefore goes on
    // after a failed step.
    OPAtomClip clip;
    clip.tracks.push_back(track);
    EXPECT_TRUE(clip.start());
    Bytes essence;
    for (const Bytes& frame : frames) {
        EXPECT_TRUE(track->writeData(frame.data(), uint32_t(frame.size())));
        essence.insert(essence.end(), frame.begin(), frame.end());
    }
    EXPECT_TRUE(clip.complete());
    const std::string path = track->path();
    const Bytes file = readFileBytes(path);
    EXPECT_GE(file.size(), size_t(OPAtomTrack::kEssenceOffset) + essence.size());
    EXPECT_TRUE(std::equal(essence.begin(), essence.end(), file.begin() + OPAtomTrack::kEssenceOffset));
    EXPECT_EQ(runTool("mediainfo --Inform='General;%Format_Profile% %Format_Settings%' " + shellQuote(path)),
              "OP-Atom Closed / Complete\n");
    return path;
}

// What FFmpeg reads of a file whose picture coding it knows.
void expectFfmpegReadsTheFrames(const std::string& path, const std::vector<Bytes>& frames, const char* codec)
{
    // The expected text is put together from the frames given, so six ProRes frames ask for
    // "codec_name=prores" and "nb_read_frames=6" on two lines.
    EXPECT_EQ(probe(path, "stream=codec_name,nb_read_frames"),
              std::string("codec_name=") + codec + "\nnb_read_frames=" + std::to_string(frames.size()) + "\n");
    EXPECT_EQ(decodeErrors(path), "");
    std::vector<std::string> sums;
    for (const Bytes& frame : frames)
        sums.push_back(MediaFixtures::md5(frame.data(), frame.size()));
    // The sums are compared as a list, one for each coded frame in writing order, so the
    // boundaries that FFmpeg finds between frames must match those of the calls to writeData.
    EXPECT_EQ(pictureMd5s(path), sums);
}

// Adds up the coded sizes in 64 bits, the width of a stream offset. The result is where the
// essence ends, and so where the closing index entry of the H.264 and XDCAM files has to point.
uint64_t totalSize(const std::vector<Bytes>& frames)
{
    uint64_t total = 0;
    for (const Bytes& frame : frames)
        total += frame.size();
    return total;
}

TEST(OPAtomIndexedTracks, ProresFramesHaveOneEntryEach)
{
    constexpr int kWidth = 640;
    constexpr int kHeight = 360;
    const std::vector<Bytes> frames = proresFrames(kWidth, kHeight, 6);
    ASSERT_EQ(frames.size(), 6u);

    TempFolder folder;
    const std::string path = writeClip(OPAtomProresTrack::create(singleTrackParams(folder / "prores", 102, kWidth, kHeight)),
                                       frames);
    expectFfmpegReadsTheFrames(path, frames, "prores");
    const IndexTableSegment index = footerIndex(path);
    EXPECT_EQ(index.indexDuration, 6);
    ASSERT_EQ(index.indexEntries.size(), 6u);
    // Running sum of the frames passed so far, which is the offset expected of the next entry: 0
    // for the first, then the size of frame 0, and so on.
    uint64_t offset = 0;
    for (size_t i = 0; i < index.indexEntries.size(); ++i) {
        SCOPED_TRACE(i);
        // Every ProRes frame is coded by itself, so each entry must be marked as a point where
        // reading can begin.
        EXPECT_EQ(index.indexEntries[i].flags, kIndexRandomAccess);
        EXPECT_EQ(index.indexEntries[i].streamOffset, offset);
        offset += frames[i].size();
    }
    // ProRes files have no closing entry, so the six entries cover just the frames. This confirms
    // that the loop went through all of them.
    EXPECT_EQ(offset, totalSize(frames));
    ReadHeader read(path);
    auto* descriptor = setAs<AvidCDCIEssenceDescriptor>(topFilePackage(*read.header)->getDescriptor());
    EXPECT_EQ(descriptor->getPictureEssenceCoding(), ulFromText("06.0e.2b.34.04.01.01.01.0e.04.02.01.02.11.04.00"));
    EXPECT_EQ(descriptor->getContainerDuration(), 6);
    EXPECT_EQ(descriptor->getStoredWidth(), uint32_t(kWidth));
}

TEST(OPAtomIndexedTracks, XdcamPicturesComeBackInDisplayOrder)
{
    constexpr int kFrames = 14;
    const std::vector<Bytes> frames = xdcamFrames(kFrames);
    ASSERT_EQ(frames.size(), size_t{kFrames});

    TempFolder folder;
    // The track is given 540 lines, the height of one field. FFmpeg must still report the full
    // 1080 from the file, and the descriptor is expected to store 544.
    OPAtomTrackParams params = singleTrackParams(folder / "xdcam", 1, 1920, 540);
    params.editRate = {25, 1};
    const std::string path = writeClip(OPAtomXDCAMTrack::create(params, 50000000), frames);
    expectFfmpegReadsTheFrames(path, frames, "mpeg2video");
    EXPECT_EQ(probe(path, "stream=width,height"), "width=1920\nheight=1080\n");
    // The temporal offsets put every picture at its own display time.
    std::istringstream shown(
        runTool("ffprobe -v error -select_streams v:0 -show_entries frame=pts -of csv=p=0 " + shellQuote(path)));
    // A set keeps equal times once, so two pictures sharing a display time would leave fewer than
    // 14 members. The order in which ffprobe lists them does not matter.
    std::set<long> times;
    for (std::string line; std::getline(shown, line);) {
        // Lines that do not begin with a digit are passed over, such as the N/A printed for a
        // frame without a time, on which stol would throw. A picture without a time then shows up
        // as a missing member of the set.
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
            times.insert(std::stol(line));
    }
    EXPECT_EQ(times.size(), size_t{kFrames});

    const IndexTableSegment index = footerIndex(path);
    EXPECT_EQ(index.indexDuration, kFrames);
    // Two entries for each of the 14 pictures and one at the end make 29. The count must hold
    // before the loop below reads entries by position.
    ASSERT_EQ(index.indexEntries.size(), size_t{2 * kFrames + 1});
    for (int f = 0; f < kFrames; ++f)
        EXPECT_EQ(index.indexEntries[size_t(2 * f + 1)], index.indexEntries[size_t(2 * f)]) << f;
    EXPECT_EQ(index.indexEntries[0].flags, 0xC0);
    EXPECT_EQ(index.indexEntries.back().flags, kIndexRandomAccess);
    // The closing entry belongs to no picture. It points just past the last one, so a reader can
    // get the size of the last picture from the difference of two offsets, as for the others.
    EXPECT_EQ(index.indexEntries.back().streamOffset, totalSize(frames));
    ReadHeader read(path);
    auto* descriptor = setAs<AvidCDCIEssenceDescriptor>(topFilePackage(*read.header)->getDescriptor());
    EXPECT_EQ(descriptor->getResolutionID(), 4074);
    EXPECT_EQ(descriptor->getStoredHeight(), 544u);
    EXPECT_EQ(descriptor->getBitRate(), 50000000u);
    EXPECT_FALSE(descriptor->haveLinkedTrackID());
}

// H.264 pictures of our x264 engine: Annex B with the parameter sets before each IDR.
std::vector<Bytes> h264Frames(int width, int height, int count, int idrInterval)
{
    // Callers must check the number of frames returned: the list is empty when the encoder cannot
    // be set up or refuses a picture, and no error is reported in any other way.
    x264_param_t settings;
    // The preset fills in the whole structure, so it has to come before the single settings, which
    // it would otherwise overwrite. The zerolatency tuning lets each call give back its own
    // picture, which is why nothing is flushed after the loop.
    x264_param_default_preset(&settings, "ultrafast", "zerolatency");
    settings.i_width = width;
    settings.i_height = height;
    settings.i_csp = X264_CSP_NV12;
    settings.i_fps_num = 25;
    settings.i_fps_den = 1;
    // Equal limits and no scene-cut detection leave IDR pictures at the given interval only,
    // whatever the noisy content looks like.
    settings.i_keyint_max = idrInterval;
    settings.i_keyint_min = idrInterval;
    settings.i_scenecut_threshold = 0;
    settings.i_bframe = 0;
    settings.i_threads = 1;
    settings.b_annexb = 1;
    settings.b_repeat_headers = 1;
    x264_param_apply_profile(&settings, "high");
    embedded_encoder::x264_encoder encoder(settings);
    std::vector<Bytes> frames;
    if (!encoder.isReady())
        return frames;
    std::mt19937 random(11);
    Bytes luma(size_t(width) * size_t(height));
    Bytes chroma(luma.size() / 2);
    for (int f = 0; f < count; ++f) {
        const Bytes uyvy = movingNoisyUyvy(width, height, f, random);
        // UYVY holds the bytes U, Y, V, Y for two pixels, so the luma of pixel i is at byte 2 * i
        // + 1.
        for (size_t i = 0; i < luma.size(); ++i)
            luma[i] = uyvy[2 * i + 1];
        for (int y = 0; y < height / 2; ++y) {
            for (int x = 0; x < width; ++x)
                chroma[size_t(y) * size_t(width) + size_t(x)] = uyvy[(size_t(2 * y) * size_t(width) + size_t(x)) * 2];
        }
        embedded_encoder::Picture picture;
        picture.planes[0] = luma.data();
        picture.planes[1] = chroma.data();
        // A line of interleaved chroma has half as many U and V pairs as pixels but two bytes a
        // pair, so both planes advance by the same width.
        picture.strides[0] = picture.strides[1] = width;
        if (encoder.encode(&picture) != embedded_encoder::encoder::kAccepted)
            return {};
        int32_t size = 0;
        const auto* output = static_cast<const embedded_encoder::Output*>(encoder.getOutput(size));
        // An empty output adds no frame, so the list comes out shorter than asked for. The bytes
        // are copied, because the encoder's output is fetched anew for each picture.
        if (output->size > 0)
            frames.emplace_back(output->data, output->data + output->size);
    }
    return frames;
}

TEST(OPAtomIndexedTracks, H264FramesHaveTwoEntriesEachPointingBackToTheirIdr)
{
    // A long distance between IDR pictures: the key-frame offsets reach as far back as 8 bits
    // allow and stay there rather than wrapping to point forward.
    constexpr int kFrames = 70;
    // An interval of 100 over 70 pictures leaves the first one as the only IDR picture, so every
    // later entry has to point back to it.
    const std::vector<Bytes> frames = h264Frames(320, 240, kFrames, 100);
    ASSERT_EQ(frames.size(), size_t{kFrames});

    TempFolder folder;
    OPAtomTrackParams params = singleTrackParams(folder / "proxy", 115, 320, 240);
    // FFmpeg does not know the Avid proxy coding label: the essence is checked as a stream.
    const std::string path = writeClip(OPAtomH264Track::create(params), frames);
    const Bytes file = readFileBytes(path);
    const std::string stream = folder / "essence.h264";
    // Cuts out exactly the frames written, so that the file's footer is not taken for part of the
    // H.264 stream.
    writeFileBytes(stream, Bytes(file.begin() + OPAtomTrack::kEssenceOffset,
                                 file.begin() + OPAtomTrack::kEssenceOffset + int64_t(totalSize(frames))));
    EXPECT_EQ(probe(stream, "stream=codec_name,width,height,nb_read_frames"),
              "codec_name=h264\nwidth=320\nheight=240\nnb_read_frames=70\n");
    const IndexTableSegment index = footerIndex(path);
    EXPECT_EQ(index.indexDuration, kFrames);
    ASSERT_EQ(index.indexEntries.size(), size_t{2 * kFrames + 1});
    uint64_t offset = 0;
    for (int f = 0; f < kFrames; ++f) {
        SCOPED_TRACE(f);
        const IndexEntry& entry = index.indexEntries[size_t(2 * f)];
        EXPECT_EQ(index.indexEntries[size_t(2 * f + 1)], entry);
        // The distance counts index entries, two a frame, and not frames: picture 1 gives -2 and
        // picture 63 gives -126. Picture 64 reaches -128, the lowest value of a signed byte, and
        // pictures 65 to 69 stay there.
        EXPECT_EQ(entry.keyFrameOffset, f < 64 ? -2 * f : -128);
        EXPECT_EQ(entry.flags, f == 0 ? 0xC0 : 0x20);
        EXPECT_EQ(entry.streamOffset, offset);
        offset += frames[size_t(f)].size();
    }
    EXPECT_EQ(index.indexEntries.back().flags, kIndexRandomAccess);
    EXPECT_EQ(index.indexEntries.back().streamOffset, totalSize(frames));
}

} // namespace
