// The program's side of the helper: workers that start assetprobe, and the pool that replaces a
// helper that broke.

#include "library/FileScannerPool.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <vector>
#include <set>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

class FileScannerPoolTest : public ::testing::Test {
protected:
    void SetUp() override { FileScannerWorker::setHelperProgram(TSY_ASSETPROBE); }
    void TearDown() override { FileScannerPool::shutdown(); }

    TempFolder folder;
};

// The pipes the process holds open from descriptor 3 on, as "pipe:[inode]".
std::set<std::string> pipesOf(pid_t pid)
{
    std::set<std::string> pipes;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(fds)) {
        if (std::stoi(entry.path().filename().string()) < 3)
            continue;
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (target.starts_with("pipe:"))
            pipes.insert(target);
    }
    return pipes;
}

// This process's children: the helpers it started and has not reaped.
std::vector<pid_t> childrenOfThisProcess()
{
    std::vector<pid_t> children;
    for (const auto& process : std::filesystem::directory_iterator("/proc")) {
        const std::string name = process.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0])))
            continue;
        std::ifstream stat(process.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // pid (comm) state ppid ...: the command name may hold blanks, so read after its ")".
        const size_t close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(text.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == ::getpid())
            children.push_back(pid_t(std::stoi(name)));
    }
    return children;
}

} // namespace

TEST_F(FileScannerPoolTest, WorkerAnswersAndStaysUsable)
{
    FileScannerWorker worker;
    ASSERT_TRUE(worker.valid());
    FileScanResult result;
    result.codec = 7;
    QImage image(4, 4, QImage::Format_RGB32);
    EXPECT_FALSE(worker.scanFile(folder / "missing.mov", result, image, false));
    EXPECT_TRUE(worker.valid()) << "a complete answer leaves the worker usable, found or not";
    EXPECT_EQ(result.found, 0);
    EXPECT_EQ(result.codec, -1);
    EXPECT_TRUE(image.isNull());
}

TEST_F(FileScannerPoolTest, PathThatWouldSplitTheRequestIsNotSent)
{
    FileScannerWorker worker;
    ASSERT_TRUE(worker.valid());
    FileScanResult result;
    QImage image;
    for (const std::string& path : {folder / "two\nlines.mov", std::string("/tmp/a.mov\0b.mov", 17)}) {
        EXPECT_FALSE(worker.scanFile(path, result, image, true));
        EXPECT_TRUE(worker.valid());
    }
    // The helper saw nothing of them: the next answer is the next path's.
    const std::string movie = folder / "movie.mov";
    ASSERT_EQ(runQuietly("ffmpeg -v error -f lavfi -i testsrc2=s=1280x720:r=25 -frames:v 2 -c:v prores_ks "
                         "-pix_fmt yuv422p10le " +
                         movie),
              0);
    EXPECT_TRUE(worker.scanFile(movie, result, image, true));
    EXPECT_EQ(result.durationFrames, 2u);
    EXPECT_TRUE(worker.valid());
}

TEST_F(FileScannerPoolTest, HelperHoldsOnlyItsOwnPipesWhileAnotherRuns)
{
    // Pipes this process was given by whoever started it go to every child alike.
    const std::set<std::string> inherited = pipesOf(::getpid());
    FileScannerWorker first;
    FileScannerWorker second;
    ASSERT_TRUE(first.valid() && second.valid());
    FileScanResult result;
    QImage image;
    // After an answer the helper is past its start-up, where it closes the client's ends.
    for (FileScannerWorker* worker : {&first, &second}) {
        worker->scanFile(folder / "missing.mov", result, image, true);
        ASSERT_TRUE(worker->valid());
    }
    const std::set<std::string> firstPipes = pipesOf(first.processId());
    const std::set<std::string> secondPipes = pipesOf(second.processId());
    EXPECT_GE(firstPipes.size(), 2u);
    for (const std::string& pipe : firstPipes)
        EXPECT_TRUE(inherited.count(pipe) || !secondPipes.count(pipe)) << "both helpers hold " << pipe;
}

TEST_F(FileScannerPoolTest, MissingHelperMakesAnInvalidWorkerThatSendsNothing)
{
    FileScannerWorker::setHelperProgram(folder / "no-such-helper");
    FileScannerWorker worker;
    EXPECT_FALSE(worker.valid());
    FileScanResult result;
    QImage image;
    EXPECT_FALSE(worker.scanFile(folder / "missing.mov", result, image, false));
    EXPECT_FALSE(FileScannerPool::scanFile(folder / "missing.mov", result, image, false, nullptr));
}

TEST_F(FileScannerPoolTest, KilledHelperFailsItsItemAndTheNextGetsANewHelper)
{
    const std::string stalled = folder / "stalled.mov";
    ASSERT_EQ(::mkfifo(stalled.c_str(), 0600), 0);
    std::shared_ptr<FileScannerWorker> current;
    std::atomic<bool> done{false};
    bool found = true;
    std::thread scan([&] {
        FileScanResult result;
        QImage image;
        found = FileScannerPool::scanFile(stalled, result, image, false, &current);
        done = true;
    });
    // The queue was empty, so the scan's helper is this process's only child. It is in the middle
    // of the scan once its reader waits in the FIFO's open for a writer that never comes (should
    // the system not tell, the helper's watchdog ends the scan instead: the item fails all the same).
    pid_t killed = -1;
    while (!done) {
        const std::vector<pid_t> children = childrenOfThisProcess();
        if (children.size() == 1) {
            killed = children.front();
            std::ifstream wchan("/proc/" + std::to_string(killed) + "/wchan");
            std::string waitingIn;
            wchan >> waitingIn;
            if (waitingIn == "wait_for_partner")
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GT(killed, 0);
    FileScannerPool::cancel(&current);
    scan.join();
    EXPECT_FALSE(found);
    EXPECT_EQ(current, nullptr) << "the slot is given back after the scan";
    std::shared_ptr<FileScannerWorker> next = FileScannerPool::acquire();
    ASSERT_TRUE(next->valid());
    EXPECT_NE(next->processId(), killed);
    FileScanResult result;
    QImage image;
    next->scanFile(folder / "missing.mov", result, image, false);
    EXPECT_TRUE(next->valid());
    if (killed > 0) {
        errno = 0;
        EXPECT_NE(::kill(killed, 0), 0) << "the killed helper is gone";
        EXPECT_EQ(errno, ESRCH);
    }
}
