/*
 * Turns the keypad's event bytes into signals and direct calls, and writes its lamps. run() queues
 * each byte to handleEvent(), which applies the shift and lock keys and passes the resulting code
 * to act(). There tables and a switch choose the command, and isRemoteTarget() and isLocalTarget()
 * decide whether a transport command goes to the deck, to playback or nowhere.
 * currentChannelChanged() and channelStateChanged() connect the signals to the current channel's
 * objects and refresh the cached state that act() reads. open() sets the lamps before it starts
 * the reader, and close() stops the reader before it puts them out.
 */
#include "qtui/TessarayJogShuttle.h"

#include "base/TessarayDbg.h"
#include "playback/TessarayClipState.h"
#include "playback/TessarayPlaybackMgr.h"
#include "playback/TessarayPlaylist.h"
#include "qtui/ChannelController.h"
#include "qtui/ClipManagerControllers.h"
#include "qtui/EditAssetController.h"
#include "qtui/EditPlaylistController.h"
#include "qtui/UIManager.h"
#include "qtui/ui/JogSpeedometer.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/playback/PlaybackManager.h"
#include "qtui/ui/record/ChannelCaptureSide.h"
#include "qtui/ui/record/CaptureManager.h"
#include "qtui/ui/remote/RemoteController.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/RemoteCtrlSettings.h"
#include "system/HidReplayFile.h"
#include "system/JogReport.h"
#include "utils/Prefs.h"

#include <QString>

#include <array>

namespace {

constexpr unsigned short kVendorId = 0x0461;
constexpr unsigned short kProductId = 0x0020;
// A read waits this long, so that a request to stop is seen within it.
constexpr int kReadTimeoutMs = 250;
// A lost keypad is looked for this often.
constexpr int kLookAgainMs = 1000;
// Reads failing this many times in a row, with no report or quiet wait between them, are a
// keypad that is gone: an unplugged one fails every read at once.
constexpr int kFailuresOfAGoneKeypad = 3;
constexpr unsigned long kLampTestMs = 500;

// A lamp's number sits in the high four bits, which leaves the low four for the state that
// setLed() adds: 0x90 with state 3 goes out as 0x93.
constexpr uint8_t kShiftLed = 0x10;
constexpr uint8_t kViewLed = 0x60;
constexpr uint8_t kLoopLed = 0x70;
constexpr uint8_t kRecordLed = 0x90;
constexpr uint8_t kIdleLed = 0xA0;
constexpr std::array<uint8_t, 10> kLedIds{0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0};
// The lamps of the channel keys, channels 0 to 3.
constexpr std::array<uint8_t, 4> kChannelLeds{0x20, 0x30, 0x40, 0x50};

constexpr int kShiftKey = 0x41;
// Lies above any one-byte event, so a shifted code cannot equal a plain one: shift followed by
// 0x52 gives 0xF052, the lock key.
constexpr int kShifted = 0xF000;
constexpr int kLockKey = kShifted | 0x52;


// The caller must have checked that `value` holds a string, as open() does. The wide characters
// come out as UTF-8.
std::string text(const std::optional<std::wstring>& value)
{
    return QString::fromStdWString(*value).toStdString();
}

// Without a keypad on the machine, a replay file of its reports may stand in for it.
HidDeviceOpener configuredOpener()
{
    const std::string replay = readPrefsString("jog_shuttle_replay");
    if (replay.empty())
        return openHidapiDevice;
    return followHidReplay(replay);
}

} // namespace

// An empty `openDevice` stays empty until open(), which then picks the opener from the
// preferences. The speedometer is a Qt child of this object and is deleted with it.
TessarayJogShuttle::TessarayJogShuttle(UIManager* uiManager, HidDeviceOpener openDevice)
    : m_uiManager(uiManager), m_openDevice(std::move(openDevice)),
      m_speedometer(new JogSpeedometer(this))
{
    // Queued, so these three view changes happen from the event loop, after the key event that
    // asked for them has been handled.
    connect(this, &TessarayJogShuttle::switchBack, uiManager, &UIManager::switchBack, Qt::QueuedConnection);
    connect(this, &TessarayJogShuttle::switchToClipManagerView, uiManager, &UIManager::switchToClipManagerView,
            Qt::QueuedConnection);
    connect(this, &TessarayJogShuttle::switchToPlaylistManagerView, uiManager,
            &UIManager::switchToPlaylistManagerView, Qt::QueuedConnection);
    // The wheel's speeds are queued too: onJogForward() and its two companions choose their target
    // when the speed is delivered, not when the wheel event was handled.
    connect(m_speedometer, &JogSpeedometer::forwardSpeedChanged, this, &TessarayJogShuttle::onJogForward,
            Qt::QueuedConnection);
    connect(m_speedometer, &JogSpeedometer::reverseSpeedChanged, this, &TessarayJogShuttle::onJogReverse,
            Qt::QueuedConnection);
    connect(m_speedometer, &JogSpeedometer::stopped, this, &TessarayJogShuttle::onJogStop, Qt::QueuedConnection);
    // Events run on this object's thread, the interface's: these two act before the next event.
    connect(
            this, &TessarayJogShuttle::setCurrentChannelByIndex, uiManager,
            [uiManager](int index) { uiManager->setCurrentChannelByIndex(size_t(index)); }, Qt::DirectConnection);
    connect(this, &TessarayJogShuttle::toggleChannelView, uiManager->channelView(), &ChannelController::toggleView,
            Qt::DirectConnection);
    connect(uiManager, &UIManager::currentChannelChanged, this, &TessarayJogShuttle::currentChannelChanged,
            Qt::DirectConnection);
    connect(uiManager->channelView(), &ChannelController::viewChanged, this, &TessarayJogShuttle::uiStateChanged,
            Qt::DirectConnection);
}

TessarayJogShuttle::~TessarayJogShuttle()
{
    // A QThread must not be destroyed while its thread still runs, so the reader is waited for
    // here.
    close();
}

// Blocks the calling thread for the half second of the lamp test. When no keypad is found, nothing
// is stored or started.
TessarayResult TessarayJogShuttle::open()
{
    if (!m_openDevice)
        m_openDevice = configuredOpener();
    const std::shared_ptr<HidDevice> found = m_openDevice(kVendorId, kProductId);
    if (!found) {
        TSY_LOG("JogShuttle: unable to open device");
        return TSY_E_FAIL;
    }
    // setLed() takes the keypad from m_device, so it has to be stored before the lamp test.
    setDevice(found);
    if (const auto maker = found->manufacturer())
        TSY_LOG("JogShuttle: Manufacturer String: %s", text(maker).c_str());
    else
        TSY_LOG("JogShuttle: Unable to read manufacturer string");
    if (const auto product = found->product())
        TSY_LOG("JogShuttle: Product String: %s", text(product).c_str());
    else
        TSY_LOG("JogShuttle: Unable to read product string");
    // A keypad without a readable serial number works all the same: it is kept.
    if (const auto serial = found->serialNumber())
        TSY_LOG("JogShuttle: Serial Number: (%d) %s", int(serial->size()), text(serial).c_str());
    else
        TSY_LOG("JogShuttle: Unable to read serial number string");

    allLedsOn();
    QThread::msleep(kLampTestMs);
    allLedsOff();
    // Returns early while the index equals m_litChannel, which is -1 at first, so
    // channelStateChanged() is called below as well. When both run, the second finds the same
    // objects and does not connect them twice.
    currentChannelChanged();
    setViewLed();
    channelStateChanged();
    // Started last, so that no event is read before the wiring and the lamps above are done.
    start();
    return TSY_OK;
}

// The reader sends nothing that waits for the interface thread, so waiting for it here cannot
// block on the thread that destroys the controller.
void TessarayJogShuttle::close()
{
    if (isRunning()) {
        // Has to be set before wait(), or run() would never leave its loop.
        m_stopRequested = true;
        wait();
        // A keypad gone at the end has no lamps to put out.
        if (device())
            allLedsOff();
    }
    setDevice(nullptr);
}

// Hands out a shared reference, so a keypad that the reader drops during a lamp write lives until
// that write has ended. The lock covers the copy, not the write.
std::shared_ptr<HidDevice> TessarayJogShuttle::device() const
{
    std::lock_guard lock(m_deviceLock);
    return m_device;
}

void TessarayJogShuttle::setDevice(std::shared_ptr<HidDevice> device)
{
    std::lock_guard lock(m_deviceLock);
    m_device = std::move(device);
}

TessarayResult TessarayJogShuttle::setLed(uint8_t ledId, uint8_t state)
{
    // The leading 0x00 is the report number that hidapi expects ahead of the data; the lamp
    // command itself is the second byte.
    const unsigned char command[2] = {0x00, uint8_t((ledId & 0xF0) | (state & 0x0F))};
    const std::shared_ptr<HidDevice> keypad = device();
    // Both bytes must have been taken: a short write counts as a failure, just as a missing keypad
    // does.
    if (keypad && keypad->write(command, sizeof command) == int(sizeof command))
        return TSY_OK;
    TSY_LOG("JogShuttle: Failed to set LED 0x%02x to %d", (ledId >> 4) & 0xF, int(state));
    return TSY_E_FAIL;
}

void TessarayJogShuttle::allLedsOn()
{
    for (uint8_t id : kLedIds)
        setLed(id, 1);
}

void TessarayJogShuttle::allLedsOff()
{
    for (uint8_t id : kLedIds)
        setLed(id, 0);
}

// Reads until close() asks it to stop. A negative count is a failed read, 0 a timeout, and a
// positive count a report to parse. Each branch that ends early goes back to the stop test, so
// none of them may wait for long.
void TessarayJogShuttle::run()
{
    m_failureReported = false;
    // Larger than any report, so that a report of more than one event is seen whole.
    unsigned char report[64];
    // The reader holds a reference of its own and replaces it together with m_device, so it reads
    // the same keypad that the lamps are written to.
    std::shared_ptr<HidDevice> keypad = device();
    int failedInARow = 0;
    while (!m_stopRequested) {
        if (!keypad) {
            keypad = findAgain();
            continue;
        }
        const int got = keypad->read(report, sizeof report, kReadTimeoutMs);
        // Anything but a failure starts the count again: results of -1, -1, 0, -1 count 1, 2, 0, 1
        // and the keypad is kept, while three failures in a row reach the limit.
        failedInARow = got < 0 ? failedInARow + 1 : 0;
        if (got == 0)
            continue;
        if (got < 0) {
            reportFailure();
            if (failedInARow < kFailuresOfAGoneKeypad)
                continue;
            // Unplugged, most likely: closed here, and looked for again.
            if (!m_lossReported)
                TSY_LOG("JogShuttle: the device is gone; looking for it again");
            m_lossReported = true;
            // Both references have to go before the device can be released: the shared one here,
            // the reader's own on the next line. Until a keypad is found again, setLed() fails and
            // logs.
            setDevice(nullptr);
            keypad.reset();
            failedInARow = 0;
            continue;
        }
        const JogReport parsed = parseJogReport({report, size_t(got)});
        // An empty report neither raises a failure nor ends one already reported.
        if (parsed.kind == JogReport::Kind::Empty)
            continue;
        if (parsed.kind == JogReport::Kind::Malformed) {
            // Reported like a failed read, but it does not count towards a lost keypad, because
            // bytes did arrive.
            reportFailure();
            continue;
        }
        m_failureReported = false;
        const uint8_t event = parsed.event;
        // The byte is captured by value, since this call may still be queued when the next report
        // is read. handleEvent() depends on the order being kept: the shift key acts on the event
        // after it, and some commands look at the event before them.
        QMetaObject::invokeMethod(this, [this, event] { handleEvent(event); }, Qt::QueuedConnection);
    }
}

// run() calls this for as long as it holds no keypad; a null result sends it back to its stop
// test.
std::shared_ptr<HidDevice> TessarayJogShuttle::findAgain()
{
    // Sleeps four times 250 ms instead of 1000 ms at once, so that a stop is noticed after at most
    // one step.
    for (int waited = 0; waited < kLookAgainMs && !m_stopRequested; waited += kReadTimeoutMs)
        QThread::msleep(kReadTimeoutMs);
    if (m_stopRequested)
        return nullptr;
    std::shared_ptr<HidDevice> found = m_openDevice(kVendorId, kProductId);
    if (!found)
        return nullptr;
    TSY_LOG("JogShuttle: the device is back");
    m_lossReported = false;
    // Stored before the lamp call is queued, since syncLamps() writes to whatever m_device holds
    // when it runs.
    setDevice(found);
    QMetaObject::invokeMethod(this, [this] { syncLamps(); }, Qt::QueuedConnection);
    return found;
}

// Runs on the reader thread, so the message is queued to the interface root. A keypad that is
// found again and fails before its first good event is not reported a second time.
void TessarayJogShuttle::reportFailure()
{
    if (m_failureReported)
        return;
    TSY_LOG("JogShuttle: FAILURE DETECTED!");
    QMetaObject::invokeMethod(m_uiManager, "systemError", Qt::QueuedConnection,
                              Q_ARG(QString, QStringLiteral("JogShuttle controller failure detected!")));
    m_failureReported = true;
}

void TessarayJogShuttle::handleEvent(uint8_t event)
{
    // Shift is a prefix, not a key to hold: the next event uses it up, whatever that event is,
    // even one the lock refuses. Pressed twice, it stays active.
    if (event == kShiftKey) {
        m_shiftActive = true;
        setLed(kShiftLed, 1);
        return;
    }
    int code = event;
    if (m_shiftActive) {
        code |= kShifted;
        m_shiftActive = false;
        setLed(kShiftLed, 0);
    }
    // The lock key passes even while locked; otherwise the keypad could not unlock the interface.
    if (m_uiManager->locked() && code != kLockKey)
        emit m_uiManager->showLockMessage();
    else
        act(code);
    // Written after act(), so that during act() it still holds the previous event: with 0x43
    // followed by 0x49, lastWasChannelKey() is true while the 0x49 is handled. An event refused by
    // the lock is recorded as well.
    m_lastEvent = code;
}

// May be null, so callers test it before use.
ChannelUIManager* TessarayJogShuttle::channel() const { return m_uiManager->currentChannel(); }

bool TessarayJogShuttle::channelViewOnTop() const { return m_uiManager->top() == m_uiManager->channelView(); }

// 0x42 to 0x45 are the plain keys of channels 0 to 3. Shifted ones, such as 0xF042, lie outside
// the range and do not count.
bool TessarayJogShuttle::lastWasChannelKey() const { return m_lastEvent >= 0x42 && m_lastEvent <= 0x45; }

bool TessarayJogShuttle::channelIsMaster() const
{
    const ChannelUIManager* current = channel();
    return current && current->channelSettings()->remoteCtrl()->rs422Mode() == RemoteCtrlSettings::Master;
}

// The deck is the target when the channel is the RS-422 master and the channel page is on top,
// either in capture state or in playback state with the remote recorder shown. The state is the
// one channelStateChanged() last stored.
bool TessarayJogShuttle::isRemoteTarget() const
{
    const ChannelUIManager* current = channel();
    if (!current || !channelIsMaster() || !channelViewOnTop())
        return false;
    return m_channelState == ChannelUIManager::CaptureState ||
           (m_channelState == ChannelUIManager::PlaybackState && current->showRemoteRecorder());
}

// The first three cases hold without a current channel, so a caller that goes on to use the
// channel must test it as well.
bool TessarayJogShuttle::isLocalTarget() const
{
    Controller* top = m_uiManager->top();
    if (top == m_uiManager->channelView() && m_channelState == ChannelUIManager::PlaybackState)
        return true;
    if (top == m_uiManager->editAssetView())
        return true;
    if (top == m_uiManager->editPlaylistView() &&
        m_uiManager->editPlaylistView()->currentIndex() == EditPlaylistController::kPreviewTab)
        return true;
    // An insert recording previews the playback it records into.
    const ChannelUIManager* current = channel();
    if (top != m_uiManager->channelView() || m_channelState != ChannelUIManager::CaptureState || !current)
        return false;
    // The insert case ends when the recording starts: from then on, transport commands given on
    // this page no longer reach the playback.
    const ChannelCaptureSide* side = current->captureSide();
    const CaptureManager* capture = current->captureManager();
    return side && side->isInsertMode() && capture && capture->previewMode() == CaptureManager::PBPreviewMode &&
           !side->isRecording();
}

// The deck is asked first, because both targets hold in playback state with the remote recorder
// shown. Calling a signal through its member pointer emits it. With neither target the command is
// dropped.
void TessarayJogShuttle::transport(Emit remote, Emit local)
{
    if (isRemoteTarget())
        (this->*remote)();
    else if (isLocalTarget())
        (this->*local)();
}

// Takes two speeds because the deck and the playback use different scales: ring position 0x06 asks
// the deck for 10.0 but the channel's playback for 4.0.
void TessarayJogShuttle::transportSpeed(EmitSpeed remote, float remoteSpeed, EmitSpeed local, float localSpeed)
{
    if (isRemoteTarget())
        (this->*remote)(remoteSpeed);
    else if (isLocalTarget())
        (this->*local)(localSpeed);
}

namespace {

// The shuttle ring's positions: the deck's speed when the channel drives a deck, the channel's
// own playback speed otherwise. The reverse ring has one position more than the forward ring.
struct ShuttlePosition {
    // Read as signed bytes, the reverse codes run from -2 (0xFE) to -8 (0xF8), against 2 to 7
    // forward. Positions 1 and -1 are not in the table; act() treats them as standstill.
    uint8_t code;
    bool forward;
    float remoteSpeed;
    float localSpeed;
};
constexpr std::array<ShuttlePosition, 13> kShuttlePositions{{
        {0x02, true, 0.1f, 0.25f},
        {0x03, true, 0.5f, 0.5f},
        {0x04, true, 1.0f, 1.0f},
        {0x05, true, 5.0f, 2.0f},
        {0x06, true, 10.0f, 4.0f},
        {0x07, true, 24.0f, 20.0f},
        {0xFE, false, 0.1f, 0.25f},
        {0xFD, false, 0.5f, 0.5f},
        {0xFC, false, 1.0f, 1.0f},
        {0xFB, false, 5.0f, 2.0f},
        {0xFA, false, 8.0f, 4.0f},
        {0xF9, false, 10.0f, 20.0f},
        {0xF8, false, 24.0f, 20.0f},
}};

// Keys that go to the deck or to the channel's playback with no further condition.
struct TransportKey {
    int code;
    void (TessarayJogShuttle::*remote)();
    void (TessarayJogShuttle::*local)();
};
// Plain codes only, so 0xF051 and 0xF053 pass this table by and reach their own cases in act().
const std::array<TransportKey, 5> kTransportKeys{{
        {0x4A, &TessarayJogShuttle::remoteRewindButtonClicked, &TessarayJogShuttle::rewindButtonClicked},
        {0x4B, &TessarayJogShuttle::remoteReversePlayButtonClicked, &TessarayJogShuttle::reversePlayButtonClicked},
        {0x4E, &TessarayJogShuttle::remoteFastForwardButtonClicked, &TessarayJogShuttle::fastForwardButtonClicked},
        {0x51, &TessarayJogShuttle::remoteStepReverseSingle, &TessarayJogShuttle::stepReverseSingle},
        {0x53, &TessarayJogShuttle::remoteStepForwardSingle, &TessarayJogShuttle::stepForwardSingle},
}};

// Edit-point keys: the deck's command, or the channel playback's own edit point.
struct EditPointKey {
    int code;
    void (TessarayJogShuttle::*remote)();
    void (PlaybackManager::*local)();
};
// The shifted key clears the point that the plain key sets: 0x4F sets the in point, and shift
// followed by 0x4F arrives as 0xF04F and clears it.
const std::array<EditPointKey, 4> kEditPointKeys{{
        {0x4F, &TessarayJogShuttle::remoteSetInButtonClicked, &PlaybackManager::setPlaylistInPoint},
        {0x55, &TessarayJogShuttle::remoteSetOutButtonClicked, &PlaybackManager::setPlaylistOutPoint},
        {0xF04F, &TessarayJogShuttle::remoteResetInButtonClicked, &PlaybackManager::clearPlaylistInPoint},
        {0xF055, &TessarayJogShuttle::remoteResetOutButtonClicked, &PlaybackManager::clearPlaylistOutPoint},
}};

} // namespace

// Searches the three tables, then the switch. A code found in a table ends the search even when no
// target takes the command, so it is not logged as unknown.
void TessarayJogShuttle::act(int code)
{
    for (const ShuttlePosition& position : kShuttlePositions) {
        if (position.code != code)
            continue;
        if (position.forward)
            transportSpeed(&TessarayJogShuttle::remoteShuttleForward, position.remoteSpeed,
                           &TessarayJogShuttle::shuttleForward, position.localSpeed);
        else
            transportSpeed(&TessarayJogShuttle::remoteShuttleReverse, position.remoteSpeed,
                           &TessarayJogShuttle::shuttleReverse, position.localSpeed);
        return;
    }
    for (const TransportKey& key : kTransportKeys) {
        if (key.code == code)
            return transport(key.remote, key.local);
    }
    ChannelUIManager* current = channel();
    for (const EditPointKey& key : kEditPointKeys) {
        if (key.code != code)
            continue;
        // The local edit points are direct calls, not signals, so the channel and its playback
        // have to be tested here.
        if (isRemoteTarget())
            (this->*key.remote)();
        else if (isLocalTarget() && current && current->playback())
            (current->playback()->*key.local)();
        return;
    }
    const bool channelOnTop = channelViewOnTop();
    const bool capturing = m_channelState == ChannelUIManager::CaptureState;
    const bool playing = m_channelState == ChannelUIManager::PlaybackState;
    switch (code) {
    // The ring's standstill on the forward side, with 0xFF its counterpart in reverse. The deck is
    // sent a shuttle speed of zero, while the playback is paused.
    case 0x01:
        if (isRemoteTarget())
            emit remoteShuttleForward(0.0f);
        else if (isLocalTarget())
            emit pauseButtonClicked();
        return;
    case 0xFF:
        if (isRemoteTarget())
            emit remoteShuttleReverse(0.0f);
        else if (isLocalTarget())
            emit pauseButtonClicked();
        return;
    // Sends no command itself: the speedometer answers the movement with its own signals, which
    // lead to onJogForward(), onJogReverse() or onJogStop().
    case 0x80:
        m_speedometer->moveLeft();
        return;
    case 0x81:
        m_speedometer->moveRight();
        return;
    case 0x42:
    case 0x43:
    case 0x44:
    case 0x45:
        emit setCurrentChannelByIndex(code - 0x42);
        return;
    case 0x46:
        emit toggleChannelView();
        return;
    // m_loopState follows the mode the playback reports, not this key. State 1 goes back to normal
    // play; 0 and 2 both go to the plain loop. The shifted key does the same for state 2 and the
    // back-and-forth loop.
    case 0x47:
        if (m_loopState == 1)
            emit setNormalPlayMode();
        else
            emit setLoopMode();
        return;
    case kShifted | 0x47:
        if (m_loopState == 2)
            emit setNormalPlayMode();
        else
            emit setRLoopMode();
        return;
    // On the channel page this leads from playback to capture, provided the channel has an input
    // source, and does nothing in capture state. On another page it switches back.
    case 0x48:
        if (channelOnTop && playing && current && current->inputSource())
            emit switchToCaptureView();
        else if (!channelOnTop)
            emit switchBack();
        return;
    case 0x49:
        if (playing) {
            // Without an input source the key does nothing in playback state.
            if (current && current->inputSource())
                emit switchToCaptureView();
        } else if (capturing && lastWasChannelKey() && !m_recording) {
            // A recording starts only when a channel key came directly before: 0x43, 0x49 records,
            // a lone 0x49 does not. If the channel is master and its remote has auto on, the
            // deck's in/out recording is started instead.
            const auto* remote = qobject_cast<const RemoteController*>(current ? current->remote() : nullptr);
            if (channelIsMaster() && remote && remote->autoOn())
                emit remoteInOutRecord();
            else
                emit startRecord();
        }
        return;
    // Without a deck as target, a running recording is stopped by a channel key followed by this
    // key. A lone press leaves it running, because isLocalTarget() is false on the channel page
    // while it records.
    case 0x4C:
        if (isRemoteTarget())
            emit remotePauseButtonClicked();
        else if (channelOnTop && capturing && lastWasChannelKey() && m_recording)
            emit stopRecord();
        else if (isLocalTarget())
            emit pauseButtonClicked();
        return;
    // After a channel key in capture state this key changes to the playback view instead of
    // playing, and does nothing while a recording runs.
    case 0x4D:
        if (isRemoteTarget()) {
            emit remotePlayButtonClicked();
        } else if (channelOnTop && capturing && lastWasChannelKey()) {
            if (current && !m_recording)
                emit switchToPlaybackView();
        } else if (isLocalTarget()) {
            emit playButtonClicked();
        }
        return;
    // These two keys have no deck command, so nothing happens while the deck is the target.
    case 0x50:
    case 0x54:
        // The playback manager hands the cue to the channel's gang when it is in one.
        if (!isRemoteTarget() && isLocalTarget() && current && current->playback()) {
            if (code == 0x50)
                current->playback()->goToPreviousClipClicked();
            else
                current->playback()->goToNextClipClicked();
        }
        return;
    // Invoked by name through the event queue, so playSelected must stay a slot or invokable
    // method under that name.
    case 0x52:
        if (m_uiManager->top() == m_uiManager->clipManagerView() && current)
            QMetaObject::invokeMethod(current, "playSelected", Qt::QueuedConnection);
        return;
    // Shift followed by the key of channel 0, which toggles the on-air state and leaves the
    // current channel as it is.
    case kShifted | 0x42:
        m_uiManager->setOnAir(!m_uiManager->onAir());
        return;
    case kShifted | 0x46:
        if (current)
            current->setFullscreen(!current->fullscreen());
        return;
    // Works from the channel page and from the clip manager itself; on other pages the key is
    // ignored. The playlist key 0xF053 follows the same rule.
    case kShifted | 0x51:
        if (channelOnTop || m_uiManager->top() == m_uiManager->clipManagerView())
            emit switchToClipManagerView();
        return;
    case kLockKey:
        m_uiManager->setLocked(!m_uiManager->locked());
        return;
    case kShifted | 0x53:
        if (channelOnTop || m_uiManager->top() == m_uiManager->clipManagerView())
            emit switchToPlaylistManagerView();
        return;
    default:
        TSY_LOG("JogShuttle: Unahandled event from device: 0x%08X", unsigned(code));
    }
}

void TessarayJogShuttle::onJogForward(float speed)
{
    transportSpeed(&TessarayJogShuttle::remoteJogForward, speed, &TessarayJogShuttle::jogForward, speed);
}

void TessarayJogShuttle::onJogReverse(float speed)
{
    transportSpeed(&TessarayJogShuttle::remoteJogReverse, speed, &TessarayJogShuttle::jogReverse, speed);
}

// The deck gets no stop command from the wheel: it is sent a forward jog at speed zero, whichever
// way the wheel turned before.
void TessarayJogShuttle::onJogStop()
{
    if (isRemoteTarget())
        emit remoteJogForward(0.0f);
    else if (isLocalTarget())
        emit pauseButtonClicked();
}

// Runs on the interface thread, queued by findAgain(). It lights the channel key from
// m_litChannel, since currentChannelChanged() would return early with the index unchanged.
void TessarayJogShuttle::syncLamps()
{
    // The shift and channel lamps below are only ever lit here, so one that was left on has to be
    // put out first.
    allLedsOff();
    if (m_shiftActive)
        setLed(kShiftLed, 1);
    if (m_litChannel >= 0 && m_litChannel < int64_t(kChannelLeds.size()))
        setLed(kChannelLeds[size_t(m_litChannel)], 1);
    setViewLed();
    playModeChanged();
    captureStateChanged();
}

void TessarayJogShuttle::setViewLed() { setLed(kViewLed, m_uiManager->channelView()->isSingleView() ? 1 : 0); }

void TessarayJogShuttle::uiStateChanged() { setViewLed(); }

// Moves the channel lamp and then the signal wiring to the new current channel. The early return
// keeps a repeated notification from doing either again.
void TessarayJogShuttle::currentChannelChanged()
{
    const int64_t index = m_uiManager->currentChannelIndex();
    if (index == m_litChannel)
        return;
    // Channels above 3 have no key lamp, but their index is still kept: going from channel 2 to 5
    // puts out 0x40 and lights none.
    if (m_litChannel >= 0 && m_litChannel < int64_t(kChannelLeds.size()))
        setLed(kChannelLeds[size_t(m_litChannel)], 0);
    if (index >= 0 && index < int64_t(kChannelLeds.size()))
        setLed(kChannelLeds[size_t(index)], 1);
    m_litChannel = index;

    ChannelUIManager* current = channel();
    if (current && current != m_currentChannel) {
        if (m_currentChannel) {
            // Both directions are undone: the old channel's state changes must not arrive here any
            // more, and view commands must not reach two channels. If the old channel was
            // destroyed, the QPointer is null and Qt has already dropped its connections.
            disconnect(m_currentChannel, nullptr, this, nullptr);
            disconnect(this, nullptr, m_currentChannel, nullptr);
        }
        // SIGNAL and SLOT are matched by name at run time: after a slot is renamed this still
        // compiles, but the connect fails with a warning. The same holds for the link tables in
        // channelStateChanged().
        connect(current, SIGNAL(stateChanged()), this, SLOT(channelStateChanged()), Qt::DirectConnection);
        connect(this, SIGNAL(switchToPlaybackView()), current, SLOT(switchToPlaybackView()), Qt::QueuedConnection);
        connect(this, SIGNAL(switchToCaptureView()), current, SLOT(switchToCaptureView()), Qt::QueuedConnection);
        m_currentChannel = current;
    }
    channelStateChanged();
}

// Connects the channel's capture, remote and playback objects where they are new, then refreshes
// the lamps and the cached state. Without a current channel it changes nothing, and m_channelState
// keeps its last value.
void TessarayJogShuttle::channelStateChanged()
{
    ChannelUIManager* current = channel();
    if (!current)
        return;
    CaptureManager* capture = current->captureManager();
    // This slot runs at each state change of the channel, and connecting the same object again
    // would deliver its commands twice; hence the comparison with the object wired last.
    if (capture && capture != m_capture) {
        if (m_capture)
            disconnect(m_capture, nullptr, this, nullptr);
        // Commands must be cut from the old capture manager and the old remote alike, or a key
        // would still drive the channel that was left. Either may be null by now.
        for (QObject* old : {static_cast<QObject*>(m_capture.data()), m_remote.data()}) {
            if (old)
                disconnect(this, nullptr, old, nullptr);
        }
        connect(capture, SIGNAL(recordStateChanged()), this, SLOT(captureStateChanged()), Qt::DirectConnection);
        connect(this, SIGNAL(startRecord()), capture, SLOT(startRecord()), Qt::QueuedConnection);
        connect(this, SIGNAL(stopRecord()), capture, SLOT(stopRecord()), Qt::QueuedConnection);
        // Read only when the capture manager is new, so the two are replaced together. A null
        // remote leaves the deck signals without a receiver.
        QObject* remote = current->remote();
        if (remote) {
            struct Link {
                const char* signal;
                const char* slot;
                Qt::ConnectionType type;
            };
            // The automatic links call the deck object directly when it lives on the emitting
            // thread; the queued ones wait for the event loop in any case.
            const Link links[] = {
                    {SIGNAL(remotePlayButtonClicked()), SLOT(play()), Qt::QueuedConnection},
                    {SIGNAL(remoteReversePlayButtonClicked()), SLOT(playReverse()), Qt::QueuedConnection},
                    {SIGNAL(remotePauseButtonClicked()), SLOT(stop()), Qt::QueuedConnection},
                    {SIGNAL(remoteFastForwardButtonClicked()), SLOT(fastForward()), Qt::AutoConnection},
                    {SIGNAL(remoteRewindButtonClicked()), SLOT(rewind()), Qt::AutoConnection},
                    {SIGNAL(remoteStepForwardSingle()), SLOT(stepForward()), Qt::AutoConnection},
                    {SIGNAL(remoteStepReverseSingle()), SLOT(stepBack()), Qt::AutoConnection},
                    {SIGNAL(remoteSetInButtonClicked()), SLOT(setInTC()), Qt::QueuedConnection},
                    {SIGNAL(remoteSetOutButtonClicked()), SLOT(setOutTC()), Qt::QueuedConnection},
                    {SIGNAL(remoteResetInButtonClicked()), SLOT(clearInTC()), Qt::QueuedConnection},
                    {SIGNAL(remoteResetOutButtonClicked()), SLOT(clearOutTC()), Qt::QueuedConnection},
                    {SIGNAL(remoteJogForward(float)), SLOT(jogForward(float)), Qt::QueuedConnection},
                    {SIGNAL(remoteJogReverse(float)), SLOT(jogReverse(float)), Qt::QueuedConnection},
                    {SIGNAL(remoteShuttleForward(float)), SLOT(shuttleForward(float)), Qt::QueuedConnection},
                    {SIGNAL(remoteShuttleReverse(float)), SLOT(shuttleReverse(float)), Qt::QueuedConnection},
                    {SIGNAL(remoteInOutRecord()), SLOT(inOutRecord()), Qt::QueuedConnection},
            };
            for (const Link& link : links)
                connect(this, link.signal, remote, link.slot, link.type);
        }
        m_capture = capture;
        m_remote = remote;
    }
    captureStateChanged();

    PlaybackManager* playback = current->playback();
    // The same rule as for the capture manager: wired once, and the old playback cut off in both
    // directions first.
    if (playback && playback != m_playback) {
        if (m_playback) {
            disconnect(m_playback, nullptr, this, nullptr);
            disconnect(this, nullptr, m_playback, nullptr);
        }
        connect(playback, SIGNAL(playStateChanged()), this, SLOT(playStateChanged()), Qt::DirectConnection);
        connect(playback, SIGNAL(playModeChanged()), this, SLOT(playModeChanged()), Qt::DirectConnection);
        // Slots do not always share the signal's name: stepForwardSingle() ends in jumpForward()
        // here, while remoteStepForwardSingle() ends in the deck's stepForward().
        const std::pair<const char*, const char*> links[] = {
                {SIGNAL(playButtonClicked()), SLOT(playButtonClicked())},
                {SIGNAL(reversePlayButtonClicked()), SLOT(reversePlayButtonClicked())},
                {SIGNAL(pauseButtonClicked()), SLOT(pauseButtonClicked())},
                {SIGNAL(fastForwardButtonClicked()), SLOT(fastForwardButtonClicked())},
                {SIGNAL(rewindButtonClicked()), SLOT(rewindButtonClicked())},
                {SIGNAL(stepForwardSingle()), SLOT(jumpForward())},
                {SIGNAL(stepReverseSingle()), SLOT(jumpReverse())},
                {SIGNAL(setNormalPlayMode()), SLOT(setNormalPlayMode())},
                {SIGNAL(setLoopMode()), SLOT(setLoopMode())},
                {SIGNAL(setRLoopMode()), SLOT(setRLoopMode())},
                {SIGNAL(jogForward(float)), SLOT(jogForward(float))},
                {SIGNAL(jogReverse(float)), SLOT(jogReverse(float))},
                {SIGNAL(shuttleForward(float)), SLOT(shuttleForward(float))},
                {SIGNAL(shuttleReverse(float)), SLOT(shuttleReverse(float))},
        };
        for (const auto& [signal, slot] : links)
            connect(this, signal, playback, slot, Qt::QueuedConnection);
        m_playback = playback;
    }
    playModeChanged();
    // The target tests and act() read this copy, so a change of state takes effect for the keys
    // once this slot has run.
    m_channelState = current->state();
}

// No lamp or cached value depends on the play state, but the connect by name in
// channelStateChanged() needs the slot to exist.
void TessarayJogShuttle::playStateChanged() {}

// Sets m_loopState, by which the two loop keys decide between starting and ending a loop. Without
// a playback it is 0, so the lamp goes out.
void TessarayJogShuttle::playModeChanged()
{
    if (m_playback) {
        const int32_t mode = m_playback->engine().getPlayMode();
        // Loop, or one of the two back-and-forth loops.
        m_loopState = mode == kPlayModeLoop ? 1 : (mode == kPlayModePingPong || mode == kPlayModePlaylistPingPong ? 2 : 0);
    } else {
        m_loopState = 0;
    }
    // The lamp goes out again when the loop ends.
    setLed(kLoopLed, m_loopState != 0 ? 1 : 0);
}

// Asks the capture side afresh instead of toggling, so extra calls do no harm; without a channel
// it counts as not recording. The lamp command is 0x93 while recording and 0xA1 otherwise.
void TessarayJogShuttle::captureStateChanged()
{
    // The channel's record side: its capture manager, whose engine records.
    const ChannelUIManager* current = channel();
    m_recording = current && current->captureSide() && current->captureSide()->isRecording();
    if (m_recording)
        setLed(kRecordLed, 3);
    else
        setLed(kIdleLed, 1);
}
