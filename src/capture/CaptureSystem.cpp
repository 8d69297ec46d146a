/*
 * Keeps one process-wide pointer to the capture system in use and serves a built-in substitute
 * while it is null. setCaptureSystem() stores the pointer with release and captureSystem() loads
 * it with acquire, so a thread that sees a new system also sees what was written to it before the
 * install.
 */
#include "capture/CaptureSystem.h"

#include "base/TSYThreadPoolImpl.h"
#include "base/TessarayDbg.h"
#include "capture/TakeRows.h"
#include "utils/FileSystemFlush.h"
#include "utils/PathHelpers.h"

#include <atomic>

namespace {

// Threads the stand-in's pool starts with; it grows when every one is busy.
constexpr uint32_t kStandInPoolThreads = 8;

class StandInCaptureSystem final : public TessarayCaptureSystem {
public:
    TSYThreadPool& threadPool() override { return m_pool; }

    TessarayResult flushDrive(const std::string& path) override { return flushFileSystemOf(path); }

    TessarayTakeDatabase* takeDatabase() override { return nullptr; }

private:
    TSYThreadPoolImpl m_pool{kStandInPoolThreads};
};

std::atomic<TessarayCaptureSystem*> g_installed{nullptr};

} // namespace

TessarayResult flushFileSystemOf(const std::string& path)
{
    const std::string folder = getDirectory(path);
    // An empty folder, as for a bare file name, becomes the working directory.
    const std::string target = folder.empty() ? std::string(".") : folder;
    switch (flushFileSystem(target)) {
    case FileSystemFlush::Done: return TSY_OK;
    case FileSystemFlush::CannotOpen: TSY_LOG("Unable to open drive for flushing: %s", target.c_str()); break;
    case FileSystemFlush::Failed: break;
    }
    return TSY_E_FAIL;
}

TessarayCaptureSystem& captureSystem()
{
    if (TessarayCaptureSystem* installed = g_installed.load(std::memory_order_acquire))
        return *installed;
    // Built on the first call that finds nothing installed, and kept from then on.
    static StandInCaptureSystem standIn;
    return standIn;
}

void setCaptureSystem(TessarayCaptureSystem* system)
{
    TessarayCaptureSystem* going = g_installed.load(std::memory_order_acquire);
    // Runs before the store, while the outgoing system is still the installed one.
    handOverKeptTakeRows(going ? going->takeDatabase() : nullptr);
    g_installed.store(system, std::memory_order_release);
}
