// Worker threads (TessarayThread) and the free thread starters.

#include "base/TessarayEvent.h"
#include "base/TessarayThread.h"
#include "../support/Waiting.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <pthread.h>
#include <string>
#include <thread>

namespace {

std::string currentThreadName()
{
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

// A body that reports what it sees, waits for the gate and returns its exit code.
class GatedThread : public TessarayThread {
public:
    // Runs on the new thread. The seen fields are plain, so they are written before entered is set
    // and may be read once a wait on entered or on the thread has succeeded.
    uint32_t run() override
    {
        seenName = currentThreadName();
        seenId = tsyCurrentThreadId();
        seenUserData = userData();
        entered.set();
        // Bounded, so a gate that is never opened delays the end of the body but does not block it
        // forever.
        gate.wait(kMustSucceedMs);
        // Stored only after the gate wait, so a true value proves that the body was not cut short.
        finished.store(true);
        return exitCode;
    }

    TessarayEvent entered;
    TessarayEvent gate;
    std::atomic<bool> finished{false};
    uint32_t exitCode = 42;
    std::string seenName;
    uint32_t seenId = 0;
    void* seenUserData = nullptr;
};

} // namespace

TEST(TessarayThread, NeverStartedObjectIsIdle)
{
    TessarayThread thread;
    // A value no thread here returns, which shows below that wait() left the output alone.
    uint32_t code = 99;
    EXPECT_FALSE(thread.hasThread());
    EXPECT_EQ(thread.threadId(), 0u);
    // With no thread there is nothing to wait for, so even the infinite wait returns true at once.
    EXPECT_TRUE(thread.wait(0, &code));
    EXPECT_TRUE(thread.wait(TSY_INFINITE, nullptr));
    EXPECT_EQ(code, 99u) << "no exit code without a thread";
    EXPECT_FALSE(thread.suspend());
    EXPECT_FALSE(thread.resume());
    thread.kill(); // nothing to do
}

TEST(TessarayThread, CreateWaitAndCreateAgain)
{
    GatedThread thread;
    int data = 0;
    ASSERT_EQ(thread.create(&data, "Worker"), TSY_OK);
    EXPECT_TRUE(thread.hasThread());
    EXPECT_EQ(thread.entered.wait(kMustSucceedMs), TSY_OK);
    EXPECT_FALSE(thread.wait(0, nullptr)) << "still running";
    EXPECT_EQ(thread.create(nullptr, "Second"), TSY_E_THREAD_RUNNING);
    EXPECT_EQ(thread.userData(), &data) << "the refused create changed nothing";

    thread.gate.set();
    uint32_t code = 0;
    EXPECT_TRUE(thread.wait(TSY_INFINITE, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_FALSE(thread.hasThread());
    // A successful wait gives up the thread and clears its user data, while the thread id stays
    // readable; seenUserData keeps what the body saw.
    EXPECT_EQ(thread.userData(), nullptr);
    EXPECT_EQ(thread.seenUserData, &data);
    EXPECT_NE(thread.threadId(), 0u);
    EXPECT_EQ(thread.threadId(), thread.seenId);
    EXPECT_NE(thread.threadId(), tsyCurrentThreadId());

    // The object can be given a new thread.
    thread.exitCode = 7;
    // Opened before create(), so the second body passes straight through and returns the new exit
    // code 7.
    thread.gate.set();
    ASSERT_EQ(thread.create(nullptr, "Again"), TSY_OK);
    EXPECT_TRUE(thread.wait(TSY_INFINITE, &code));
    EXPECT_EQ(code, 7u);
    EXPECT_EQ(thread.seenName, "Again");
}

TEST(TessarayThread, TimedWaitSeesTheEnd)
{
    GatedThread thread;
    ASSERT_EQ(thread.create(nullptr, nullptr), TSY_OK);
    EXPECT_EQ(thread.entered.wait(kMustSucceedMs), TSY_OK);
    // The gate is still closed, so this wait must time out. It leaves the thread in place, and the
    // later wait still collects exit code 42.
    EXPECT_FALSE(thread.wait(20, nullptr));
    thread.gate.set();
    uint32_t code = 0;
    EXPECT_TRUE(thread.wait(kMustSucceedMs, &code));
    EXPECT_EQ(code, 42u);
}

// Linux keeps a thread name in 16 bytes including the terminator: the 17 characters of
// TessarayMsgThread lose their last two, while ExactlyFifteen! fits whole.
TEST(TessarayThread, NamesAreCutTo15Characters)
{
    // Read on the creating thread, because a new Linux thread starts with its creator's name.
    const std::string inherited = currentThreadName();
    const struct {
        const char* given;
        std::string expected;
    } rows[] = {
        {"Worker", "Worker"},
        {"ExactlyFifteen!", "ExactlyFifteen!"},
        {"TessarayMsgThread", "TessarayMsgThre"},
        {"", ""},
        {nullptr, inherited}, // a null name leaves the thread unnamed (it keeps its creator's)
    };
    for (const auto& row : rows) {
        GatedThread thread;
        thread.gate.set();
        ASSERT_EQ(thread.create(nullptr, row.given), TSY_OK);
        EXPECT_TRUE(thread.wait(TSY_INFINITE, nullptr));
        EXPECT_EQ(thread.seenName, row.expected) << (row.given ? row.given : "(null)");
    }
}

TEST(TessarayThread, CallbackReceivesUserDataAndThread)
{
    struct Seen {
        void* userData = nullptr;
        TessarayThread* thread = nullptr;
    } seen;
    TessarayThread thread;
    // The lambda captures nothing, so it converts to a plain function pointer; its results can
    // only travel through userData.
    const auto callback = [](void* userData, TessarayThread* self) -> uint32_t {
        auto* record = static_cast<Seen*>(userData);
        record->userData = userData;
        record->thread = self;
        return 0xABCD;
    };
    ASSERT_EQ(thread.createWithCallback(callback, &seen, "Callback"), TSY_OK);
    uint32_t code = 0;
    EXPECT_TRUE(thread.wait(TSY_INFINITE, &code));
    EXPECT_EQ(code, 0xABCDu);
    EXPECT_EQ(seen.userData, &seen);
    EXPECT_EQ(seen.thread, &thread);

    // Without callback the default body returns 0.
    ASSERT_EQ(thread.create(nullptr, nullptr), TSY_OK);
    // The earlier callback must not carry over to this thread, or the code would be 0xABCD again.
    EXPECT_TRUE(thread.wait(TSY_INFINITE, &code));
    EXPECT_EQ(code, 0u);
}

TEST(TessarayThread, KillWaitsForTheThreadInsteadOfTerminatingIt)
{
    GatedThread thread;
    ASSERT_EQ(thread.create(nullptr, "Killed"), TSY_OK);
    EXPECT_EQ(thread.entered.wait(kMustSucceedMs), TSY_OK);
    EXPECT_FALSE(thread.suspend()) << "suspension is never forced";
    EXPECT_FALSE(thread.resume());
    // kill() blocks the test thread until the body ends, so another thread has to open the gate.
    // It does not matter which of the two comes first.
    std::thread opener([&] { thread.gate.set(); });
    thread.kill();
    opener.join();
    EXPECT_TRUE(thread.finished.load()) << "the body ran to its end";
    EXPECT_FALSE(thread.hasThread());
}

TEST(TessarayThread, DestructorWaitsForTheBody)
{
    // Kept outside the thread object, since the body still uses it while the destructor waits.
    // Members of a derived class would already be gone by the time the base destructor runs.
    struct State {
        TessarayEvent entered;
        TessarayEvent gate;
        std::atomic<bool> finished{false};
    } state;
    auto thread = std::make_unique<TessarayThread>();
    const auto body = [](void* userData, TessarayThread*) -> uint32_t {
        auto* s = static_cast<State*>(userData);
        s->entered.set();
        s->gate.wait(kMustSucceedMs);
        s->finished.store(true);
        return 0;
    };
    ASSERT_EQ(thread->createWithCallback(body, &state, "Destroyed"), TSY_OK);
    EXPECT_EQ(state.entered.wait(kMustSucceedMs), TSY_OK);
    TessarayEvent destroyed;
    std::thread destroyer([&] {
        // Blocks inside the destructor, so destroyed is set only once the body has returned.
        thread.reset();
        destroyed.set();
    });
    // With the gate closed the body cannot end, so a signal within this time would mean that the
    // destructor did not wait.
    EXPECT_EQ(destroyed.wait(kNothingHappensMs), TSY_E_EVENT_TIMEOUT) << "destroyed under a running body";
    state.gate.set();
    EXPECT_EQ(destroyed.wait(kMustSucceedMs), TSY_OK);
    destroyer.join();
    EXPECT_TRUE(state.finished.load());
}

TEST(TessarayThread, SetThreadNameNamesAnotherThreadById)
{
    GatedThread thread;
    ASSERT_EQ(thread.create(nullptr, "Before"), TSY_OK);
    EXPECT_EQ(thread.entered.wait(kMustSucceedMs), TSY_OK);
    SetThreadName("RenamedByIdToo_long", thread.threadId());
    // Just large enough for the path: 16 characters, up to 10 digits of id, 5 for /comm and the
    // terminator make 32.
    char name[32] = {};
    std::snprintf(name, sizeof name, "/proc/self/task/%u/comm", thread.threadId());
    FILE* comm = std::fopen(name, "r");
    ASSERT_NE(comm, nullptr);
    char text[32] = {};
    ASSERT_NE(std::fgets(text, sizeof text, comm), nullptr);
    std::fclose(comm);
    // The 19 characters given are cut to 15, and the kernel ends the comm text with a newline.
    EXPECT_STREQ(text, "RenamedByIdToo_\n");
    // Opened only after the name was read, because the task's entry in /proc disappears when the
    // thread ends.
    thread.gate.set();
    EXPECT_TRUE(thread.wait(TSY_INFINITE, nullptr));
}

namespace {

// Filled in by the started thread and read by the test only after join(), so it needs no lock.
struct NamedSeen {
    std::string name;
    uint32_t id = 0;
};

uint32_t namedProc(void* arg)
{
    auto* seen = static_cast<NamedSeen*>(arg);
    seen->name = currentThreadName();
    seen->id = tsyCurrentThreadId();
    return 5;
}

// Has no return value, so join() reports exit code 0 for it.
void garminProc(void* arg)
{
    static_cast<NamedSeen*>(arg)->name = currentThreadName();
}

} // namespace

TEST(TessarayThread, StartNamedThread)
{
    NamedSeen seen;
    uint32_t id = 0;
    TessarayThreadHandle handle = startNamedThread("NamedThreadIsLong", &namedProc, &seen, &id);
    ASSERT_TRUE(handle.valid());
    uint32_t code = 0;
    EXPECT_TRUE(handle.join(&code));
    // A successful join uses up the handle, so a second join returns false.
    EXPECT_FALSE(handle.valid());
    EXPECT_FALSE(handle.join(nullptr));
    EXPECT_EQ(code, 5u);
    EXPECT_EQ(seen.name, "NamedThreadIsLo");
    EXPECT_NE(id, 0u);
    // The id handed to the creator is the same one the thread reads for itself.
    EXPECT_EQ(seen.id, id);
}

TEST(TessarayThread, StartGarminThread)
{
    NamedSeen seen;
    TessarayThreadHandle handle = startGarminThread("Garmin", &garminProc, &seen);
    ASSERT_TRUE(handle.valid());
    // Starts away from 0, so the check below shows that join() really wrote the code.
    uint32_t code = 99;
    EXPECT_TRUE(handle.join(&code));
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(seen.name, "Garmin");

    // A null procedure still starts a thread and gives a valid handle; the failure shows only in
    // the exit code.
    TessarayThreadHandle empty = startGarminThread("Garmin", nullptr, nullptr);
    ASSERT_TRUE(empty.valid());
    EXPECT_TRUE(empty.join(&code));
    EXPECT_EQ(code, 0xFFFFFFFFu) << "a missing procedure ends the thread with 0xFFFFFFFF";
}
