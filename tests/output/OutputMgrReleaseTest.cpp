// Closing a channel's output on a board whose one clock drives every stream: the board takes
// a stream at another rate only once the output has let go of it.
#include "output/TessarayOutputMgrImplOld.h"

#include "PalOutputSettings.h"
#include "RigOutputStreamer.h"

#include "base/TSYThreadPoolImpl.h"

#include <gtest/gtest.h>

namespace {

constexpr size_t kPalFrameBytes = 1920 * 576; // 720 pixels of v210
constexpr vcard::FrameRate kNtscRate{30000, 1001};

// The card's own output takes PAL as v210 at 50 fields a second.
TessarayOutputStreamerSettings palV210() { return palSettings(2, 5); }

// Another stream of the board, such as the channel's input loading at a new rate.
class OtherStream final : public vcard::TickListener {
public:
    void onTick(uint64_t) override {}
};

struct CloseCase {
    bool release;
    bool boardFreeAfterClose;
};

class OutputMgrRelease : public ::testing::TestWithParam<CloseCase> {};

TEST_P(OutputMgrRelease, OnlyAReleasingCloseLetsGoOfTheBoardBeforeItReturns)
{
    dltest::ActiveRig rig(dltest::manualBoard(1, 1));
    vcard::Board& board = rig.board();
    const std::shared_ptr<TessarayOutputStreamer> streamer = makeRigStreamer(kPalFrameBytes);
    ASSERT_TRUE(streamer);
    TSYThreadPoolImpl pool{2};
    TessarayOutputMgrImplOld manager(0, streamer.get(), nullptr, nullptr, pool);
    const auto other = std::make_shared<OtherStream>();

    TessarayPlayerHandle player = 0;
    ASSERT_EQ(manager.open(palV210(), {}, nullptr, player, false), TSY_OK);
    ASSERT_FALSE(board.acquireClock(kNtscRate, other)) << "the open output runs the board at 25";

    manager.close(player, GetParam().release);
    const bool free = board.acquireClock(kNtscRate, other);
    EXPECT_EQ(free, GetParam().boardFreeAfterClose);
    if (free)
        board.releaseClock(other.get());

    // Either way the manager opens again and holds the board at its rate.
    ASSERT_EQ(manager.open(palV210(), {}, nullptr, player, false), TSY_OK);
    EXPECT_FALSE(board.acquireClock(kNtscRate, other));
    manager.close(player, true);
    EXPECT_TRUE(board.acquireClock(kNtscRate, other));
    board.releaseClock(other.get());
}

INSTANTIATE_TEST_SUITE_P(Closes, OutputMgrRelease,
                         ::testing::Values(CloseCase{true, true},
                                           // Kept running for a reload at the same settings.
                                           CloseCase{false, false}));

} // namespace
