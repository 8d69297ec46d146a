// The node contract every filter shares: states, refusals with their log lines, attaching and
// detaching, travelling run/stop/close, and delivery to every output.

#include "filter/PassThruSerialFilter.h"
#include "FilterTestSupport.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<PassThruSerialFilter> tee(size_t outputs, const std::string& name = "Tee")
{
    return std::make_shared<PassThruSerialFilter>(outputs, name);
}

TEST(FilterNode, StartsIdleEnabledWithEmptySlots)
{
    auto node = tee(3);
    EXPECT_EQ(node->state(), FilterState::Idle);
    EXPECT_TRUE(node->isEnabled());
    EXPECT_EQ(node->outputCount(), 3u);
    EXPECT_EQ(node->name(), "Tee");

    LogCapture log;
    EXPECT_FALSE(node->run());
    EXPECT_NE(log.text().find("Tee: received run when not open"), std::string::npos);
}

// Each call in a state that does not allow it: refused, the state unchanged, and the line the
// node logs (empty: nothing at all).
struct Refusal {
    const char* name;
    bool running; // otherwise Open
    std::function<bool(TessarayFilter&)> call;
    const char* line;
};

class FilterRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(FilterRefusal, IsRefusedWithItsLine)
{
    const Refusal& refusal = GetParam();
    auto node = tee(1);
    ASSERT_TRUE(node->open(nullptr));
    if (refusal.running) {
        ASSERT_TRUE(node->run());
    }
    const FilterState before = node->state();

    LogCapture log;
    EXPECT_FALSE(refusal.call(*node));
    const std::string text = log.text();
    EXPECT_EQ(node->state(), before);
    if (*refusal.line) {
        EXPECT_EQ(countOf(text, refusal.line), 1) << text;
    } else {
        EXPECT_EQ(text.find("Tee:"), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, FilterRefusal,
    ::testing::Values(
        Refusal{"OpenTwice", false, [](TessarayFilter& f) { return f.open(nullptr); }, ""},
        Refusal{"CloseWhileRunning", true, [](TessarayFilter& f) { return f.close(); }, ""},
        Refusal{"StopWhenOpen", false, [](TessarayFilter& f) { return f.stop(); },
                "Tee: received stop when not running"},
        Refusal{"EnableWhenOpen", false, [](TessarayFilter& f) { return f.enable(); },
                "Tee: received enable when not running"},
        Refusal{"DisableWhenOpen", false, [](TessarayFilter& f) { return f.disable(); },
                "Tee: received disable when not running"},
        Refusal{"CommandWhenOpen", false, [](TessarayFilter& f) { return f.command(TessarayFilterCmd(1)); },
                "Tee: received cmd 1 when not running"},
        Refusal{"UpdateWithoutOwnRecord", true, [](TessarayFilter& f) { return f.command(TessarayFilterCmd()); }, ""},
        Refusal{"AttachWhenRunning", true,
                [](TessarayFilter& f) { return f.attach(std::make_shared<RecordingSink>("Sink"), 0); },
                "Tee: cannot attach to output when not open"},
        Refusal{"AttachNothing", false, [](TessarayFilter& f) { return f.attach(nullptr, 0); },
                "Tee: proc pointer is NULL"},
        Refusal{"AttachPastLastOutput", false,
                [](TessarayFilter& f) { return f.attach(std::make_shared<RecordingSink>("Sink"), 1); },
                "Tee: invalid index"},
        Refusal{"DetachWhenOpen", false, [](TessarayFilter& f) { return f.detachAll(); },
                "Tee: cannot detach outputs when not in idle state"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FilterNode, LifecycleLogsEachStep)
{
    auto node = tee(0);
    LogCapture log;
    ASSERT_TRUE(node->open(nullptr));
    ASSERT_TRUE(node->run());
    EXPECT_TRUE(node->enable()); // already enabled: no line
    EXPECT_TRUE(node->command(TessarayFilterCmd(FilterCmdCode::Disable)));
    EXPECT_FALSE(node->isEnabled());
    EXPECT_TRUE(node->disable()); // already disabled: no second line
    EXPECT_TRUE(node->command(TessarayFilterCmd(FilterCmdCode::Enable)));
    EXPECT_TRUE(node->isEnabled());
    ASSERT_TRUE(node->stop());
    ASSERT_TRUE(node->close());
    const std::string text = log.text();
    for (const char* line : {"Tee: Running", "Tee: DISABLED", "Tee: ENABLED", "Tee: Stopped", "Tee: Closed"})
        EXPECT_EQ(countOf(text, line), 1) << line << "\n" << text;
    EXPECT_EQ(node->state(), FilterState::Idle);
}

TEST(FilterNode, AttachReplacesTheOccupant)
{
    auto head = tee(1);
    auto first = std::make_shared<RecordingSink>("First");
    auto second = std::make_shared<RecordingSink>("Second");
    ASSERT_TRUE(head->open(nullptr));
    ASSERT_TRUE(head->attach(first, 0));
    ASSERT_TRUE(head->attach(second, 0));
    EXPECT_EQ(first.use_count(), 1);
    EXPECT_EQ(second.use_count(), 2);
}

TEST(FilterNode, RunStopsAtTheFirstOutputThatRefuses)
{
    auto head = tee(4);
    std::vector<std::shared_ptr<PassThruSerialFilter>> outputs{tee(0, "O0"), tee(0, "O1"), tee(0, "O2"), tee(0, "O3")};
    ASSERT_TRUE(head->open(nullptr));
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (i != 2) {
            ASSERT_TRUE(outputs[i]->open(nullptr));
        }
        ASSERT_TRUE(head->attach(outputs[i], i));
    }
    EXPECT_FALSE(head->run());
    EXPECT_EQ(outputs[0]->state(), FilterState::Running);
    EXPECT_EQ(outputs[1]->state(), FilterState::Running);
    EXPECT_EQ(outputs[2]->state(), FilterState::Idle);
    EXPECT_EQ(outputs[3]->state(), FilterState::Open);
    EXPECT_EQ(head->state(), FilterState::Open);
}

TEST(FilterNode, StopVisitsEveryOutputAndKeepsRunningOnFailure)
{
    auto head = tee(3);
    std::vector<std::shared_ptr<TessarayFilter>> outputs{tee(0, "O0"), tee(0, "O1"), tee(0, "O2")};
    buildAndRun(head, outputs);
    ASSERT_TRUE(outputs[1]->stop()); // now it refuses the head's stop
    EXPECT_FALSE(head->stop());
    EXPECT_EQ(head->state(), FilterState::Running);
    for (const auto& output : outputs)
        EXPECT_EQ(output->state(), FilterState::Open);
}

TEST(FilterNode, DeliversToEveryOutputEvenAfterARefusal)
{
    auto lonely = tee(2);
    ASSERT_TRUE(lonely->open(nullptr));
    ASSERT_TRUE(lonely->run());
    EXPECT_TRUE(lonely->push(std::make_shared<TessarayFrame>(1))); // nothing attached

    auto head = tee(3);
    std::vector<std::shared_ptr<RecordingSink>> sinks{std::make_shared<RecordingSink>("S0"),
                                                      std::make_shared<RecordingSink>("S1"),
                                                      std::make_shared<RecordingSink>("S2")};
    buildAndRun(head, {sinks[0], sinks[1], sinks[2]});
    sinks[1]->refuse = true;
    for (auto& sink : sinks)
        sink->keepFrames = true;
    auto frame = std::make_shared<TessarayFrame>(7);
    EXPECT_FALSE(head->push(frame));
    for (auto& sink : sinks) {
        ASSERT_EQ(sink->count(), 1u);
        EXPECT_EQ(sink->frame(0), frame); // the same object, not a copy
    }
}

TEST(FilterNode, DetachAllEmptiesTheIdleTree)
{
    auto head = tee(2);
    auto middle = tee(1, "Middle");
    auto leaf = std::make_shared<RecordingSink>("Leaf");
    ASSERT_TRUE(head->open(nullptr));
    ASSERT_TRUE(middle->open(nullptr));
    ASSERT_TRUE(leaf->open(nullptr));
    ASSERT_TRUE(middle->attach(leaf, 0));
    ASSERT_TRUE(head->attach(middle, 1));
    ASSERT_TRUE(head->run());
    ASSERT_TRUE(head->stop());
    ASSERT_TRUE(head->close());
    EXPECT_EQ(leaf->state(), FilterState::Idle);

    std::weak_ptr<TessarayFilter> middleWatch = middle, leafWatch = leaf;
    middle.reset();
    leaf.reset();
    EXPECT_TRUE(head->detachAll());
    EXPECT_TRUE(middleWatch.expired());
    EXPECT_TRUE(leafWatch.expired());
}

TEST(SinkFilter, RefusesOutputsSilently)
{
    auto sink = std::make_shared<RecordingSink>("Sink");
    ASSERT_TRUE(sink->open(nullptr));
    auto other = tee(0);
    LogCapture log;
    EXPECT_FALSE(sink->attach(other, 0));
    EXPECT_EQ(other.use_count(), 1);
    EXPECT_TRUE(sink->detachAll());
    EXPECT_EQ(sink->outputCount(), 0u);
    EXPECT_EQ(log.text().find("Sink:"), std::string::npos);
}

} // namespace
