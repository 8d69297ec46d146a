#pragma once
// Where the stand-in library's keypads come from: the scripted keypad when the environment
// names a script (see KeypadScript.h), otherwise the keypads attached, through hidapi.
// TSY_PIE_WRITTEN may name a file to which the scripted keypad appends each output report it
// receives, as one line of hexadecimal bytes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One opened keypad interface. One thread reads while others write.
class KeypadPort {
public:
    virtual ~KeypadPort() = default;
    // One input report, report ID first, into `report` (kKeypadReportLength bytes, zero-padded):
    // true; false when none came within `timeoutMs`. Throws nothing; a failed keypad (unplugged)
    // sets `failed`.
    virtual bool read(uint8_t* report, int timeoutMs, bool& failed) = 0;
    // One output report, report ID first, kKeypadReportLength bytes.
    virtual bool write(const uint8_t* report) = 0;
    // Someone takes the reports now (the scripted keypad holds its script until then).
    virtual void listen() {}
};

struct AttachedKeypad {
    std::string identity; // the same for the same keypad while it stays plugged in
    uint32_t productId = 0;
    uint32_t usagePage = 0;
    uint32_t version = 0;
    std::function<std::unique_ptr<KeypadPort>()> open; // null when it cannot be opened
};

// The keypads of this vendor attached now; none when the script named cannot be read.
std::optional<std::vector<AttachedKeypad>> attachedKeypads(uint16_t vendorId);
