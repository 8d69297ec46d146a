#include "system/ScriptedHidDevice.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr uint8_t kFailedReadRecord = 0xFF;

} // namespace

std::vector<HidReplayRecord> parseHidReplayPrefix(std::span<const uint8_t> file)
{
    std::vector<HidReplayRecord> records;
    size_t at = 0;
    while (at < file.size()) {
        const uint8_t count = file[at];
        if (count == kFailedReadRecord) {
            records.push_back({{{}, true}, 1});
            ++at;
            continue;
        }
        if (count > file.size() - at - 1)
            break;
        const auto start = file.begin() + long(at + 1);
        records.push_back({{{start, start + count}, false}, size_t(count) + 1});
        at += size_t(count) + 1;
    }
    return records;
}

std::optional<std::vector<HidRead>> parseHidReplay(std::span<const uint8_t> file)
{
    std::vector<HidRead> reads;
    size_t used = 0;
    for (HidReplayRecord& record : parseHidReplayPrefix(file)) {
        used += record.bytes;
        reads.push_back(std::move(record.read));
    }
    if (used != file.size())
        return std::nullopt;
    return reads;
}

ScriptedHidDevice::ScriptedHidDevice(std::vector<HidRead> script, std::wstring manufacturer, std::wstring product,
                                     std::wstring serialNumber)
    : m_script(script.begin(), script.end()), m_manufacturer(std::move(manufacturer)), m_product(std::move(product)),
      m_serialNumber(std::move(serialNumber))
{
}

void ScriptedHidDevice::feed(std::vector<HidRead> reads)
{
    // Told under the lock: a reader that fails on these reads may let the device go as soon as it
    // can take them, and must not find the feeder still inside.
    std::lock_guard lock(m_lock);
    m_script.insert(m_script.end(), reads.begin(), reads.end());
    m_fed.notify_all();
}

void ScriptedHidDevice::setWritesFail(bool fail)
{
    std::lock_guard lock(m_lock);
    m_writesFail = fail;
}

std::vector<std::vector<unsigned char>> ScriptedHidDevice::writes() const
{
    std::lock_guard lock(m_lock);
    return m_writes;
}

size_t ScriptedHidDevice::readsLeft() const
{
    std::lock_guard lock(m_lock);
    return m_script.size();
}

int ScriptedHidDevice::read(unsigned char* buffer, size_t size, int timeoutMs)
{
    std::unique_lock lock(m_lock);
    if (!m_fed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !m_script.empty(); }))
        return 0;
    const HidRead next = std::move(m_script.front());
    m_script.pop_front();
    if (next.fails)
        return -1;
    const size_t count = std::min(size, next.bytes.size());
    if (count > 0)
        std::memcpy(buffer, next.bytes.data(), count);
    return int(count);
}

int ScriptedHidDevice::write(const unsigned char* data, size_t size)
{
    std::lock_guard lock(m_lock);
    if (m_writesFail)
        return -1;
    m_writes.emplace_back(data, data + size);
    return int(size);
}

std::optional<std::wstring> ScriptedHidDevice::given(const std::wstring& text)
{
    if (text.empty())
        return std::nullopt;
    return text;
}

std::optional<std::wstring> ScriptedHidDevice::manufacturer() { return given(m_manufacturer); }
std::optional<std::wstring> ScriptedHidDevice::product() { return given(m_product); }
std::optional<std::wstring> ScriptedHidDevice::serialNumber() { return given(m_serialNumber); }
