#pragma once
// The controller of XK-12 Jog & Shuttle keypads (vendor 0x05F3) through the keypad maker's
// library, loaded at run time: it opens the keypads, drives their indicator LEDs and key
// backlights, and hands each input report to the listeners and, as PIKeypadEvent, to the target
// object. The library calls back on its own thread; `lock` serialises that with everything else.
// A keypad that is unplugged is dropped; a thread of the controller ("TessarayPIScan") then looks
// for it again at a modest pace and, when it is back, opens it and sets its lamps as init does.

#include "base/TessarayCritSec.h"
#include "system/PIEHidLibrary.h"
#include "system/PIKeypadEvent.h"
#include "system/TessarayControllerBase.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <optional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TessarayPIController : public TessarayControllerBase {
public:
    using LibraryLoader = std::function<std::unique_ptr<PIEHidLibrary>()>;

    // The newest controller receives the library's callbacks.
    explicit TessarayPIController(LibraryLoader loader = loadPIEHidLibrary);
    virtual ~TessarayPIController();
    TessarayPIController(const TessarayPIController&) = delete;
    TessarayPIController& operator=(const TessarayPIController&) = delete;

    TessarayResult init() override;
    void shutdown() override;
    uint32_t getDeviceCount() override;
    uint32_t getDeviceHandle(uint32_t index) override;
    void addListener(ControllerListener listener, void* context, uint32_t filter) override;
    void removeListener(ControllerListener listener, void* context) override;
    void setWindow(QObject* window) override;

    // Writes the four command bytes, padded with zeros to the device's write length, to the
    // keypad `handle` (kEveryControllerDevice: the first).
    TessarayResult writeReport(const std::array<uint8_t, 4>& command, uint32_t handle = kEveryControllerDevice);
    TessarayResult setBacklightIntensityFull(uint32_t handle = kEveryControllerDevice);
    TessarayResult setIndicatorLed6On(uint32_t handle = kEveryControllerDevice);
    TessarayResult setIndicatorLed7Off(uint32_t handle = kEveryControllerDevice);
    // Both banks; stops at the first failure.
    TessarayResult setAllBacklightsOff(uint32_t handle = kEveryControllerDevice);
    // Key `key`'s backlight in bank 0 and then bank 1; stops at the first failure.
    TessarayResult setKeyBacklight(int key, uint8_t bank0State, uint8_t bank1State,
                                   uint32_t handle = kEveryControllerDevice);

private:
    struct Entries;
    struct Keypad {
        PIDeviceInfo info;
        uint32_t readLength;
        PIKeypadState state;
    };
    struct Listener {
        ControllerListener callback;
        void* context;
        uint32_t filter;
    };

    static uint32_t dataCallback(uint8_t* report, uint32_t handle, uint32_t error);
    void handleReport(const uint8_t* report, uint32_t handle, uint32_t error);
    // The keypads the library finds now; none (logged) when the enumeration fails.
    std::optional<std::vector<PIDeviceInfo>> enumerateKeypads(bool logFailure);
    bool openKeypad(const PIDeviceInfo& info);
    void setUpLamps(uint32_t handle);
    void searchForLostKeypads();
    // Opens the keypads found that are not open; how many it opened.
    uint32_t openReturnedKeypads(bool& failureLogged);
    void stopSearching();
    // Logs the library's error text; TSY_E_FAIL.
    static TessarayResult libraryError(uint32_t code);

    LibraryLoader m_loader;
    bool m_initialised = false;
    std::unique_ptr<PIEHidLibrary> m_library;
    std::unique_ptr<Entries> m_entries;
    std::vector<Keypad> m_devices;
    std::vector<Listener> m_listeners;
    TessarayCritSec m_lock;
    QObject* m_window = nullptr;
    std::atomic<bool> m_callbackThreadNamed{false};

    // The search for unplugged keypads; m_searchLock is taken after m_lock, never before.
    std::thread m_searchThread;
    std::mutex m_searchLock;
    std::condition_variable m_searchWake;
    uint32_t m_lostKeypads = 0;
    bool m_searchStop = false;
};
