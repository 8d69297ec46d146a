// The scripted keypad is one object for the life of the library: it remembers how far its script
// has played across unplugging and plugging in again. It is made anew when the script named in
// the environment changes.

#include "sdk/piehid/KeypadPorts.h"

#include "sdk/piehid/KeypadScript.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

// The scripted keypad's identity as the enumeration reports it.
constexpr uint32_t kScriptedProductId = 1062;
constexpr uint32_t kScriptedUsagePage = 0x0C;
constexpr uint32_t kScriptedVersion = 1;
constexpr uint16_t kScriptedVendorId = 0x05F3;
// A read holds the keypad this long at most, so that a write waits no longer.
constexpr int kReadSliceMs = 10;

// hidapi keeps one error text per device that every call replaces: calls on one keypad never
// overlap.
class HidapiKeypadPort final : public KeypadPort {
public:
    explicit HidapiKeypadPort(hid_device* device) : m_device(device) {}
    ~HidapiKeypadPort() override { hid_close(m_device); }

    bool read(uint8_t* report, int timeoutMs, bool& failed) override
    {
        std::fill_n(report, kKeypadReportLength, uint8_t(0));
        const std::lock_guard hold(m_lock);
        // The keypad numbers no reports: its report ID is 0, ahead of the bytes hidapi gives.
        const int got = hid_read_timeout(m_device, report + 1, kKeypadReportLength - 1,
                                         std::min(timeoutMs, kReadSliceMs));
        failed = got < 0;
        return got > 0;
    }
    bool write(const uint8_t* report) override
    {
        const std::lock_guard hold(m_lock);
        return hid_write(m_device, report, kKeypadReportLength) == int(kKeypadReportLength);
    }

private:
    std::mutex m_lock;
    hid_device* m_device;
};

class ScriptedKeypad {
public:
    ScriptedKeypad(std::string path, std::vector<KeypadScriptStep> steps)
        : m_path(std::move(path)), m_steps(std::move(steps))
    {
    }
    const std::string& path() const { return m_path; }

    // Whether it is plugged in, as one enumeration sees it.
    bool presentNow()
    {
        const std::lock_guard hold(m_lock);
        if (m_absentEnumerations > 0) {
            --m_absentEnumerations;
            return false;
        }
        return true;
    }
    unsigned plugging()
    {
        const std::lock_guard hold(m_lock);
        return m_plugging;
    }
    // The next step for the plugging `plugging`: a report (true) or nothing within the time
    // (false); an unplug, or a plugging that is over, fails.
    bool next(unsigned plugging, bool listening, uint8_t* report, int timeoutMs, bool& failed)
    {
        std::unique_lock hold(m_lock);
        failed = plugging != m_plugging;
        if (failed)
            return false;
        if (!listening || m_next == m_steps.size()) {
            m_changed.wait_for(hold, std::chrono::milliseconds(timeoutMs));
            return false;
        }
        const KeypadScriptStep& step = m_steps[m_next++];
        if (step.unplug) {
            ++m_plugging;
            m_absentEnumerations = 1;
            failed = true;
            return false;
        }
        std::fill_n(report, kKeypadReportLength, uint8_t(0));
        std::copy(step.report.begin(), step.report.end(), report);
        return true;
    }
    bool write(unsigned plugging, const uint8_t* report)
    {
        const std::lock_guard hold(m_lock);
        if (plugging != m_plugging)
            return false;
        if (const char* written = std::getenv("TSY_PIE_WRITTEN"); written && *written) {
            std::ofstream out(written, std::ios::app);
            for (size_t i = 0; i < kKeypadReportLength; ++i)
                out << (i ? " " : "") << std::hex << (report[i] >> 4) << (report[i] & 15);
            out << "\n";
            return bool(out);
        }
        return true;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    const std::string m_path;
    const std::vector<KeypadScriptStep> m_steps;
    size_t m_next = 0;
    unsigned m_plugging = 0; // counts the times it was plugged in again
    int m_absentEnumerations = 0;
};

class ScriptedKeypadPort final : public KeypadPort {
public:
    ScriptedKeypadPort(std::shared_ptr<ScriptedKeypad> keypad, unsigned plugging)
        : m_keypad(std::move(keypad)), m_plugging(plugging)
    {
    }
    bool read(uint8_t* report, int timeoutMs, bool& failed) override
    {
        return m_keypad->next(m_plugging, m_listening.load(), report, timeoutMs, failed);
    }
    bool write(const uint8_t* report) override { return m_keypad->write(m_plugging, report); }
    void listen() override { m_listening = true; }

private:
    const std::shared_ptr<ScriptedKeypad> m_keypad;
    const unsigned m_plugging;
    std::atomic<bool> m_listening{false};
};

std::mutex g_scriptLock;
std::shared_ptr<ScriptedKeypad> g_scripted;

// The scripted keypad of the script at `path`; null (logged) when it cannot be read.
std::shared_ptr<ScriptedKeypad> scriptedKeypad(const std::string& path)
{
    const std::lock_guard hold(g_scriptLock);
    if (g_scripted && g_scripted->path() == path)
        return g_scripted;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::optional<std::vector<KeypadScriptStep>> steps;
    if (in)
        steps = parseKeypadScript(text.str());
    if (!steps) {
        std::fprintf(stderr, "PIEHid: the keypad script %s cannot be read\n", path.c_str());
        return nullptr;
    }
    g_scripted = std::make_shared<ScriptedKeypad>(path, std::move(*steps));
    return g_scripted;
}

std::vector<AttachedKeypad> hidapiKeypads(uint16_t vendorId)
{
    // hidapi is never ended here: other parts of the program may be using it.
    std::vector<AttachedKeypad> keypads;
    hid_device_info* found = hid_enumerate(vendorId, 0);
    for (const hid_device_info* info = found; info; info = info->next) {
        const std::string path = info->path;
        keypads.push_back({path, info->product_id, info->usage_page, info->release_number,
                           [path]() -> std::unique_ptr<KeypadPort> {
                               hid_device* device = hid_open_path(path.c_str());
                               if (!device)
                                   return nullptr;
                               return std::make_unique<HidapiKeypadPort>(device);
                           }});
    }
    hid_free_enumeration(found);
    return keypads;
}

} // namespace

std::optional<std::vector<AttachedKeypad>> attachedKeypads(uint16_t vendorId)
{
    const char* script = std::getenv("TSY_PIE_SCRIPT");
    if (!script || !*script)
        return hidapiKeypads(vendorId);
    if (vendorId != kScriptedVendorId)
        return std::vector<AttachedKeypad>{};
    std::shared_ptr<ScriptedKeypad> keypad = scriptedKeypad(script);
    if (!keypad)
        return std::nullopt;
    std::vector<AttachedKeypad> keypads;
    if (keypad->presentNow()) {
        const unsigned plugging = keypad->plugging();
        keypads.push_back({"script " + std::to_string(plugging), kScriptedProductId, kScriptedUsagePage,
                           kScriptedVersion, [keypad, plugging]() -> std::unique_ptr<KeypadPort> {
                               return std::make_unique<ScriptedKeypadPort>(keypad, plugging);
                           }});
    }
    return keypads;
}
