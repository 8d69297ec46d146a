#pragma once
// A HID device that plays back a script of input reports and keeps the output reports written to
// it. Tests feed it report by report. The records of a replay file, which stands in for a device
// on a machine without one (HidReplayFile.h), are read by parseHidReplay.
//
// A read takes the next report of the script at once; with the script played out it waits for
// more until its time limit. Any thread may feed, read and write.

#include "system/HidDevice.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One read of the script: the report's bytes, or a failed read.
struct HidRead {
    std::vector<unsigned char> bytes;
    bool fails = false;
};

// A replay file: one record per read, a count byte followed by that many report bytes; the count
// 0xFF stands for a failed read and has no bytes. None when a record runs past the end.
std::optional<std::vector<HidRead>> parseHidReplay(std::span<const uint8_t> file);

// The whole records at the start of a replay file that is still being written, and the bytes
// each takes in it; a record cut short at the end is left for when the rest has come.
struct HidReplayRecord {
    HidRead read;
    size_t bytes = 0;
};
std::vector<HidReplayRecord> parseHidReplayPrefix(std::span<const uint8_t> file);

class ScriptedHidDevice final : public HidDevice {
public:
    // Strings left empty read as missing.
    explicit ScriptedHidDevice(std::vector<HidRead> script = {}, std::wstring manufacturer = L"",
                               std::wstring product = L"", std::wstring serialNumber = L"");

    // Adds reads at the end of the script.
    void feed(std::vector<HidRead> reads);
    // Later writes fail (or succeed again).
    void setWritesFail(bool fail);
    // The output reports written so far, in order.
    std::vector<std::vector<unsigned char>> writes() const;
    // The reads of the script not taken yet.
    size_t readsLeft() const;

    int read(unsigned char* buffer, size_t size, int timeoutMs) override;
    int write(const unsigned char* data, size_t size) override;
    std::optional<std::wstring> manufacturer() override;
    std::optional<std::wstring> product() override;
    std::optional<std::wstring> serialNumber() override;

private:
    static std::optional<std::wstring> given(const std::wstring& text);

    mutable std::mutex m_lock;
    std::condition_variable m_fed;
    std::deque<HidRead> m_script;
    std::vector<std::vector<unsigned char>> m_writes;
    bool m_writesFail = false;
    const std::wstring m_manufacturer;
    const std::wstring m_product;
    const std::wstring m_serialNumber;
};
