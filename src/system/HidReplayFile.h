#pragma once
// A keypad's replay file followed as it grows: on a machine without the keypad, a peer appends the
// keypad's reports to the file (records as parseHidReplay reads them) and each read takes the
// next whole record, waiting for one that has not fully come yet. A failed-read record fails one
// read; with the file gone every read fails, as an unplugged keypad's do. A device opened after
// another by the same opener goes on from the first record that one did not hand out, as a
// keypad plugged in again does.
//
// Threads: one thread reads, any thread writes (lamp writes are taken and dropped).

#include "system/HidDevice.h"
#include "system/ScriptedHidDevice.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class HidReplayFile final : public HidDevice {
public:
    // Where in the file the next record starts, shared by the devices one opener makes.
    struct Cursor {
        uint64_t offset = 0;
    };

    HidReplayFile(std::string path, std::shared_ptr<Cursor> cursor);

    int read(unsigned char* buffer, size_t size, int timeoutMs) override;
    int write(const unsigned char* data, size_t size) override;
    std::optional<std::wstring> manufacturer() override;
    std::optional<std::wstring> product() override;
    std::optional<std::wstring> serialNumber() override;

private:
    // Queues the whole records appended since the last look; false when the file is gone.
    bool takeAppended();

    const std::string m_path;
    const std::shared_ptr<Cursor> m_cursor;
    // Records read from the file and not handed out yet; they start at m_cursor->offset.
    std::deque<HidReplayRecord> m_pending;
    uint64_t m_readUpTo = 0;
};

// Opens the replay file at `path` as the keypad, each device going on where the last one
// stopped; none while the file does not exist (the first time logged).
HidDeviceOpener followHidReplay(std::string path);
