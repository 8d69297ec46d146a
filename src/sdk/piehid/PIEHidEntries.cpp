// The entry points of the keypad maker's library, over the keypads of KeypadPorts.h. Every
// opened interface has a reading thread that keeps the latest reports for the read entries and
// hands each report to the data callback; when the keypad fails (unplugged) it reports 307 to
// the data and error callbacks and ends. An interface cleaned up from its own reading thread (by
// a callback) is set aside and waited for by the next call from another thread, or when the
// library is unloaded.

#include "sdk/piehid/KeypadPorts.h"
#include "sdk/piehid/KeypadScript.h"
#include "sdk/piehid/PIEHidCalls.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using Report = std::array<uint8_t, kKeypadReportLength>;

// Reports kept for the read entries; older ones are dropped.
constexpr size_t kKeptReports = 128;
constexpr int kReadWaitMs = 50;

class Interface {
public:
    Interface(uint32_t handle, std::unique_ptr<KeypadPort> port) : m_handle(handle), m_port(std::move(port)) {}
    ~Interface() { finish(); }

    void start() { m_reader = std::thread([this] { readReports(); }); }
    // Stops the reading thread and waits for it, unless called on it.
    void finish()
    {
        m_stop = true;
        if (!m_reader.joinable())
            return;
        if (m_reader.get_id() == std::this_thread::get_id())
            m_reader.detach();
        else
            m_reader.join();
    }
    bool onReader() const { return m_reader.get_id() == std::this_thread::get_id(); }

    void setDataCallback(PIDataCallback callback)
    {
        m_dataCallback = callback;
        if (callback)
            m_port->listen();
    }
    void setErrorCallback(PIErrorCallback callback) { m_errorCallback = callback; }

    // The oldest kept report (or the newest, taking none off), waiting up to `waitMs`.
    uint32_t read(uint8_t* data, int waitMs, bool newest)
    {
        std::unique_lock hold(m_lock);
        m_arrived.wait_for(hold, std::chrono::milliseconds(waitMs), [this] { return !m_kept.empty() || m_unplugged; });
        if (m_kept.empty())
            return m_unplugged ? piehid::kReadUnplugged : piehid::kInsufficientData;
        const Report& report = newest ? m_kept.back() : m_kept.front();
        std::copy(report.begin(), report.end(), data);
        if (!newest)
            m_kept.pop_front();
        return 0;
    }
    void clear()
    {
        const std::lock_guard hold(m_lock);
        m_kept.clear();
    }
    uint32_t write(const uint8_t* data)
    {
        {
            const std::lock_guard hold(m_lock);
            if (m_unplugged)
                return piehid::kWriteUnplugged;
        }
        return m_port->write(data) ? 0 : piehid::kWriteFailed;
    }

private:
    void readReports()
    {
        Report report{};
        while (!m_stop) {
            bool failed = false;
            if (m_port->read(report.data(), kReadWaitMs, failed)) {
                keep(report);
                if (const PIDataCallback callback = m_dataCallback.load()) {
                    Report given = report;
                    callback(given.data(), m_handle, 0);
                }
            } else if (failed) {
                {
                    const std::lock_guard hold(m_lock);
                    m_unplugged = true;
                }
                m_arrived.notify_all();
                report.fill(0);
                if (const PIDataCallback callback = m_dataCallback.load())
                    callback(report.data(), m_handle, piehid::kReadUnplugged);
                if (const PIErrorCallback callback = m_errorCallback.load())
                    callback(m_handle, piehid::kReadUnplugged);
                return;
            }
        }
    }
    void keep(const Report& report)
    {
        {
            const std::lock_guard hold(m_lock);
            if (m_kept.size() == kKeptReports)
                m_kept.pop_front();
            m_kept.push_back(report);
        }
        m_arrived.notify_all();
    }

    const uint32_t m_handle;
    const std::unique_ptr<KeypadPort> m_port;
    std::atomic<bool> m_stop{false};
    std::atomic<PIDataCallback> m_dataCallback{nullptr};
    std::atomic<PIErrorCallback> m_errorCallback{nullptr};
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::deque<Report> m_kept;
    bool m_unplugged = false;
    std::thread m_reader;
};

struct Library {
    std::mutex lock;
    std::map<std::string, uint32_t> handles; // by identity, for as long as the library is loaded
    uint32_t lastHandle = 0;
    std::map<uint32_t, AttachedKeypad> attached; // as the last enumeration found them
    std::map<uint32_t, std::shared_ptr<Interface>> open;
    std::vector<std::shared_ptr<Interface>> setAside;

    // Unloading stops every reading thread.
    ~Library()
    {
        for (auto& [handle, interface] : open)
            interface->finish();
        for (auto& interface : setAside)
            interface->finish();
    }

    std::shared_ptr<Interface> find(uint32_t handle)
    {
        const std::lock_guard hold(lock);
        const auto found = open.find(handle);
        return found == open.end() ? nullptr : found->second;
    }
    // Takes the interface out of the open ones; the caller finishes it outside the lock, or,
    // on its reading thread, it is set aside.
    std::shared_ptr<Interface> take(uint32_t handle)
    {
        const std::lock_guard hold(lock);
        const auto found = open.find(handle);
        if (found == open.end())
            return nullptr;
        std::shared_ptr<Interface> interface = std::move(found->second);
        open.erase(found);
        if (interface->onReader()) {
            setAside.push_back(interface);
            return nullptr;
        }
        return interface;
    }
    // Waits for the interfaces set aside, unless called on one of their threads.
    void finishSetAside()
    {
        std::vector<std::shared_ptr<Interface>> done;
        {
            const std::lock_guard hold(lock);
            const auto mine = std::partition(setAside.begin(), setAside.end(),
                                             [](const std::shared_ptr<Interface>& i) { return i->onReader(); });
            done.assign(mine, setAside.end());
            setAside.erase(mine, setAside.end());
        }
        for (const auto& interface : done)
            interface->finish();
    }
};

Library g_library;

void closeInterface(uint32_t handle)
{
    if (const std::shared_ptr<Interface> interface = g_library.take(handle))
        interface->finish();
}

uint32_t reportLength(uint32_t handle)
{
    const std::lock_guard hold(g_library.lock);
    return g_library.attached.count(handle) || g_library.open.count(handle) ? uint32_t(kKeypadReportLength) : 0;
}

} // namespace

#define PIE_ENTRY extern "C" __attribute__((visibility("default")))

PIE_ENTRY uint32_t EnumeratePIE(uint32_t vendorId, PIDeviceInfo* devices, uint32_t* count)
{
    g_library.finishSetAside();
    if (!devices || !count)
        return piehid::kOtherEnumerationError;
    const std::optional<std::vector<AttachedKeypad>> keypads = attachedKeypads(uint16_t(vendorId));
    if (!keypads)
        return piehid::kOtherEnumerationError;
    const std::lock_guard hold(g_library.lock);
    g_library.attached.clear();
    uint32_t filled = 0;
    for (const AttachedKeypad& keypad : *keypads) {
        uint32_t& handle = g_library.handles[keypad.identity];
        if (handle == 0)
            handle = ++g_library.lastHandle;
        g_library.attached[handle] = keypad;
        if (filled < *count)
            devices[filled++] = {keypad.productId, 0, keypad.usagePage, handle};
    }
    *count = filled;
    return 0;
}

PIE_ENTRY uint32_t GetXKeyVersion(uint32_t handle)
{
    const std::lock_guard hold(g_library.lock);
    const auto found = g_library.attached.find(handle);
    return found == g_library.attached.end() ? 0 : found->second.version;
}

PIE_ENTRY uint32_t SetupInterfaceEx(uint32_t handle, uint32_t /*flags*/)
{
    g_library.finishSetAside();
    const std::lock_guard hold(g_library.lock);
    if (g_library.open.count(handle))
        return 0;
    const auto found = g_library.attached.find(handle);
    if (found == g_library.attached.end() || !found->second.open)
        return piehid::kBadSetupHandle;
    std::unique_ptr<KeypadPort> port = found->second.open();
    if (!port)
        return piehid::kCannotOpenReadHandle;
    auto interface = std::make_shared<Interface>(handle, std::move(port));
    try {
        interface->start();
    } catch (const std::system_error&) {
        return piehid::kCannotCreateReadThread;
    }
    g_library.open[handle] = std::move(interface);
    return 0;
}

PIE_ENTRY uint32_t SetupInterface(uint32_t handle)
{
    return SetupInterfaceEx(handle, 0);
}

PIE_ENTRY void CloseInterface(uint32_t handle)
{
    closeInterface(handle);
}

PIE_ENTRY void CleanupInterface(uint32_t handle)
{
    closeInterface(handle);
}

PIE_ENTRY uint32_t ReadData(uint32_t handle, uint8_t* data)
{
    const std::shared_ptr<Interface> interface = g_library.find(handle);
    return interface && data ? interface->read(data, 0, false) : piehid::kBadReadHandle;
}

PIE_ENTRY uint32_t BlockingReadData(uint32_t handle, uint8_t* data, int32_t maxMillis)
{
    const std::shared_ptr<Interface> interface = g_library.find(handle);
    return interface && data ? interface->read(data, std::max(maxMillis, 0), false) : piehid::kBadReadHandle;
}

PIE_ENTRY uint32_t ReadLast(uint32_t handle, uint8_t* data)
{
    const std::shared_ptr<Interface> interface = g_library.find(handle);
    return interface && data ? interface->read(data, 0, true) : piehid::kBadReadHandle;
}

PIE_ENTRY uint32_t ClearBuffer(uint32_t handle)
{
    const std::shared_ptr<Interface> interface = g_library.find(handle);
    if (!interface)
        return piehid::kBadReadHandle;
    interface->clear();
    return 0;
}

PIE_ENTRY uint32_t WriteData(uint32_t handle, uint8_t* data)
{
    const std::shared_ptr<Interface> interface = g_library.find(handle);
    return interface && data ? interface->write(data) : piehid::kBadWriteHandle;
}

// Writes go out at once here, so a fast write is a write.
PIE_ENTRY uint32_t FastWrite(uint32_t handle, uint8_t* data)
{
    return WriteData(handle, data);
}

PIE_ENTRY uint32_t GetReadLength(uint32_t handle)
{
    return reportLength(handle);
}

PIE_ENTRY uint32_t GetWriteLength(uint32_t handle)
{
    return reportLength(handle);
}

PIE_ENTRY uint32_t SetDataCallbackEx(uint32_t handle, uint32_t enable, PIDataCallback callback, uint32_t /*flags*/)
{
    const std::shared_ptr<Interface> interface = g_library.find(handle);
    if (!interface)
        return piehid::kBadCallbackHandle;
    interface->setDataCallback(enable ? callback : nullptr);
    return 0;
}

PIE_ENTRY uint32_t SetDataCallback(uint32_t handle, PIDataCallback callback)
{
    return SetDataCallbackEx(handle, 1, callback, 0);
}

PIE_ENTRY uint32_t SetErrorCallback(uint32_t handle, PIErrorCallback callback)
{
    const std::shared_ptr<Interface> interface = g_library.find(handle);
    if (!interface)
        return piehid::kBadCallbackHandle;
    interface->setErrorCallback(callback);
    return 0;
}
