// The MXF clip reader's records over small OP1a files written with our own MXF layer: the clip
// and track records as the header metadata states them, a timecode track of several segments
// as the playout timecode of every frame, a listener that gets back every buffer of an
// element that cannot be read, and the elements of every frame in any order of reads while
// the picture starts at the same place in each package or moves.

#include "MxfTimecodeText.h"

#include "../mxf/WrittenOp1aFile.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "mxf/PackageUtils.h"
#include "readers/mxf_reader/MxfClipReader.h"
#include "readers/mxf_reader/MxfPlayoutTimecode.h"
#include "readers/TessarayOP1AReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <utility>

namespace {

using namespace mxf;

// A file of the three frames of written_op1a whose material timecode track has the given
// segments, each a start (frames at 25) and a duration.
std::string writeSegmentedTimecode(const TempFolder& folder, const std::vector<TimecodeSegment>& segments)
{
    const std::string path = folder / "segmented.mxf";
    HeaderMetadata header;
    written_op1a::buildHeader(header, generateBasicUmid(), generateBasicUmid());
    MaterialPackage* material = materialPackageOf(header);
    auto* sequence = dynamic_cast<Sequence*>(material->getTracks().front()->getSequence());
    auto* first = dynamic_cast<TimecodeComponent*>(sequence->getStructuralComponents().front());
    first->setStartTimecode(segments.front().startTimecode);
    first->setDuration(segments.front().duration);
    for (size_t i = 1; i < segments.size(); ++i) {
        auto* component = header.create<TimecodeComponent>();
        component->setDataDefinition(kDataDefTimecode12m);
        component->setRoundedTimecodeBase(25);
        component->setDropFrame(false);
        component->setStartTimecode(segments[i].startTimecode);
        component->setDuration(segments[i].duration);
        sequence->appendStructuralComponents(component);
    }
    written_op1a::writeFile(path, header);
    return path;
}

constexpr int64_t kHour = 3600 * 25;

struct SegmentedCase {
    const char* name;
    std::vector<TimecodeSegment> segments;
    // The playout timecode of frames 0, 1, 2 and of position 10, past the essence.
    std::vector<std::string> expected;
};

class SegmentedTimecode : public ::testing::TestWithParam<SegmentedCase> {};

TEST_P(SegmentedTimecode, EveryFrameHasTheTimecodeOfItsSegment)
{
    const SegmentedCase& row = GetParam();
    TempFolder folder;
    const std::string path = writeSegmentedTimecode(folder, row.segments);
    MxfClipReader clip;
    ASSERT_TRUE(clip.open(path)) << clip.error();
    const TimecodeIndex& index = clip.playoutTimecodeIndex();
    EXPECT_EQ(index.roundedTimecodeBase, 25);
    EXPECT_EQ(index.isDropFrame, 0);
    ASSERT_EQ(index.segments.size(), row.segments.size());
    const int64_t positions[] = {0, 1, 2, 10};
    for (size_t i = 0; i < row.expected.size(); ++i) {
        MXFTimecode timecode;
        const bool converted = convert_position_to_timecode(index, positions[i], &timecode);
        EXPECT_EQ(converted ? timecodeText(timecode) : "none", row.expected[i]) << positions[i];
    }
    // The reader's start timecode is the first frame's, as ffprobe reads it.
    TessarayOP1AReader reader(true);
    ASSERT_TRUE(reader.open(path));
    bool drop = true;
    TessarayTimecode start;
    ASSERT_TRUE(reader.getStartTimecode(drop, start));
    EXPECT_EQ(start.toString(), row.expected.front());
    std::istringstream probe(runTool("ffprobe -v error -show_entries format_tags=timecode:stream_tags=timecode -of "
                                     "default=nw=1:nk=1 " + shellQuote(path)));
    std::string line;
    std::getline(probe, line);
    EXPECT_EQ(line, row.expected.front());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SegmentedTimecode,
    ::testing::Values(
        SegmentedCase{"OneSegment", {{10 * kHour + 12, 3}}, {"10:00:00:12", "10:00:00:13", "10:00:00:14", "none"}},
        SegmentedCase{"ThreeSegments",
                      {{10 * kHour, 1}, {kHour + 24, 1}, {23 * kHour, -1}},
                      {"10:00:00:00", "01:00:00:24", "23:00:00:00", "23:00:00:08"}},
        // A break in the middle of the take, and an open end.
        SegmentedCase{"TwoSegmentsOpenEnd",
                      {{kHour, 2}, {2 * kHour, -1}},
                      {"01:00:00:00", "01:00:00:01", "02:00:00:00", "02:00:00:08"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MxfClipRecords, StateTheClipAndTracksAsTheHeaderMetadataDescribesThem)
{
    TempFolder folder;
    const std::string path = writeSegmentedTimecode(folder, {{written_op1a::kStartTimecode, 3}});
    MxfClipReader clip;
    ASSERT_TRUE(clip.open(path)) << clip.error();
    const MXFClip& record = clip.clip();
    EXPECT_EQ(record.frameRate, (Rational{25, 1}));
    EXPECT_EQ(record.duration, written_op1a::kFrames);
    EXPECT_EQ(record.minDuration, -1);
    EXPECT_EQ(record.hasVideo, 1);
    // Material tracks without numbers: counted, the sound by its two channels.
    EXPECT_EQ(record.tracksString, "V1 A1-2");
    ASSERT_EQ(record.tracks.size(), 2u);
    const MXFTrack& picture = record.tracks[0];
    EXPECT_EQ(picture.isVideo, 1);
    EXPECT_EQ(picture.isData, 0);
    EXPECT_EQ(picture.materialTrackID, 2u);
    EXPECT_EQ(picture.materialTrackNumber, 0u);
    EXPECT_EQ(picture.essenceContainerLabel, written_op1a::kPictureContainer);
    EXPECT_EQ(picture.video.frameRate, (Rational{25, 1}));
    EXPECT_EQ(picture.video.frameWidth, written_op1a::kWidth);
    EXPECT_EQ(picture.video.frameHeight, written_op1a::kHeight);
    EXPECT_EQ(picture.video.displayWidth, written_op1a::kWidth);
    EXPECT_EQ(picture.video.displayHeight, written_op1a::kHeight);
    EXPECT_EQ(picture.video.horizSubsampling, 2u);
    EXPECT_EQ(picture.video.vertSubsampling, 1u);
    EXPECT_EQ(picture.video.componentDepth, 8u);
    EXPECT_EQ(picture.video.aspectRatio, (Rational{4, 3}));
    EXPECT_EQ(picture.video.frameLayout, 0);
    const MXFTrack& sound = record.tracks[1];
    EXPECT_EQ(sound.isVideo, 0);
    EXPECT_EQ(sound.materialTrackID, 3u);
    EXPECT_EQ(sound.essenceContainerLabel, kEcBwfFrameWrapped);
    EXPECT_EQ(sound.audio.samplingRate, (Rational{48000, 1}));
    EXPECT_EQ(sound.audio.channelCount, written_op1a::kChannels);
    EXPECT_EQ(sound.audio.bitsPerSample, 16u);
    EXPECT_EQ(sound.audio.blockAlign, written_op1a::kChannels * 2);
}

// Counts what the reader asks of a listener that takes every element but the pictures of the
// frames it is told, and keeps the bytes of what it gets, taking them where the reader holds
// them when it is told to.
class CountingListener final : public MXFReaderListener {
public:
    explicit CountingListener(std::set<int64_t> refusedPictures = {}, bool takesHeld = false)
        : m_refused(std::move(refusedPictures)), m_takesHeld(takesHeld)
    {
    }

    int accept_frame(uint32_t trackIndex, int64_t frameNumber) override
    {
        frames.push_back(frameNumber);
        return trackIndex != kPicture || !m_refused.contains(frameNumber);
    }
    int allocate_buffer(uint32_t, uint8_t** buffer, uint32_t size) override
    {
        ++allocated;
        memory.emplace_back(size);
        *buffer = memory.back().data();
        return 1;
    }
    void deallocate_buffer(uint32_t, uint8_t** buffer) override
    {
        ++deallocated;
        *buffer = nullptr;
    }
    int receive_frame(uint32_t trackIndex, uint8_t* buffer, uint32_t size, int64_t) override
    {
        received.emplace_back(trackIndex, size);
        bytes.emplace_back(buffer, buffer + size);
        return 1;
    }
    int receive_held(uint32_t trackIndex, const uint8_t* element, uint32_t size, int64_t) override
    {
        if (!m_takesHeld)
            return 0;
        ++held;
        received.emplace_back(trackIndex, size);
        bytes.emplace_back(element, element + size);
        return 1;
    }

    static constexpr uint32_t kPicture = 0;
    std::vector<int64_t> frames;
    std::vector<std::vector<uint8_t>> memory;
    int allocated = 0;
    int deallocated = 0;
    int held = 0;
    std::vector<std::pair<uint32_t, uint32_t>> received;
    std::vector<std::vector<uint8_t>> bytes;

private:
    std::set<int64_t> m_refused;
    bool m_takesHeld;
};

TEST(MxfClipRecords, AListenerGetsEveryElementWithItsFrameAndBackEveryBufferOfOneNotReadWhole)
{
    TempFolder folder;
    const std::string path = writeSegmentedTimecode(folder, {{0, 3}});
    MxfClipReader clip;
    ASSERT_TRUE(clip.open(path)) << clip.error();
    CountingListener whole;
    ASSERT_TRUE(clip.readFrame(1, whole));
    EXPECT_EQ(whole.frames, (std::vector<int64_t>{1, 1}));
    const uint32_t pictureBytes = written_op1a::kWidth * written_op1a::kHeight * 2;
    const uint32_t soundBytes = written_op1a::kSamplesPerFrame * written_op1a::kChannels * 2;
    EXPECT_EQ(whole.received, (std::vector<std::pair<uint32_t, uint32_t>>{{0, pictureBytes}, {1, soundBytes}}));
    EXPECT_EQ(whole.deallocated, 0);

    // The file shrinks under the reader: the last frame's sound element is cut short, after
    // its picture was delivered.
    const auto size = std::filesystem::file_size(path);
    std::filesystem::resize_file(path, size - 4096);
    CountingListener cut;
    EXPECT_FALSE(clip.readFrame(2, cut));
    EXPECT_EQ(cut.allocated, 2);
    EXPECT_EQ(cut.deallocated, 1);
    EXPECT_EQ(cut.received, (std::vector<std::pair<uint32_t, uint32_t>>{{0, pictureBytes}}));
}

TEST(MxfClipPackages, EveryReadGivesTheElementsOfItsFrameWhereverItsPictureStarts)
{
    struct Row {
        const char* name;
        written_op1a::EssenceLayout layout;
    };
    const Row rows[] = {
        {"the picture first in every package", {{1920, 1924, 1920}, false}},
        {"the picture after sound of another length in the middle package", {{1920, 1924, 1920}, true}},
    };
    const std::vector<uint32_t> order = {0, 1, 2, 2, 0, 1, 0, 2};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        const std::string path = folder / "layout.mxf";
        HeaderMetadata header;
        written_op1a::buildHeader(header, generateBasicUmid(), generateBasicUmid());
        written_op1a::writeFile(path, header, true, row.layout);
        // Each frame as a clip that has read nothing before it gives it.
        std::vector<CountingListener> expected(written_op1a::kFrames);
        for (uint32_t frame = 0; frame < expected.size(); ++frame) {
            MxfClipReader alone;
            ASSERT_TRUE(alone.open(path)) << alone.error();
            ASSERT_TRUE(alone.readFrame(frame, expected[frame]));
            ASSERT_EQ(expected[frame].received.size(), 2u);
        }
        EXPECT_NE(expected[0].bytes, expected[1].bytes);

        for (const int64_t refused : {-1, 1}) {
            for (const bool takesHeld : {false, true}) {
                SCOPED_TRACE(refused < 0 ? "every picture taken" : "the picture of frame 1 refused");
                SCOPED_TRACE(takesHeld ? "sound taken where the reader holds it" : "every element copied");
                MxfClipReader clip;
                ASSERT_TRUE(clip.open(path)) << clip.error();
                for (const uint32_t frame : order) {
                    CountingListener listener({refused}, takesHeld);
                    ASSERT_TRUE(clip.readFrame(frame, listener)) << frame;
                    auto wantedSizes = expected[frame].received;
                    auto wantedBytes = expected[frame].bytes;
                    for (size_t i = wantedSizes.size(); frame == refused && i-- > 0;) {
                        if (wantedSizes[i].first == CountingListener::kPicture) {
                            wantedSizes.erase(wantedSizes.begin() + ptrdiff_t(i));
                            wantedBytes.erase(wantedBytes.begin() + ptrdiff_t(i));
                        }
                    }
                    EXPECT_EQ(listener.received, wantedSizes) << frame;
                    EXPECT_EQ(listener.bytes, wantedBytes) << frame;
                    // Only sound is offered where the reader holds it with the rest of its
                    // package: always after the picture is read or passed, before it only where
                    // a read brought the whole package. Every buffer handed out was delivered or
                    // came back.
                    EXPECT_LE(listener.held, takesHeld ? 1 : 0) << frame;
                    if (!row.layout.soundFirst) {
                        EXPECT_EQ(listener.held, takesHeld ? 1 : 0) << frame;
                    }
                    EXPECT_EQ(listener.allocated - listener.deallocated + listener.held, int(wantedSizes.size())) << frame;
                }
            }
        }
    }
}

// What is not an OP1a file, or no file, is refused with the reason.
TEST(MxfClipRecords, OpAtomAndMissingFilesAreRefused)
{
    TempFolder folder;
    const std::string opAtom = folder / "opatom.mxf";
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=320x240:r=25 -t 0.2 -c:v mpeg2video "
                         "-profile:v 0 -level:v 2 -pix_fmt yuv422p -f mxf_opatom " +
                         shellQuote(opAtom)),
              0);
    const std::pair<std::string, const char*> cases[] = {{opAtom, "not an OP1a file"},
                                                         {folder / "missing.mxf", "cannot open the file"}};
    for (const auto& [path, error] : cases) {
        MxfClipReader reader;
        EXPECT_FALSE(reader.open(path)) << path;
        EXPECT_EQ(reader.error(), error) << path;
    }
}

} // namespace
