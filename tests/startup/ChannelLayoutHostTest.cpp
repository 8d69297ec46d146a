/*
 * Runs createChannels against a host whose three callbacks are lambdas that record what they are
 * asked for. The plans are built by hand, so no planning takes place. The test shows which
 * timecode devices each input ends up with, and that they are attached before the channel is
 * created.
 */
#include "startup/ChannelLayout.h"

#include "ChannelLayoutFakes.h"
#include "videoio/TessarayTimecodeDevice.h"

#include <gtest/gtest.h>

using namespace layouttest;

namespace {

class FakeTimecodeDevice final : public TessarayTimecodeDevice {
public:
    TessarayResult open(const TimecodeDeviceConfig&) override { return TSY_OK; }
    void close() override {}
    TessarayTimecodeValue read() override { return {}; }
};

ChannelPlan plan(int index, std::shared_ptr<TessarayInputSrc> input, bool shared, int channelTimecode)
{
    // An index of -1 stands for no timecode device of the channel's own; 0 is a valid pool index.
    ChannelPlan made;
    made.index = index;
    made.input = std::move(input);
    made.sharedTimecode = shared;
    made.channelTimecodeIndex = channelTimecode;
    return made;
}

} // namespace

TEST(ChannelLayoutHost, AttachesTheTimecodeDevicesBeforeTheChannelIsMade)
{
    const auto ltc = std::make_shared<FakeTimecodeDevice>();
    // With two devices in the pool, a host that ignored the index and handed out the first would
    // fail the comparison with pool[1].
    std::vector<std::shared_ptr<TessarayTimecodeDevice>> pool{std::make_shared<FakeTimecodeDevice>(),
                                                             std::make_shared<FakeTimecodeDevice>()};
    const auto sharedOnly = std::make_shared<FakeInput>(0, 0);
    const auto both = std::make_shared<FakeInput>(0, 1);
    const auto neither = std::make_shared<FakeInput>(0, 2);
    std::vector<int> acquired;
    std::vector<int> made;

    ChannelLayoutHost host;
    host.timecodeDevice = [&] { return ltc; };
    host.acquireTimecodeDevice = [&](int index) {
        acquired.push_back(index);
        return pool.at(size_t(index));
    };
    host.createChannel = [&](const ChannelPlan& channel) {
        made.push_back(channel.index);
        // The order can only be seen from inside this callback: once createChannels has returned,
        // a device attached too late would look the same.
        if (channel.input == both) {
            EXPECT_EQ(both->channelTimecodeDevice(), pool[1]);
        }
    };
    // The plans cover shared only, shared plus own, neither, and no input at all. The last must
    // still be created.
    createChannels({plan(0, sharedOnly, true, -1), plan(1, both, true, 1), plan(2, neither, false, -1),
                    plan(3, nullptr, false, -1)},
                   host);

    EXPECT_EQ(made, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(acquired, std::vector<int>{1});
    EXPECT_EQ(sharedOnly->timecodeDevice(), ltc);
    EXPECT_EQ(sharedOnly->channelTimecodeDevice(), nullptr);
    EXPECT_EQ(both->timecodeDevice(), ltc);
    EXPECT_EQ(neither->timecodeDevice(), nullptr);
}
