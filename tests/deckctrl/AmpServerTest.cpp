// The AMP TCP server on loopback with a free port and fake command handlers: sessions over real
// sockets, connections that come and go leaving nothing behind, a stop that ends every thread
// while controllers stay connected, the peers allowed, the connection cap and the set-up failures.
#include "deckctrl/TessarayAmpServerTcpListener.h"

#include "AmpPeer.h"
#include "FakeAmpCmdHandler.h"
#include "../support/LogCapture.h"
#include "../support/TempFolder.h"
#include "../support/Waiting.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <thread>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

size_t entriesIn(const char* folder)
{
    const std::filesystem::directory_iterator entries(folder);
    return static_cast<size_t>(std::distance(begin(entries), end(entries)));
}

// The threads of the process. The thread sanitizer's runtime starts a thread of its own at the
// first thread the process makes and keeps it: one made and ended first leaves it running before
// the count is taken.
size_t threadCount()
{
    static const bool runtimeStarted = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)runtimeStarted;
    return entriesIn("/proc/self/task");
}

size_t descriptorCount()
{
    return entriesIn("/proc/self/fd");
}

// A server on a free port with `deckCount` decks, its settings from a prefs.ini of the test's own.
class AmpServerTest : public ::testing::Test {
protected:
    // Each in a folder of its own: Qt takes a file of the same size and time for the one it read.
    void writePrefs(const std::string& lines)
    {
        rowScope.reset();
        rowFolder.emplace();
        rowScope.emplace(rowFolder->path());
        std::ofstream("prefs.ini") << "[prefs]\n" << lines << "\n";
    }

    std::unique_ptr<TessarayAmpServerTcpListener> makeServer(size_t deckCount = 2, uint16_t port = 0)
    {
        decks = fakeDecks(storage, deckCount);
        return std::make_unique<TessarayAmpServerTcpListener>(decks, log.factory(), port);
    }

    std::unique_ptr<TessarayAmpServerTcpListener> startServer(size_t deckCount = 2)
    {
        auto server = makeServer(deckCount);
        EXPECT_EQ(server->start(), TSY_OK);
        return server;
    }

    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    std::optional<TempFolder> rowFolder;
    std::optional<WorkingFolderScope> rowScope;
    FakeAmpCommandLog log;
    std::vector<char> storage;
    std::vector<TessarayAmpDevice*> decks;
};

TEST_F(AmpServerTest, ServesEachConnectionItsSession)
{
    const struct {
        const char* name;
        std::string text;
        std::string replies;
        bool closes;
        size_t commands; // PLAY to deck `deck`
        size_t deck;
    } rows[] = {
        {"CRAT binds", kBindFrame, "1001\n", false, 0, 0},
        {"PLAY reaches the handler", kBindFrame + kPlayFrame, "1001\n1001", false, 1, 0},
        {"CRAT Ch 2 chooses the second deck", "CRAT0007200Ch 2\n" + kPlayFrame, "1001\n1001", false, 1, 1},
        {"odd digit count", kBindFrame + "CMDS0003200\n", "1001\n2222\n", true, 0, 0},
        {"count beyond the data", kBindFrame + "CMDS00044414\n", "1001\n111201", false, 0, 0},
        {"STOP then CMDS in one chunk", kBindFrame + "STOP0000\n" + kPlayFrame, "1001\n1001\n2222\n", true, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t before = log.commands().size();
        auto server = startServer();
        AmpPeer peer(server->boundPort());
        ASSERT_TRUE(peer.connected());
        ASSERT_TRUE(peer.send(row.text));
        if (row.closes) {
            EXPECT_EQ(peer.readToClose(), row.replies);
        } else {
            EXPECT_EQ(peer.read(row.replies.size()), row.replies);
            // Still served: one more PLAY is answered.
            ASSERT_TRUE(peer.send(kPlayFrame));
            EXPECT_EQ(peer.read(4), "1001");
        }
        server->stop(false);
        const FakeAmpCommand play = {0x2001, 0, {}, decks[row.deck]};
        const auto commands = log.commands();
        ASSERT_GE(commands.size(), before + row.commands);
        EXPECT_EQ(std::vector<FakeAmpCommand>(commands.begin() + before, commands.begin() + before + row.commands),
                  std::vector<FakeAmpCommand>(row.commands, play));
    }
}

TEST_F(AmpServerTest, ConnectionsThatComeAndGoLeaveNoThreadOrDescriptorBehind)
{
    auto server = startServer();
    const size_t threads = threadCount();
    const size_t descriptors = descriptorCount();
    for (int cycle = 0; cycle < 100; ++cycle) {
        AmpPeer peer(server->boundPort());
        ASSERT_TRUE(peer.connected());
        // Every other controller leaves without a word.
        if (cycle % 2 == 0) {
            ASSERT_EQ(peer.bind(), "1001\n");
        }
    }
    EXPECT_TRUE(spinUntil([&] {
        return server->connectionCount() == 0 && threadCount() == threads && descriptorCount() == descriptors;
    })) << server->connectionCount() << " connections, " << threadCount() << " threads, " << descriptorCount()
        << " descriptors";
}

TEST_F(AmpServerTest, StopEndsEveryThreadWhileControllersStayConnected)
{
    const size_t threads = threadCount();
    auto server = startServer();
    AmpPeer bound(server->boundPort()), midFrame(server->boundPort()), silent(server->boundPort());
    ASSERT_EQ(bound.bind(), "1001\n");
    ASSERT_TRUE(midFrame.send("CRAT00011\nCMDS00"));
    ASSERT_EQ(midFrame.read(5), "1001\n");
    ASSERT_TRUE(spinUntil([&] { return server->connectionCount() == 3; }));
    server->stop(false);
    EXPECT_EQ(server->connectionCount(), 0u);
    for (const AmpPeer* peer : {&bound, &midFrame, &silent})
        EXPECT_EQ(peer->readToClose(), "");
    EXPECT_TRUE(spinUntil([&] { return threadCount() == threads; })) << threadCount() << " threads";
}

TEST_F(AmpServerTest, StopEndsAConnectionWhoseControllerReadsNoReplies)
{
    // Each PLAY is answered with 128 KiB of text; a hundred of them fill every buffer between.
    FakeAmpCommandLog bulky(std::vector<uint8_t>(1 << 16, 0xAB));
    TessarayAmpServerTcpListener server(fakeDecks(storage, 1), bulky.factory(), 0);
    ASSERT_EQ(server.start(), TSY_OK);
    AmpPeer peer(server.boundPort(), 4096);
    ASSERT_EQ(peer.bind(), "1001\n");
    std::string plays;
    for (int at = 0; at < 100; ++at)
        plays += kPlayFrame;
    ASSERT_TRUE(peer.send(plays));
    ASSERT_TRUE(spinUntil([&] { return !bulky.commands().empty(); }));
    server.stop(false);
    EXPECT_EQ(server.connectionCount(), 0u);
}

TEST_F(AmpServerTest, OnlyTheAllowedPeersAreServed)
{
    const struct {
        const char* setting;
        bool served;
    } rows[] = {
        {"", true},
        {"amp_allowed_peers=192.0.2.1", false},
        {"amp_allowed_peers=192.0.2.1, 127.0.0.1", true},
        {"amp_allowed_peers=\"192.0.2.1 127.0.0.1\"", true},
        {"amp_allowed_peers=localhost", false}, // nothing but mistakes allows nobody
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.setting);
        writePrefs(row.setting);
        LogCapture capture;
        auto server = startServer();
        {
            AmpPeer peer(server->boundPort());
            EXPECT_EQ(peer.bind(), row.served ? "1001\n" : "");
        }
        server->stop(false);
        const std::string text = capture.text();
        EXPECT_NE(text.find(" from 127.0.0.1:"), std::string::npos);
        EXPECT_EQ(text.find("is not allowed") != std::string::npos, !row.served);
    }
}

TEST_F(AmpServerTest, ConnectionsBeyondTheCapAreClosed)
{
    auto server = startServer();
    std::vector<std::unique_ptr<AmpPeer>> peers;
    for (size_t at = 0; at < TessarayAmpServerTcpListener::kMaxConnections; ++at) {
        peers.push_back(std::make_unique<AmpPeer>(server->boundPort()));
        ASSERT_EQ(peers.back()->bind(), "1001\n");
    }
    {
        AmpPeer beyond(server->boundPort());
        EXPECT_EQ(beyond.bind(), "");
    }
    // A place that comes free is taken again.
    peers.pop_back();
    ASSERT_TRUE(spinUntil([&] { return server->connectionCount() < TessarayAmpServerTcpListener::kMaxConnections; }));
    AmpPeer next(server->boundPort());
    EXPECT_EQ(next.bind(), "1001\n");
    // Every connection is still served.
    ASSERT_TRUE(peers.front()->send(kPlayFrame));
    EXPECT_EQ(peers.front()->read(4), "1001");
}

TEST_F(AmpServerTest, StartsOnlyWithAUsableAddressAndPort)
{
    auto first = startServer();
    {
        LogCapture capture;
        auto taken = makeServer(2, first->boundPort());
        EXPECT_EQ(taken->start(), TSY_E_FAIL);
        EXPECT_NE(capture.text().find("bind FAILED"), std::string::npos);
    }
    const struct {
        const char* setting;
        TessarayResult result;
    } rows[] = {
        {"amp_listen_address=127.0.0.1", TSY_OK},
        {"amp_listen_address=localhost", TSY_E_FAIL},
        {"amp_listen_address=192.0.2.1", TSY_E_FAIL}, // no such local address
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.setting);
        writePrefs(row.setting);
        auto server = makeServer();
        ASSERT_EQ(server->start(), row.result);
        if (row.result == TSY_OK) {
            AmpPeer peer(server->boundPort());
            EXPECT_EQ(peer.bind(), "1001\n");
        }
    }
    // The first server never noticed.
    AmpPeer peer(first->boundPort());
    EXPECT_EQ(peer.bind(), "1001\n");
}

TEST_F(AmpServerTest, ThePortIsASettingWithTheWellKnownPortAsItsDefault)
{
    const struct {
        const char* setting;
        uint16_t port;
    } rows[] = {
        {"", 3811},
        {"amp_listen_port=4100", 4100},
        {"amp_listen_port=0", 0},
        {"amp_listen_port=65536", 3811},
        {"amp_listen_port=-1", 3811},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.setting);
        writePrefs(row.setting);
        EXPECT_EQ(readAmpListenPort(), row.port);
    }
}

} // namespace
