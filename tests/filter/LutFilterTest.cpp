// The LUT node: frames recoloured into new frames in arrival order, the LUT switched and removed
// while the graph runs, and frames passed on unchanged (with one line, not one a frame) when
// there is no LUT to apply.

#include "buffers/AlignedAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "filter/LutFilter.h"
#include "FilterTestSupport.h"
#include "LutTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr int32_t kWidth = 64;
constexpr int32_t kLines = 8;
constexpr int32_t kPitch = kWidth * 2; // YUV8

// Counts blocks given out and taken back, so that a test can compare the two. The counters are
// atomic because the node may allocate on other threads than the one reading them. Blocks come
// from alignedMalloc and must go back through alignedFree.
class BlockAllocator : public TessarayAllocator {
public:
    void* alloc(size_t size) override
    {
        ++allocs;
        return alignedMalloc(size, 32);
    }
    void free(void* block) override
    {
        ++frees;
        alignedFree(block);
    }
    std::atomic<int> allocs{0};
    std::atomic<int> frees{0};
};

// Mid grey with some colour, the same in every frame.
std::shared_ptr<TessarayFrame> pictureFrame(uint64_t id, int32_t lines = kLines)
{
    auto block = std::shared_ptr<uint8_t[]>(new uint8_t[size_t(kPitch) * lines]);
    for (int32_t i = 0; i < kPitch * lines; i += 4) {
        // Byte order is Cb, Y, Cr, Y: chroma 100 and 150 around a luma of 120.
        block[i] = 100;
        block[i + 1] = block[i + 3] = 120;
        block[i + 2] = 150;
    }
    // The buffer gets only a raw pointer to the bytes. The deleter holds a copy of `block`, which
    // keeps them alive until the picture itself is gone.
    auto picture = std::shared_ptr<TessarayVideoFrameBuffer>(
        new TessarayVideoFrameBuffer(block.get(), lines, kPitch, nullptr, false, nullptr),
        [block](TessarayVideoFrameBuffer* held) { delete held; });
    return std::make_shared<TessarayFrame>(id, picture, nullptr);
}

// Looks at the first Cb and Y only, which is enough here: inverting the colours moves Y from 120
// to about 131 and Cb from 100 to about 156.
bool isGrey(const TessarayFrame& frame) { return frame.videoBuffer()->data()[1] == 120 && frame.videoBuffer()->data()[0] == 100; }

class LutNode : public ::testing::Test {
protected:
    void SetUp() override
    {
        inverted = writeText(folder, "invert.cube", cubeText(9, [](const Rgb& c) { return Rgb{1 - c[0], 1 - c[1], 1 - c[2]}; }));
        identical = writeText(folder, "identity.cube", cubeText(2, identity));
        sink->keepFrames = true;
    }
    void TearDown() override
    {
        // A test that failed inside start() may leave the node in another state, so stop() is
        // called only on a running one.
        if (lut->state() == FilterState::Running)
            lut->stop();
    }

    // Opens the node with `path`, attaches the sink and runs.
    void start(const std::string& path)
    {
        LutFilterSettings settings;
        settings.geometry = {TsyResolution::HD1080p, kWidth, kLines, false};
        settings.pixelFormat = TsyPixelFormat::YUV8;
        settings.lutPath = path;
        settings.allocator = allocator;
        // The sink is opened and attached before run(), so no frame can leave the node without a
        // receiver. A failed ASSERT here returns from start() only; the test body goes on.
        ASSERT_TRUE(lut->open(&settings));
        ASSERT_TRUE(sink->open(nullptr));
        ASSERT_TRUE(lut->attach(sink, 0));
        ASSERT_TRUE(lut->run());
    }

    // Pushes one frame and waits for it at the sink; the two instances take turns.
    std::shared_ptr<TessarayFrame> pass(std::shared_ptr<TessarayFrame> frame)
    {
        // The count is taken before the push, so it is also the index of the frame about to
        // arrive. This holds only while no other frame is under way, which is why each call waits
        // for its own frame.
        const size_t before = sink->count();
        lut->push(frame);
        EXPECT_TRUE(waitUntil([&] { return sink->count() == before + 1; }));
        return sink->frame(before);
    }

    TempFolder folder;
    std::string inverted, identical;
    std::shared_ptr<BlockAllocator> allocator = std::make_shared<BlockAllocator>();
    std::shared_ptr<LutFilter> lut = std::make_shared<LutFilter>("Out1LUT");
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>("Sink");
};

TEST_F(LutNode, RecoloursIntoNewFramesInArrivalOrder)
{
    LogCapture log;
    start(inverted);
    // Two lines because each of the two instances loads its own processor; the other counts of 2
    // in these tests have the same cause.
    EXPECT_EQ(countOf(log.text(), "Out1LUT: created LUT processor from file " + inverted), 2);
    std::vector<std::shared_ptr<TessarayFrame>> frames;
    // All frames are pushed without waiting in between, so the instances can overlap and the node
    // has to keep the order itself.
    for (uint64_t id = 0; id < 20; ++id)
        frames.push_back(pictureFrame(id));
    for (const auto& frame : frames)
        lut->push(frame);
    ASSERT_TRUE(waitWhileProgressing([&] { return sink->count() == 20; }, [&] { return sink->count(); }));
    for (uint64_t id = 0; id < 20; ++id) {
        const auto out = sink->frame(id);
        EXPECT_EQ(out->frameId(), id);
        // Recolouring must give a new frame and a new buffer, because the input may still be in
        // use elsewhere.
        EXPECT_NE(out, frames[id]);
        EXPECT_NE(out->videoBuffer(), frames[id]->videoBuffer());
        EXPECT_FALSE(isGrey(*out));
        EXPECT_TRUE(isGrey(*frames[id])); // the input picture is never changed
        EXPECT_EQ(out->videoBuffer()->usedLength(), uint64_t(kPitch) * kLines);
    }
}

TEST_F(LutNode, FramesWithoutAPicturePassWithoutLoading)
{
    start("");
    LogCapture log;
    ASSERT_TRUE(lut->command(UpdateLutSettings(true, inverted)));
    auto audioOnly = std::make_shared<TessarayFrame>(5);
    // The very same frame object must come out. The new path was accepted by the command, but
    // without a picture to recolour it is not loaded yet, so the log stays free of the loading
    // line.
    EXPECT_EQ(pass(audioOnly), audioOnly);
    EXPECT_EQ(log.text().find("new LUT file"), std::string::npos);
}

TEST_F(LutNode, StartsWithoutAFileUntilOneIsSet)
{
    LogCapture log;
    start("");
    EXPECT_EQ(countOf(log.text(), "Out1LUT: no file specified, will be disabled"), 2);
    auto frame = pictureFrame(1);
    // Equal pointers mean the frame was passed on, not copied.
    EXPECT_EQ(pass(frame), frame);
    ASSERT_TRUE(lut->command(UpdateLutSettings(true, inverted)));
    EXPECT_FALSE(isGrey(*pass(pictureFrame(2))));
}

TEST_F(LutNode, SwitchesAndRemovesTheLutWhileRunning)
{
    start(identical);
    // Two frames, one for each instance, so both have worked with the identity LUT before the
    // switch.
    pass(pictureFrame(0));
    pass(pictureFrame(1));

    LogCapture log;
    ASSERT_TRUE(lut->command(UpdateLutSettings(true, inverted)));
    // Four frames give each instance two, yet only two loading lines may appear: an instance
    // reloads on its first picture after the command and not again.
    for (uint64_t id = 2; id < 6; ++id)
        EXPECT_FALSE(isGrey(*pass(pictureFrame(id))));
    EXPECT_EQ(countOf(log.text(), "Out1LUT: new LUT file " + inverted + " - reinitializing.."), 2);

    LogCapture removed;
    // The first argument decides: with false the LUT is removed even though a valid path comes
    // with it.
    ASSERT_TRUE(lut->command(UpdateLutSettings(false, inverted)));
    for (uint64_t id = 6; id < 10; ++id) {
        auto frame = pictureFrame(id);
        EXPECT_EQ(pass(frame), frame);
    }
    EXPECT_EQ(countOf(removed.text(), "Out1LUT: no LUT file - disabling"), 2);
}

TEST_F(LutNode, DamagedLutPassesFramesWithOneLineAnInstance)
{
    const std::string damaged = writeText(folder, "damaged.cube", "LUT_3D_SIZE 0\n");
    LogCapture log;
    start(damaged);
    // Eight frames give each instance four, so a message repeated for each frame would be counted
    // 8 times instead of 2.
    for (uint64_t id = 0; id < 8; ++id) {
        auto frame = pictureFrame(id);
        EXPECT_EQ(pass(frame), frame);
    }
    const std::string text = log.text();
    EXPECT_EQ(countOf(text, "grid size 0 is outside"), 2) << text;
    EXPECT_EQ(countOf(text, "Out1LUT: LUT processing failed!"), 2) << text;
    // Whatever blocks were taken for output pictures must have been returned, although no
    // recoloured frame was ever sent.
    EXPECT_EQ(allocator->allocs, allocator->frees);
}

TEST_F(LutNode, PassesPicturesSmallerThanItsGeometry)
{
    start(inverted);
    LogCapture log;
    // Seven lines of 128 bytes are 896 bytes, short of the 1024 the geometry needs. The frame goes
    // through untouched, with the reason in the log.
    auto small = pictureFrame(1, kLines - 1);
    EXPECT_EQ(pass(small), small);
    EXPECT_NE(log.text().find("is smaller than 8 lines of 128 bytes"), std::string::npos);
}

TEST_F(LutNode, RefusesOtherRecords)
{
    LogCapture log;
    TessarayFilterSettings other;
    // The base settings record is not the LUT's own and is refused, but the state is Open all the
    // same. The close() below is therefore needed before start() can open the node afresh.
    EXPECT_FALSE(lut->open(&other));
    EXPECT_EQ(lut->state(), FilterState::Open);
    EXPECT_FALSE(lut->command(UpdateLutSettings(true, inverted)));
    ASSERT_TRUE(lut->close());
    start(identical);
    // A base command without LUT settings is refused and leaves the current path alone. Disable
    // needs no such settings, so the same base type is accepted there.
    EXPECT_FALSE(lut->command(TessarayFilterCmd()));
    EXPECT_EQ(lut->currentPath(), identical);
    EXPECT_TRUE(lut->command(TessarayFilterCmd(FilterCmdCode::Disable)));
    EXPECT_FALSE(lut->isEnabled());
    const std::string text = log.text();
    // Each refusal logs its own line once; the update sent before running is reported as "not
    // running", not as invalid settings.
    EXPECT_EQ(countOf(text, "Out1LUT: invalid settings passed"), 1);
    EXPECT_EQ(countOf(text, "Out1LUT: received cmd 2 when not running"), 1);
    EXPECT_EQ(countOf(text, "Out1LUT: invalid LUT update settings"), 1);
}

} // namespace
