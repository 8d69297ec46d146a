/*
 * Loads the keypad library, opens the supported keypads and passes their reports to one target
 * object and a list of listeners. Reports arrive on a thread of the library through a static
 * callback, which finds the controller by a global pointer and the keypad by its handle. An unplug
 * report raises a count of lost keypads and wakes the search thread, which opens keypads that have
 * returned. One lock guards keypads, listeners and target, a second the search state; the second
 * may be taken inside the first, not the reverse. Commands are refused before a successful init
 * and after shutdown.
 */
#include "system/TessarayPIController.h"

#include "base/TessarayDbg.h"
#include "base/TessarayThread.h"
#include "system/PIErrorText.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <mutex>

namespace {

constexpr uint32_t kPIVendorId = 0x05F3;
constexpr uint32_t kPIConsumerUsagePage = 0x0C;
constexpr uint32_t kPIUnplugged = 307;
// More keypads than anyone attaches to one machine.
constexpr uint32_t kPIEnumerationCapacity = 128;
// How often an unplugged keypad is looked for.
constexpr std::chrono::milliseconds kPISearchPause{500};

// The library's callback is a plain function without an object, so it reaches the controller
// through this pointer.
std::atomic<TessarayPIController*> g_piInstance{nullptr};

// Doubles as the list of supported products: a null result means the keypad is not opened.
const char* piDeviceName(uint32_t productId)
{
    switch (productId) {
    case 1062:
        return "TessarayPIController: Found Device: XK-12 Jog & Shuttle, PID=1062 or PID #1";
    case 1063:
        return "TessarayPIController: Found Device: XK-12 Jog & Shuttle, PID=1063";
    case 1064:
        return "TessarayPIController: Found Device: XK-12 Jog & Shuttle, PID=1064 or PID #2";
    default:
        return nullptr;
    }
}

} // namespace

// The library's functions as typed pointers. They point into the loaded library, so they must not
// be used once m_library is released.
struct TessarayPIController::Entries {
    PIEnumerate enumerate = nullptr;
    PISetupInterfaceEx setupInterfaceEx = nullptr;
    PICloseInterface closeInterface = nullptr;
    PICleanupInterface cleanupInterface = nullptr;
    PISetDataCallbackEx setDataCallbackEx = nullptr;
    PIWriteData writeData = nullptr;
    PIGetLength getReadLength = nullptr;
    PIGetLength getWriteLength = nullptr;

    // False when any of the library's entry points is missing, those this controller does not
    // call included: a library without them is not the one it was written for.
    bool resolve(PIEHidLibrary& library)
    {
        // All names are checked before the first assignment, so a failed resolve leaves every
        // pointer null and a successful one leaves none null.
        for (const char* name : piehid::kEntryNames) {
            if (!library.resolve(name)) {
                TSY_LOG("TessarayPIController: the keypad library lacks %s", name);
                return false;
            }
        }
        // The casts are unchecked: each type must match the library's real signature, or the call
        // itself goes wrong.
        enumerate = reinterpret_cast<PIEnumerate>(library.resolve("EnumeratePIE"));
        setupInterfaceEx = reinterpret_cast<PISetupInterfaceEx>(library.resolve("SetupInterfaceEx"));
        closeInterface = reinterpret_cast<PICloseInterface>(library.resolve("CloseInterface"));
        cleanupInterface = reinterpret_cast<PICleanupInterface>(library.resolve("CleanupInterface"));
        setDataCallbackEx = reinterpret_cast<PISetDataCallbackEx>(library.resolve("SetDataCallbackEx"));
        writeData = reinterpret_cast<PIWriteData>(library.resolve("WriteData"));
        getReadLength = reinterpret_cast<PIGetLength>(library.resolve("GetReadLength"));
        getWriteLength = reinterpret_cast<PIGetLength>(library.resolve("GetWriteLength"));
        return true;
    }
};

TessarayPIController::TessarayPIController(LibraryLoader loader) : m_loader(std::move(loader))
{
    g_piInstance = this;
}

TessarayPIController::~TessarayPIController()
{
    shutdown();
    // A copy, because a failed exchange overwrites its first argument. The exchange fails when a
    // newer controller has registered since, and that one then stays registered.
    TessarayPIController* self = this;
    g_piInstance.compare_exchange_strong(self, nullptr);
}

TessarayResult TessarayPIController::libraryError(uint32_t code)
{
    TSY_LOG("TessarayPIController: Error %d: %s", int(code), piErrorText(code));
    return TSY_E_FAIL;
}

TessarayResult TessarayPIController::init()
{
    // A repeated init starts afresh. The shutdown also clears the listeners, so they have to be
    // added again.
    if (m_initialised)
        shutdown();
    m_library = m_loader();
    if (!m_library)
        return TSY_E_FAIL;
    m_entries = std::make_unique<Entries>();
    if (!m_entries->resolve(*m_library)) {
        shutdown();
        return TSY_E_FAIL;
    }
    std::optional<std::vector<PIDeviceInfo>> enumerated = enumerateKeypads(true);
    if (!enumerated) {
        shutdown();
        return TSY_E_FAIL;
    }
    const std::vector<PIDeviceInfo>& found = *enumerated;
    if (found.empty()) {
        TSY_LOG("TessarayPIController: No PI devices found.");
        // Having no keypad still counts as initialised, but no search thread starts: one attached
        // later is found only by another init.
        m_initialised = true;
        return TSY_OK;
    }
    for (const PIDeviceInfo& info : found) {
        if (info.usagePage == kPIConsumerUsagePage && piDeviceName(info.productId))
            openKeypad(info);
    }
    TSY_LOG("Found and initialized %d PI Controllers", int(getDeviceCount()));
    // Must be set before the lamps, since writeReport refuses everything until then.
    m_initialised = true;
    setUpLamps(kEveryControllerDevice);
    // A keypad unplugged since it was opened is not missed: it is already in m_lostKeypads, which
    // the thread reads before it first waits.
    m_searchThread = std::thread([this] { searchForLostKeypads(); });
    return TSY_OK;
}

// Tells a failed scan (nullopt) from one that found nothing (an empty vector).
std::optional<std::vector<PIDeviceInfo>> TessarayPIController::enumerateKeypads(bool logFailure)
{
    std::vector<PIDeviceInfo> found(kPIEnumerationCapacity);
    // In: the room in the array; out: the number found. With 3 keypads the vector shrinks from 128
    // entries to 3; a larger count than 128 is cut to what the array holds.
    uint32_t count = kPIEnumerationCapacity;
    if (const uint32_t error = m_entries->enumerate(kPIVendorId, found.data(), &count); error != 0) {
        if (logFailure) {
            libraryError(error);
            TSY_LOG("TessarayPIController: Error scanning for devices.");
        }
        return std::nullopt;
    }
    found.resize(std::min(count, kPIEnumerationCapacity));
    return found;
}

// The results are ignored: a keypad whose lamps cannot be set stays open and still reports.
void TessarayPIController::setUpLamps(uint32_t handle)
{
    setBacklightIntensityFull(handle);
    setIndicatorLed6On(handle);
    setIndicatorLed7Off(handle);
    setAllBacklightsOff(handle);
}

// Sleeps while no keypad is lost, otherwise scans after each pause. The loop tests its conditions
// again after every wake-up, so a spurious one does no harm.
void TessarayPIController::searchForLostKeypads()
{
    SetThreadName("TessarayPIScan", 0);
    bool failureLogged = false;
    std::unique_lock hold(m_searchLock);
    while (!m_searchStop) {
        if (m_lostKeypads == 0) {
            failureLogged = false;
            m_searchWake.wait(hold);
            continue;
        }
        // The pause comes first: a keypad just pulled out needs a moment to be gone.
        m_searchWake.wait_for(hold, kPISearchPause);
        if (m_searchStop)
            break;
        // The scan takes m_lock, and handleReport takes m_searchLock while holding m_lock; keeping
        // m_searchLock here could deadlock the two threads.
        hold.unlock();
        const uint32_t back = openReturnedKeypads(failureLogged);
        hold.lock();
        // Any supported keypad that was not open counts as returned, so `back` may exceed the
        // loss: with 1 lost and 2 opened, 1 is subtracted and the unsigned count ends at 0 instead
        // of wrapping.
        m_lostKeypads -= std::min(back, m_lostKeypads);
    }
}

uint32_t TessarayPIController::openReturnedKeypads(bool& failureLogged)
{
    const std::optional<std::vector<PIDeviceInfo>> found = enumerateKeypads(!failureLogged);
    // A run of failed scans is logged once; a scan that succeeds makes the next failure logged
    // again.
    failureLogged = !found;
    if (!found)
        return 0;
    uint32_t opened = 0;
    for (const PIDeviceInfo& info : *found) {
        if (info.usagePage != kPIConsumerUsagePage || !piDeviceName(info.productId))
            continue;
        bool open = false;
        {
            // The lock covers only the look-up, as openKeypad takes it itself. The answer stays
            // true afterwards because no other thread opens keypads while the search runs.
            const std::lock_guard hold(m_lock);
            open = std::any_of(m_devices.begin(), m_devices.end(),
                               [&](const Keypad& k) { return k.info.handle == info.handle; });
        }
        if (open || !openKeypad(info))
            continue;
        TSY_LOG("TessarayPIController: keypad %u is back.", unsigned(info.handle));
        setUpLamps(info.handle);
        ++opened;
    }
    return opened;
}

// Must be called without m_lock: the join waits for a scan in progress, which may need that lock.
void TessarayPIController::stopSearching()
{
    {
        // Set under the lock, so the thread cannot test the flag, miss the change and then sleep
        // through the notification.
        const std::lock_guard hold(m_searchLock);
        m_searchStop = true;
    }
    m_searchWake.notify_all();
    if (m_searchThread.joinable())
        m_searchThread.join();
    // Reset for the next init, whose new thread would otherwise end at once.
    const std::lock_guard hold(m_searchLock);
    m_searchStop = false;
    m_lostKeypads = 0;
}

bool TessarayPIController::openKeypad(const PIDeviceInfo& info)
{
    if (const uint32_t error = m_entries->setupInterfaceEx(info.handle, 0); error != 0) {
        libraryError(error);
        TSY_LOG("TessarayPIController: Error setting up PI Device.");
        return false;
    }
    TSY_LOG("%s", piDeviceName(info.productId));
    const uint32_t readLength = m_entries->getReadLength(info.handle);
    // Known before its reports can come: the first may arrive while the callback is being set.
    {
        const std::lock_guard hold(m_lock);
        m_devices.push_back({info, readLength, {}});
    }
    if (const uint32_t error = m_entries->setDataCallbackEx(info.handle, 1, &dataCallback, 0); error != 0) {
        libraryError(error);
        TSY_LOG("TessarayPIController: Error setting data callback on device.");
        // Takes the entry back, so a report that still comes for this handle is ignored.
        const std::lock_guard hold(m_lock);
        std::erase_if(m_devices, [&](const Keypad& k) { return k.info.handle == info.handle; });
        return false;
    }
    return true;
}

// May be called repeatedly: a second call finds no keypads and so does not touch m_entries, which
// is null by then.
void TessarayPIController::shutdown()
{
    // First, because the search thread uses m_entries and could open another keypad after the list
    // was emptied.
    stopSearching();
    std::vector<Keypad> devices;
    {
        const std::lock_guard hold(m_lock);
        m_listeners.clear();
        devices.swap(m_devices);
    }
    // Outside the lock: closing a keypad waits for the library's reading thread, which may be
    // waiting for the lock in a callback; finding no keypad then, the callback does nothing.
    for (const Keypad& keypad : devices)
        m_entries->setDataCallbackEx(keypad.info.handle, 0, &dataCallback, 0);
    for (const Keypad& keypad : devices)
        m_entries->closeInterface(keypad.info.handle);
    // writeReport tests m_initialised under this same lock, so it cannot meet released entry
    // points.
    const std::lock_guard hold(m_lock);
    m_entries.reset();
    m_library.reset();
    m_initialised = false;
}

uint32_t TessarayPIController::getDeviceCount()
{
    const std::lock_guard hold(m_lock);
    return uint32_t(m_devices.size());
}

// An index past the end gives kEveryControllerDevice, which writeReport takes as the first keypad.
// Indexes shift down when an earlier keypad is unplugged.
uint32_t TessarayPIController::getDeviceHandle(uint32_t index)
{
    const std::lock_guard hold(m_lock);
    return index < m_devices.size() ? m_devices[index].info.handle : kEveryControllerDevice;
}

// Duplicates are kept, and each is called for every matching report.
void TessarayPIController::addListener(ControllerListener listener, void* context, uint32_t filter)
{
    const std::lock_guard hold(m_lock);
    m_listeners.push_back({listener, context, filter});
}

// Removes the first entry with this callback and context, whatever its filter. Listeners are
// called under the lock, so once this returns to another thread, no call through that entry is
// still running.
void TessarayPIController::removeListener(ControllerListener listener, void* context)
{
    const std::lock_guard hold(m_lock);
    const auto found = std::find_if(m_listeners.begin(), m_listeners.end(), [&](const Listener& l) {
        return l.callback == listener && l.context == context;
    });
    if (found != m_listeners.end())
        m_listeners.erase(found);
}

// Null stops the posting. The target must be replaced or cleared here before it is destroyed.
void TessarayPIController::setWindow(QObject* window)
{
    const std::lock_guard hold(m_lock);
    m_window = window;
}

TessarayResult TessarayPIController::writeReport(const std::array<uint8_t, 4>& command, uint32_t handle)
{
    // Held through the write, so the keypad cannot be dropped by an unplug report in between.
    const std::lock_guard hold(m_lock);
    if (!m_initialised)
        return TSY_E_FAIL;
    if (handle == kEveryControllerDevice) {
        if (m_devices.empty())
            return TSY_E_FAIL;
        handle = m_devices.front().info.handle;
    }
    const uint32_t length = m_entries->getWriteLength(handle);
    if (length == 0) {
        TSY_LOG("TessarayPIController: Error - Device does not support write.");
        return TSY_E_FAIL;
    }
    if (length < command.size()) {
        TSY_LOG("TessarayPIController: Error - data length too large for device!");
        return TSY_E_FAIL;
    }
    // For a write length of 36, the 4 command bytes are followed by 32 zeros.
    std::vector<uint8_t> buffer(length, 0);
    std::copy(command.begin(), command.end(), buffer.begin());
    if (const uint32_t error = m_entries->writeData(handle, buffer.data()); error != 0)
        return libraryError(error);
    return TSY_OK;
}

TessarayResult TessarayPIController::setBacklightIntensityFull(uint32_t handle)
{
    return writeReport({0x00, 0xBB, 255, 255}, handle);
}

TessarayResult TessarayPIController::setIndicatorLed6On(uint32_t handle)
{
    return writeReport({0x00, 0xB3, 6, 1}, handle);
}

TessarayResult TessarayPIController::setIndicatorLed7Off(uint32_t handle)
{
    return writeReport({0x00, 0xB3, 7, 0}, handle);
}

TessarayResult TessarayPIController::setAllBacklightsOff(uint32_t handle)
{
    const TessarayResult result = writeReport({0x00, 0xB6, 0, 0}, handle);
    return result < 0 ? result : writeReport({0x00, 0xB6, 1, 0}, handle);
}

// Keys count along rows of four, while the device index steps by 8 within a row: key 6 gives 6 / 4
// + (6 % 4) * 8 = 17, and 17 + 32 = 49 in bank 1. Indexes are distinct for keys 0 to 31; key 32
// would give 8, the index of key 1.
TessarayResult TessarayPIController::setKeyBacklight(int key, uint8_t bank0State, uint8_t bank1State, uint32_t handle)
{
    const uint8_t index = uint8_t(key / 4 + (key % 4) * 8);
    const TessarayResult result = writeReport({0x00, 0xB5, index, bank0State}, handle);
    return result < 0 ? result : writeReport({0x00, 0xB5, uint8_t(index + 32), bank1State}, handle);
}

uint32_t TessarayPIController::dataCallback(uint8_t* report, uint32_t handle, uint32_t error)
{
    if (TessarayPIController* controller = g_piInstance.load())
        controller->handleReport(report, handle, error);
    return 1;
}

// Runs on the library's thread and holds m_lock to the end, listeners included, so a slow listener
// holds up every method that needs the lock.
void TessarayPIController::handleReport(const uint8_t* report, uint32_t handle, uint32_t error)
{
    if (!m_callbackThreadNamed.exchange(true))
        SetThreadName("TessarayPICallback", 0);
    const std::lock_guard hold(m_lock);
    const auto keypad = std::find_if(m_devices.begin(), m_devices.end(),
                                     [handle](const Keypad& k) { return k.info.handle == handle; });
    if (keypad == m_devices.end())
        return; // closed, or not one of ours
    // Tested before the general error check, which would discard the report and leave the dead
    // keypad in the list.
    if (error == kPIUnplugged) {
        // Not closeInterface, which would wait for the very thread this runs on.
        m_entries->cleanupInterface(handle);
        m_devices.erase(keypad);
        TSY_LOG("TessarayPIController: keypad %u unplugged; looking for it again.", unsigned(handle));
        {
            const std::lock_guard searching(m_searchLock);
            ++m_lostKeypads;
        }
        m_searchWake.notify_all();
        return;
    }
    if (error != 0 || !report)
        return;
    // postEvent only queues the event and takes ownership of it, so the target handles it later on
    // its own thread, outside this lock.
    if (m_window) {
        for (const PIKeypadMessage& m : keypadMessages(report, keypad->readLength, keypad->state))
            QCoreApplication::postEvent(m_window, new PIKeypadEvent(m.message, m.wParam, handle));
    }
    for (const Listener& listener : m_listeners) {
        if (listener.filter == kEveryControllerDevice || listener.filter == handle)
            listener.callback(report, keypad->readLength, handle, listener.context);
    }
}
