#pragma once
// What a keypad's input report means to the object that receives its key events: the jog
// wheel, the shuttle ring and the keys that were pressed or released, posted as events whose
// type is the message number and which carry the value and the device handle.

#include <QEvent>

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int WM_PI_JOG = 0x8080;
constexpr int WM_PI_SHUTTLE = 0x8081;
constexpr int WM_PI_KEY_DOWN = 0x8082;
constexpr int WM_PI_KEY_UP = 0x8083;

class PIKeypadEvent : public QEvent {
public:
    PIKeypadEvent(int message, uint32_t wParam, uint32_t lParam)
        : QEvent(QEvent::Type(message)), m_wParam(wParam), m_lParam(lParam)
    {
    }
    // The jog byte, the shuttle byte or the key number.
    uint32_t wParam() const { return m_wParam; }
    // The device handle.
    uint32_t lParam() const { return m_lParam; }

private:
    uint32_t m_wParam;
    uint32_t m_lParam;
};

struct PIKeypadMessage {
    int message;
    uint32_t wParam;
    bool operator==(const PIKeypadMessage&) const = default;
};

// What one keypad's previous report left, for change detection.
struct PIKeypadState {
    uint32_t lastButtons = 0; // bytes 3 to 6
    uint8_t lastShuttle = 0;  // byte 8
};

// The messages `report` gives after the reports `state` remembers, which it then remembers too.
// Bytes 3 to 6 hold the keys of columns 0 to 3 (bits 0 to 2: rows 0 to 2), byte 7 the jog,
// byte 8 the shuttle; a key's number is row * 4 + column. A report too short to hold byte 8
// gives none.
std::vector<PIKeypadMessage> keypadMessages(const uint8_t* report, size_t length, PIKeypadState& state);
