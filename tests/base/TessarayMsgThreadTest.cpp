// Message threads: queue order, urgent stop, post-replacing, synchronous send, and the guarantees
// that no sender waits forever, that a replaced message's waiter is released, that a replacement
// re-sorts correctly, and that destruction stops the thread before freeing anything.

#include "base/TessarayMsgThread.h"
#include "../support/Waiting.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kBlock = 100;    // the handler waits for the gate
constexpr int32_t kSendSelf = 101; // the handler sends kEcho to its own thread
constexpr int32_t kEcho = 102;
constexpr int32_t kDeleteSelf = 103; // the handler deletes its own thread object
constexpr int32_t kNoteDone = 104;   // the handler notes the message's done event
constexpr uint32_t kLast = 0xFFFFFFFFu; // a priority behind every other
constexpr TessarayResult kSentinel = 999;

// Records every message it handles; ids below 100 return param1 as their result.
class Recorder : public TessarayMsgThread {
public:
    ~Recorder() override { stop(true); } // a subclass stops its thread before its members go

    std::vector<std::pair<int32_t, uint64_t>> handled()
    {
        std::lock_guard hold(m_logLock);
        return m_log;
    }

    std::vector<int32_t> handledIds()
    {
        std::vector<int32_t> ids;
        for (const auto& entry : handled())
            ids.push_back(entry.first);
        return ids;
    }

    // Posts a message of the last priority and waits until it was handled: everything queued
    // before it of a lower or equal priority has been handled then.
    void barrier()
    {
        TessarayMessage last(MsgNoop, uint64_t{0}, kLast);
        ASSERT_EQ(send(last), TSY_OK);
    }

    TessarayEvent entered; // set when a kBlock message is being handled
    TessarayEvent gate;    // opened to let it end
    TessarayResult initResult = TSY_OK;
    std::atomic<int> initCalls{0};
    std::atomic<int> exitCalls{0};
    TessarayResult selfSendResult = kSentinel;
    TessarayResult selfSendCode = kSentinel;
    std::vector<const TessarayEvent*> doneEvents; // of kNoteDone messages, on the thread only

protected:
    TessarayResult onInit() override
    {
        ++initCalls;
        return initResult;
    }

    void onExit() override { ++exitCalls; }

    TessarayResult handleMessage(TessarayMessage& msg) override
    {
        if (msg.id == MsgQuit || msg.id == MsgNoop)
            return TessarayMsgThread::handleMessage(msg);
        {
            std::lock_guard hold(m_logLock);
            m_log.emplace_back(msg.id, msg.param1);
        }
        switch (msg.id) {
        case kBlock:
            entered.set();
            gate.wait(kMustSucceedMs);
            return TSY_OK;
        case kSendSelf: {
            TessarayMessage echo(kEcho, uint64_t{77}, 0u);
            echo.result = &selfSendResult;
            selfSendCode = send(echo);
            return TSY_OK;
        }
        case kEcho: return static_cast<TessarayResult>(msg.param1);
        case kDeleteSelf: delete this; return TSY_OK;
        case kNoteDone: doneEvents.push_back(msg.done); return TSY_OK;
        default:
            if (msg.id < 100)
                return static_cast<TessarayResult>(msg.param1);
            return TessarayMsgThread::handleMessage(msg);
        }
    }

private:
    std::mutex m_logLock;
    std::vector<std::pair<int32_t, uint64_t>> m_log;
};

// Starts the recorder's thread and blocks it in a kBlock handler.
void startBlocked(Recorder& recorder)
{
    ASSERT_EQ(recorder.start(nullptr, "Recorder"), TSY_OK);
    TessarayMessage block(kBlock, uint64_t{0}, 0u);
    recorder.post(block);
    ASSERT_EQ(recorder.entered.wait(kMustSucceedMs), TSY_OK);
}

// Opens the recorder's gate from another thread once `count` messages are queued.
std::thread openGateWhenQueued(Recorder& recorder, int32_t count)
{
    return std::thread([&recorder, count] {
        EXPECT_TRUE(waitWhileProgressing([&] { return recorder.queuedCount() == count; },
                                         [&] { return recorder.queuedCount(); }));
        recorder.gate.set();
    });
}

// Sends message `id` (parameter `param`, priority 16) to `recorder` from a thread of its own,
// which then waits in send(); the message's result and send's code land in `result` and `code`.
std::thread sendFromThread(Recorder* recorder, int32_t id, uint64_t param, TessarayResult& result,
                           TessarayResult& code)
{
    return std::thread([recorder, id, param, &result, &code] {
        TessarayMessage msg(id, param, 16u);
        msg.result = &result;
        code = recorder->send(msg);
    });
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Queue order

TEST(TessarayMessage, QueueOrder)
{
    const struct {
        const char* name;
        uint32_t priorityA;
        int64_t timeA;
        int32_t idA;
        uint32_t priorityB;
        int64_t timeB;
        int32_t idB;
        bool aFirst;
    } rows[] = {
        {"lower priority first", 0, 50, 9, 5, 10, 1, true},
        {"priority is compared unsigned", 0x80000000u, 10, 1, 1, 50, 1, false},
        {"equal priority: earlier queued first", 5, 10, 9, 5, 11, 1, true},
        {"equal priority and time: lower id first", 5, 10, 1, 5, 10, 2, true},
        {"ids are compared signed", 5, 10, -1, 5, 10, 1, true},
        {"equal in every key: neither first", 5, 10, 3, 5, 10, 3, false},
    };
    for (const auto& row : rows) {
        TessarayMessage a(row.idA, uint64_t{0}, row.priorityA);
        TessarayMessage b(row.idB, uint64_t{0}, row.priorityB);
        a.enqueueTime = row.timeA;
        b.enqueueTime = row.timeB;
        EXPECT_EQ(a < b, row.aFirst) << row.name;
    }
}

TEST(TessarayMessage, ConstructorsFillOneArgument)
{
    const TessarayMessage wide(1, uint64_t{0x1122334455667788}, 3u);
    EXPECT_EQ(wide.param1, 0x1122334455667788u);
    EXPECT_EQ(wide.param2, 0);
    EXPECT_EQ(wide.priority, 3u);
    const TessarayMessage narrow(2, uint32_t{0xFFFFFFFF}, 4u);
    EXPECT_EQ(narrow.param1, 0xFFFFFFFFu) << "widened, not sign-extended";
    const TessarayMessage real(3, 1.5f, 5u);
    EXPECT_EQ(real.param1, 0u);
    EXPECT_EQ(real.param2Float(), 1.5f);
    EXPECT_EQ(real.result, nullptr);
    EXPECT_EQ(real.done, nullptr);
    TessarayMessage stamped(4, 0, 0u);
    stamped.stamp();
    EXPECT_GE(stamped.age(), 0);
}

TEST(TessarayMsgThread, HandlesInQueueOrder)
{
    const struct {
        const char* name;
        std::vector<std::pair<int32_t, uint32_t>> posted; // id, priority
        std::vector<int32_t> expected;
    } rows[] = {
        {"priorities 5, 0, 5: second, first, third", {{1, 5}, {2, 0}, {3, 5}}, {2, 1, 3}},
        {"equal priorities in posting order", {{1, 7}, {2, 7}, {3, 7}}, {1, 2, 3}},
        {"unsigned priorities", {{1, 0xFFFFFFF0u}, {2, 1}, {3, 0x80000000u}}, {2, 3, 1}},
        {"a lower value overtakes", {{1, 16}, {2, 16}, {3, 15}, {4, 0}}, {4, 3, 1, 2}},
    };
    for (const auto& row : rows) {
        Recorder recorder;
        for (const auto& [id, priority] : row.posted) { // queued before the thread runs
            TessarayMessage msg(id, uint64_t{0}, priority);
            EXPECT_EQ(recorder.post(msg), TSY_OK);
        }
        EXPECT_EQ(recorder.queuedCount(), static_cast<int32_t>(row.posted.size()));
        ASSERT_EQ(recorder.start(nullptr, nullptr), TSY_OK);
        recorder.barrier();
        EXPECT_EQ(recorder.handledIds(), row.expected) << row.name;
        EXPECT_EQ(recorder.stop(false), 0);
    }
}

TEST(TessarayMsgThread, UrgentAndNormalStop)
{
    const struct {
        bool urgent;
        size_t handledOfTen;
        int32_t queuedAfter;
    } rows[] = {
        // Urgent: the quit overtakes the ten; the one taken after it is dropped, nine stay queued.
        {true, 0, 9},
        // Normal (priority 16): the ten queued before it are handled first.
        {false, 10, 0},
    };
    for (const auto& row : rows) {
        Recorder recorder;
        startBlocked(recorder);
        for (int i = 0; i < 10; ++i) {
            TessarayMessage msg(1, uint64_t(i), 16u);
            recorder.post(msg);
        }
        std::thread opener = openGateWhenQueued(recorder, 11); // the ten and the quit
        EXPECT_EQ(recorder.stop(row.urgent), 0);
        opener.join();
        EXPECT_FALSE(recorder.hasThread());
        EXPECT_EQ(recorder.handled().size(), 1 + row.handledOfTen) << "urgent " << row.urgent;
        EXPECT_EQ(recorder.queuedCount(), row.queuedAfter) << "urgent " << row.urgent;
        EXPECT_EQ(recorder.exitCalls.load(), 1);
    }
}

TEST(TessarayMsgThread, StartStopAndStartAgain)
{
    Recorder recorder;
    EXPECT_EQ(recorder.stop(false), TSY_E_THREAD_NONE);
    EXPECT_EQ(recorder.queuedCount(), 1) << "the quit stays queued without a thread";
    ASSERT_EQ(recorder.start(nullptr, nullptr), TSY_OK);
    EXPECT_EQ(recorder.start(nullptr, nullptr), TSY_E_THREAD_RUNNING);
    recorder.barrier(); // the quit left from before no longer ends the new thread
    EXPECT_TRUE(recorder.hasThread());
    EXPECT_EQ(recorder.stop(false), 0);
    ASSERT_EQ(recorder.start(nullptr, nullptr), TSY_OK);
    TessarayMessage msg(5, uint64_t{55}, 3u);
    TessarayResult result = kSentinel;
    msg.result = &result;
    EXPECT_EQ(recorder.send(msg), TSY_OK);
    EXPECT_EQ(result, 55);
    EXPECT_EQ(recorder.stop(true), 0);
    EXPECT_EQ(recorder.initCalls.load(), 2);
    EXPECT_EQ(recorder.exitCalls.load(), 2);
}

TEST(TessarayMsgThread, FailedInitEndsTheThreadWithoutOnExit)
{
    Recorder recorder;
    recorder.initResult = TSY_E_FAIL;
    EXPECT_EQ(recorder.start(nullptr, nullptr), TSY_E_FAIL);
    EXPECT_TRUE(recorder.hasThread()) << "held until stop or wait reaps it";
    EXPECT_EQ(recorder.stop(false), TSY_E_FAIL) << "stop returns the failed start result";
    EXPECT_EQ(recorder.exitCalls.load(), 0);

    recorder.initResult = TSY_OK;
    ASSERT_EQ(recorder.start(nullptr, nullptr), TSY_OK);
    recorder.barrier();
    EXPECT_EQ(recorder.stop(false), 0);
    EXPECT_EQ(recorder.exitCalls.load(), 1);
}

// ---------------------------------------------------------------------------------------------
// Synchronous send

TEST(TessarayMsgThread, SendReturnsTheHandlersResult)
{
    Recorder recorder;
    ASSERT_EQ(recorder.start(nullptr, nullptr), TSY_OK);
    const struct {
        const char* name;
        int32_t id;
        uint64_t param1;
        TessarayResult expected;
    } rows[] = {
        {"the handler's result", 3, 1234, 1234},
        {"an unknown id is answered with 0", 0x7000, 5, 0},
        {"noop", MsgNoop, 5, 0},
    };
    for (const auto& row : rows) {
        TessarayMessage msg(row.id, row.param1, 8u);
        TessarayResult result = kSentinel;
        msg.result = &result;
        EXPECT_EQ(recorder.send(msg), TSY_OK) << row.name;
        EXPECT_EQ(result, row.expected) << row.name;
        EXPECT_EQ(msg.done, nullptr) << "the message does not keep the sender's done event";
    }

    // With the caller's own done event: it is consumed by the send.
    TessarayEvent done;
    done.set(); // cleared by send before queueing
    TessarayMessage msg(4, uint64_t{4}, 8u);
    msg.setDone(&done);
    EXPECT_EQ(recorder.send(msg), TSY_OK);
    EXPECT_EQ(msg.done, &done);
    EXPECT_EQ(done.wait(0), TSY_E_EVENT_TIMEOUT);
    EXPECT_EQ(recorder.stop(false), 0);
}

// Sends without a done event of their own wait on one event a sending thread keeps, instead of
// making and closing one for every send; another thread's sends use another event.
TEST(TessarayMsgThread, SendsOfOneThreadShareOneDoneEvent)
{
    Recorder recorder;
    ASSERT_EQ(recorder.start(nullptr, nullptr), TSY_OK);
    auto note = [&recorder] {
        TessarayMessage msg(kNoteDone, uint64_t{0}, 8u);
        EXPECT_EQ(recorder.send(msg), TSY_OK);
        EXPECT_EQ(msg.done, nullptr);
    };
    note();
    note();
    std::thread other(note);
    other.join();
    recorder.barrier();
    ASSERT_EQ(recorder.doneEvents.size(), 3u);
    EXPECT_NE(recorder.doneEvents[0], nullptr);
    EXPECT_EQ(recorder.doneEvents[1], recorder.doneEvents[0]);
    EXPECT_NE(recorder.doneEvents[2], recorder.doneEvents[0]);
}

TEST(TessarayMsgThread, SendFromTheHandlerToItsOwnThreadIsHandledInline)
{
    Recorder recorder;
    ASSERT_EQ(recorder.start(nullptr, nullptr), TSY_OK);
    TessarayMessage msg(kSendSelf, uint64_t{0}, 1u);
    EXPECT_EQ(recorder.send(msg), TSY_OK);
    EXPECT_EQ(recorder.selfSendCode, TSY_OK);
    EXPECT_EQ(recorder.selfSendResult, 77);
    EXPECT_EQ(recorder.stop(false), 0);
}

TEST(TessarayMsgThread, SendWithoutARunningThreadReturnsAtOnce)
{
    Recorder recorder;
    const auto sendOne = [&] {
        TessarayMessage msg(3, uint64_t{3}, 1u);
        TessarayResult result = kSentinel;
        msg.result = &result;
        EXPECT_EQ(recorder.send(msg), TSY_E_THREAD_NONE);
        EXPECT_EQ(result, TSY_E_THREAD_NONE);
    };
    sendOne(); // never started
    EXPECT_EQ(recorder.queuedCount(), 0);
    ASSERT_EQ(recorder.start(nullptr, nullptr), TSY_OK);
    EXPECT_EQ(recorder.stop(false), 0);
    sendOne(); // stopped
    EXPECT_EQ(recorder.queuedCount(), 0);
}

// A stop while senders wait never leaves them waiting.
TEST(TessarayMsgThread, StopWhileASenderWaits)
{
    const struct {
        bool urgent;
        TessarayResult expectedSent;   // the waiting sender's result
        TessarayResult expectedPosted; // the result of a posted message with a done event behind it
        std::vector<int32_t> handled;
    } rows[] = {
        // Urgent: the quit goes first; the sent message is taken after it (dropped) and the posted
        // one is still queued: both fail with TSY_E_THREAD_NONE and their done events are set.
        {true, TSY_E_THREAD_NONE, TSY_E_THREAD_NONE, {kBlock}},
        // Normal: both are handled before the quit.
        {false, 3, 4, {kBlock, 3, 4}},
    };
    for (const auto& row : rows) {
        Recorder recorder;
        startBlocked(recorder);

        TessarayResult sentResult = kSentinel;
        TessarayResult sendCode = kSentinel;
        std::thread sender = sendFromThread(&recorder, 3, 3, sentResult, sendCode);
        ASSERT_TRUE(spinUntil([&] { return recorder.queuedCount() == 1; }));

        TessarayEvent postedDone;
        TessarayResult postedResult = kSentinel;
        TessarayMessage posted(4, uint64_t{4}, 16u);
        posted.result = &postedResult;
        posted.setDone(&postedDone);
        recorder.post(posted);

        std::thread opener = openGateWhenQueued(recorder, 3);
        EXPECT_EQ(recorder.stop(row.urgent), 0);
        opener.join();
        sender.join(); // returns: the sender was woken

        EXPECT_EQ(sendCode, TSY_OK) << "urgent " << row.urgent;
        EXPECT_EQ(sentResult, row.expectedSent) << "urgent " << row.urgent;
        EXPECT_EQ(posted.waitDone(0, nullptr), TSY_OK) << "urgent " << row.urgent;
        EXPECT_EQ(postedResult, row.expectedPosted) << "urgent " << row.urgent;
        EXPECT_EQ(recorder.handledIds(), row.handled) << "urgent " << row.urgent;
        EXPECT_EQ(recorder.queuedCount(), 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Post-replacing

namespace {

enum class Pointer { None, Same, Other };

struct UniqueRow {
    const char* name;
    bool oldResult;       // the queued message has a result pointer
    bool oldDone;         // ... and a done event
    Pointer newResult;    // the replacement's result pointer: none, the same, another
    Pointer newDone;      // the replacement's done event
    uint32_t oldPriority; // the queued id 7; id 8 is queued behind it with priority 5
    uint32_t newPriority;
    TessarayResult expected;
    bool oldResultReplaced; // TSY_E_MSG_REPLACED was stored through the old result pointer
    bool oldDoneSet;        // the old done event was set by the replacement
    std::vector<int32_t> order;
};

} // namespace

TEST(TessarayMsgThread, PostUniqueReplacesTheQueuedMessage)
{
    const UniqueRow rows[] = {
        {"plain by plain keeps its place", false, false, Pointer::None, Pointer::None, 5, 5, TSY_OK, false, false,
         {7, 8}},
        {"result by no result still reports the replacement", true, false, Pointer::None, Pointer::None, 5, 5,
         TSY_E_MSG_REPLACED, true, false, {7, 8}},
        {"result by another result", true, false, Pointer::Other, Pointer::None, 5, 5, TSY_E_MSG_REPLACED,
         true, false, {7, 8}},
        {"result by the same result", true, false, Pointer::Same, Pointer::None, 5, 5, TSY_OK, false, false, {7, 8}},
        {"done by another done", false, true, Pointer::None, Pointer::Other, 5, 5, TSY_E_MSG_WAITER_RELEASED, false,
         true, {7, 8}},
        {"done by no done still wakes the waiter", false, true, Pointer::None, Pointer::None, 5, 5,
         TSY_E_MSG_WAITER_RELEASED, false, true, {7, 8}},
        {"done by the same done", false, true, Pointer::None, Pointer::Same, 5, 5, TSY_OK, false, false, {7, 8}},
        {"result and done by others", true, true, Pointer::Other, Pointer::Other, 5, 5, TSY_E_MSG_REPLACED, true,
         true, {7, 8}},
        {"raised priority value re-sorts it behind", false, false, Pointer::None, Pointer::None, 5, 9, TSY_OK,
         false, false, {8, 7}},
        {"lowered priority value re-sorts it ahead", false, false, Pointer::None, Pointer::None, 9, 1, TSY_OK,
         false, false, {7, 8}},
    };
    for (const auto& row : rows) {
        Recorder recorder; // not started: the messages stay queued while the test looks at them
        TessarayResult oldResult = kSentinel;
        TessarayResult otherResult = kSentinel;
        TessarayEvent oldDone;
        TessarayEvent otherDone;

        TessarayMessage queued(7, uint64_t{1}, row.oldPriority);
        if (row.oldResult)
            queued.result = &oldResult;
        if (row.oldDone)
            queued.setDone(&oldDone);
        recorder.post(queued);
        TessarayMessage behind(8, uint64_t{0}, 5u);
        recorder.post(behind);

        TessarayMessage replacement(7, uint64_t{2}, row.newPriority);
        replacement.result = row.newResult == Pointer::Same ? &oldResult
            : row.newResult == Pointer::Other              ? &otherResult
                                                           : nullptr;
        replacement.done = row.newDone == Pointer::Same ? &oldDone
            : row.newDone == Pointer::Other             ? &otherDone
                                                        : nullptr;
        EXPECT_EQ(recorder.postUnique(replacement), row.expected) << row.name;
        EXPECT_EQ(recorder.queuedCount(), 2) << row.name;
        EXPECT_EQ(oldResult, row.oldResultReplaced ? TSY_E_MSG_REPLACED : kSentinel) << row.name;
        EXPECT_EQ(oldDone.wait(0), row.oldDoneSet ? TSY_OK : TSY_E_EVENT_TIMEOUT) << row.name;

        ASSERT_EQ(recorder.start(nullptr, nullptr), TSY_OK);
        recorder.barrier();
        const auto handled = recorder.handled();
        EXPECT_EQ(recorder.handledIds(), row.order) << row.name;
        for (const auto& [id, param1] : handled) {
            if (id == 7) {
                EXPECT_EQ(param1, 2u) << row.name << ": the handler sees the new parameters";
            }
        }
        if (replacement.result) {
            EXPECT_EQ(*replacement.result, 2) << row.name << ": the replacement's result is the handler's";
        }
        if (replacement.done) {
            EXPECT_EQ(replacement.done->wait(0), TSY_OK) << row.name;
        }
        EXPECT_EQ(recorder.stop(false), 0);
    }
}

TEST(TessarayMsgThread, PostUniqueWithoutMatchQueuesANewMessage)
{
    Recorder recorder;
    TessarayMessage first(7, uint64_t{1}, 5u);
    recorder.post(first);
    TessarayMessage other(9, uint64_t{3}, 5u);
    EXPECT_EQ(recorder.postUnique(other), TSY_OK);
    EXPECT_EQ(recorder.queuedCount(), 2);
    TessarayMessage again(9, uint64_t{4}, 5u);
    EXPECT_EQ(recorder.postUnique(again), TSY_OK);
    EXPECT_EQ(recorder.queuedCount(), 2);
    ASSERT_EQ(recorder.start(nullptr, nullptr), TSY_OK);
    recorder.barrier();
    EXPECT_EQ(recorder.handled(), (std::vector<std::pair<int32_t, uint64_t>>{{7, 1}, {9, 4}}));
    EXPECT_EQ(recorder.stop(false), 0);
}

// The sender waiting in send() for a message that is replaced is woken.
TEST(TessarayMsgThread, ReplacingASentMessageWakesItsSender)
{
    const struct {
        const char* name;
        bool replacementHasResultAndDone;
    } rows[] = {
        {"replaced by a message with its own result and done event", true},
        {"replaced by a plain message", false},
    };
    for (const auto& row : rows) {
        Recorder recorder;
        startBlocked(recorder);
        TessarayResult sentResult = kSentinel;
        TessarayResult sendCode = kSentinel;
        std::thread sender = sendFromThread(&recorder, 7, 1, sentResult, sendCode);
        ASSERT_TRUE(spinUntil([&] { return recorder.queuedCount() == 1; }));

        TessarayResult newResult = kSentinel;
        TessarayEvent newDone;
        TessarayMessage replacement(7, uint64_t{2}, 16u);
        if (row.replacementHasResultAndDone) {
            replacement.result = &newResult;
            replacement.setDone(&newDone);
        }
        EXPECT_EQ(recorder.postUnique(replacement), TSY_E_MSG_REPLACED) << row.name;
        sender.join(); // woken before the thread handled anything
        EXPECT_EQ(sendCode, TSY_OK) << row.name;
        EXPECT_EQ(sentResult, TSY_E_MSG_REPLACED) << row.name;

        recorder.gate.set();
        recorder.barrier();
        EXPECT_EQ(recorder.handled(), (std::vector<std::pair<int32_t, uint64_t>>{{kBlock, 0}, {7, 2}})) << row.name;
        if (row.replacementHasResultAndDone) {
            TessarayResult out = kSentinel;
            EXPECT_EQ(replacement.waitDone(0, &out), TSY_OK);
            EXPECT_EQ(out, 2);
        }
        EXPECT_EQ(recorder.stop(false), 0);
    }
}

TEST(TessarayMsgThread, WaitDone)
{
    TessarayMessage bare(3, uint64_t{0}, 1u);
    EXPECT_EQ(bare.waitDone(0, nullptr), TSY_E_MSG_NO_DONE_EVENT);

    Recorder recorder; // not started yet
    const struct {
        uint64_t handlerResult;
        TessarayResult expectedOut; // 0 from the handler leaves the output as it was
    } rows[] = {{5, 5}, {0, kSentinel}};
    for (const auto& row : rows) {
        TessarayEvent done;
        TessarayResult result = kSentinel;
        TessarayMessage msg(3, row.handlerResult, 1u);
        msg.result = &result;
        msg.setDone(&done);
        recorder.post(msg);
        EXPECT_EQ(msg.waitDone(0, nullptr), TSY_E_EVENT_TIMEOUT);
        ASSERT_EQ(recorder.start(nullptr, nullptr), TSY_OK);
        TessarayResult out = kSentinel;
        EXPECT_EQ(msg.waitDone(kMustSucceedMs, &out), TSY_OK);
        EXPECT_EQ(out, row.expectedOut);
        EXPECT_EQ(recorder.stop(false), 0);
    }
}

// Destroying a running message thread without stop() stops it first; no message is left
// with a waiter, and nothing is freed under the thread (AddressSanitizer).
TEST(TessarayMsgThread, DestructorStopsTheThreadFirst)
{
    constexpr int kMessages = 50;
    std::vector<std::unique_ptr<TessarayEvent>> done;
    std::vector<TessarayResult> results(kMessages, kSentinel);
    auto thread = std::make_unique<TessarayMsgThread>();
    ASSERT_EQ(thread->start(nullptr, nullptr), TSY_OK);
    for (int i = 0; i < kMessages; ++i) {
        done.push_back(std::make_unique<TessarayEvent>());
        TessarayMessage msg(MsgNoop, uint64_t(i), 16u);
        msg.result = &results[i];
        msg.setDone(done.back().get());
        thread->post(msg);
    }
    thread.reset();
    for (int i = 0; i < kMessages; ++i) {
        EXPECT_EQ(done[i]->wait(0), TSY_OK) << i;
        EXPECT_TRUE(results[i] == TSY_OK || results[i] == TSY_E_THREAD_NONE) << i << ": " << results[i];
    }
}

// A sender still in send() while the owner destroys the thread is released with
// TSY_E_THREAD_NONE, and send() is done with the object before the destructor can free it: the
// thread picks the message up without the sender's wake-up here (ThreadSanitizer).
TEST(TessarayMsgThread, DestroyedWhileASenderWaits)
{
    auto recorder = std::make_unique<Recorder>();
    startBlocked(*recorder); // the queue is empty: the sender's message must wake the thread
    TessarayResult sentResult = kSentinel;
    TessarayResult sendCode = kSentinel;
    std::thread sender = sendFromThread(recorder.get(), 3, 3, sentResult, sendCode);
    ASSERT_TRUE(spinUntil([&] { return recorder->queuedCount() == 1; }));
    // The urgent quit goes in beside the sent message; the thread takes both after the handler,
    // without waiting for the queue event again, and ends.
    std::thread opener = openGateWhenQueued(*recorder, 2);
    recorder.reset();
    opener.join();
    sender.join();
    EXPECT_EQ(sendCode, TSY_OK);
    EXPECT_EQ(sentResult, TSY_E_THREAD_NONE);
}

// A handler may delete its own thread object: the loop ends without touching the freed object
// (AddressSanitizer), and a sender whose message was still queued is released.
TEST(TessarayMsgThread, HandlerDeletesItsOwnThread)
{
    auto* recorder = new Recorder;
    startBlocked(*recorder);
    const std::string task = "/proc/self/task/" + std::to_string(recorder->threadId());
    TessarayMessage deleteSelf(kDeleteSelf, uint64_t{0}, 16u);
    recorder->post(deleteSelf);
    TessarayResult sentResult = kSentinel;
    TessarayResult sendCode = kSentinel;
    std::thread sender = sendFromThread(recorder, 3, 3, sentResult, sendCode);
    ASSERT_TRUE(spinUntil([&] { return recorder->queuedCount() == 2; }));
    recorder->gate.set(); // the last touch: the handler behind the gate deletes the recorder
    sender.join();
    EXPECT_EQ(sendCode, TSY_OK);
    EXPECT_EQ(sentResult, TSY_E_THREAD_NONE);
    EXPECT_TRUE(spinUntil([&] { return !std::filesystem::exists(task); })) << "the thread did not end";
}

// Many producers, posting and sending at once (ThreadSanitizer).
TEST(TessarayMsgThread, ConcurrentProducers)
{
    constexpr int kProducers = 4;
    constexpr int kEach = 500;
    Recorder recorder;
    ASSERT_EQ(recorder.start(nullptr, "Producers"), TSY_OK);
    std::vector<std::thread> producers;
    std::atomic<int> sendFailures{0};
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kEach; ++i) {
                TessarayMessage msg(1 + p, uint64_t(i), uint32_t(i % 3));
                if (i % 10 == 0) {
                    TessarayResult result = kSentinel;
                    msg.result = &result;
                    if (recorder.send(msg) != TSY_OK || result != i)
                        ++sendFailures;
                } else {
                    recorder.post(msg);
                }
            }
        });
    }
    for (auto& producer : producers)
        producer.join();
    recorder.barrier();
    EXPECT_EQ(sendFailures.load(), 0);
    EXPECT_EQ(recorder.handled().size(), size_t(kProducers * kEach));
    EXPECT_EQ(recorder.stop(false), 0);
}
