#include "library/FileScannerWorker.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

Q_LOGGING_CATEGORY(lcFileScanner, "FileScanner")

namespace {

constexpr int kEndWaitMs = 2000;
constexpr int kEndPollMs = 5;

std::mutex g_helperLock;
std::string g_helperProgram; // empty: beside the running program

// The error of the failed call; a pipe that ended has none.
std::string errorText() { return errno == 0 ? "the helper ended" : std::strerror(errno); }

// A helper gone away makes a request fail with EPIPE; by default the signal would end the program.
void ignoreBrokenPipes()
{
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

} // namespace

std::string FileScannerWorker::helperProgram()
{
    {
        const std::lock_guard<std::mutex> hold(g_helperLock);
        if (!g_helperProgram.empty())
            return g_helperProgram;
    }
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const QString name =
        QString::fromStdString(program.filename().string()).replace("tessaray", "assetprobe", Qt::CaseInsensitive);
    return (program.parent_path() / name.toStdString()).string();
}

void FileScannerWorker::setHelperProgram(const std::string& path)
{
    const std::lock_guard<std::mutex> hold(g_helperLock);
    g_helperProgram = path;
}

FileScannerWorker::FileScannerWorker()
{
    ignoreBrokenPipes();
    // Close-on-exec everywhere: a helper started later by any thread inherits none of these, so
    // closing a request pipe always reaches its own helper as the end of its input, and no other
    // helper keeps a result pipe open after its helper died.
    int request[2] = {-1, -1};
    int answer[2] = {-1, -1};
    if (::pipe2(request, O_CLOEXEC) != 0 || ::pipe2(answer, O_CLOEXEC) != 0) {
        qCCritical(lcFileScanner) << "_pipe:" << errorText().c_str();
        for (int fd : {request[0], request[1], answer[0], answer[1]})
            if (fd >= 0)
                ::close(fd);
        return;
    }
    const int ends[4] = {request[0], request[1], answer[0], answer[1]};
    std::string arguments[4];
    char* argv[5] = {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int i = 0; i < 4; ++i) {
        // A dup2 onto itself clears close-on-exec of exactly this descriptor in the child.
        posix_spawn_file_actions_adddup2(&actions, ends[i], ends[i]);
        arguments[i] = std::to_string(ends[i]);
        argv[i] = arguments[i].data();
    }
    const std::string program = helperProgram();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(request[0]);
    ::close(answer[1]);
    if (spawned != 0) {
        errno = spawned;
        qCCritical(lcFileScanner) << (program + ":").c_str() << errorText().c_str();
        ::close(request[1]);
        ::close(answer[0]);
        return;
    }
    m_pid = pid;
    m_requestBuffer.setFd(request[1]);
    m_resultBuffer.setFd(answer[0]);
    m_valid = true;
}

FileScannerWorker::~FileScannerWorker()
{
    // The end of its input ends the helper.
    m_requestBuffer.setFd(-1);
    const std::lock_guard<std::mutex> hold(m_processLock);
    if (m_pid > 0) {
        int status = 0;
        bool ended = false;
        for (int waited = 0; !ended && waited <= kEndWaitMs; waited += kEndPollMs) {
            ended = ::waitpid(m_pid, &status, WNOHANG) == m_pid;
            if (!ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(kEndPollMs));
        }
        if (!ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
        }
        m_pid = -1;
    }
    m_resultBuffer.setFd(-1);
}

pid_t FileScannerWorker::processId() const
{
    const std::lock_guard<std::mutex> hold(m_processLock);
    return m_pid;
}

void FileScannerWorker::kill()
{
    const std::lock_guard<std::mutex> hold(m_processLock);
    if (m_pid > 0)
        ::kill(m_pid, SIGKILL);
}

bool FileScannerWorker::scanFile(const std::string& path, FileScanResult& result, QImage& image, bool noThumbnail)
{
    image = QImage();
    result = FileScanResult();
    if (!m_valid)
        return false;
    // A line feed would split the request in two and put the helper's answers out of step with
    // the paths; a zero byte would name another file. Such a name is not asked for at all.
    if (path.find_first_of(std::string_view("\n\0", 2)) != std::string::npos) {
        qCCritical(lcFileScanner) << "Can't scan a path with a line feed or zero byte:" << path.c_str();
        return false;
    }
    m_valid = false;
    // The streams leave errno as their last call set it; a pipe that ended sets none.
    errno = 0;
    m_request << path << (noThumbnail ? '-' : '+') << '\n';
    if (!m_request.flush()) {
        qCCritical(lcFileScanner) << "Can't send command to worker:" << errorText().c_str();
        return false;
    }
    const auto read = [this](void* data, size_t size) {
        errno = 0;
        return m_result.read(static_cast<char*>(data), std::streamsize(size)).gcount() == std::streamsize(size);
    };
    switch (readScanAnswer(read, result, image)) {
    case ScanAnswer::Complete:
        m_valid = true;
        return result.found != 0;
    case ScanAnswer::ShortRecord:
        qCCritical(lcFileScanner) << "Can't receive scan result:" << errorText().c_str();
        break;
    case ScanAnswer::BadImage:
        qCCritical(lcFileScanner) << "Can't allocate image" << result.thumbnailWidth << "x" << result.thumbnailHeight;
        break;
    case ScanAnswer::ByteCountMismatch:
        qCCritical(lcFileScanner) << "Byte counts don't match" << result.thumbnailByteCount;
        break;
    case ScanAnswer::ShortThumbnail:
        qCCritical(lcFileScanner) << "Can't read thumbnail data:" << errorText().c_str();
        break;
    }
    return false;
}
