#pragma once
// The USB jog/shuttle keypad (HID vendor 0x0461, product 0x0020). A thread of its own reads the
// keypad's one-byte events; each one becomes a command signal aimed at the current channel (its
// capture and playback managers, or its remote deck) or at the interface root, by the event
// table in TessarayJogShuttle.cpp. The keypad's lamps follow the channel: which channel is current,
// the view, the loop mode, recording, and the shift key.
//
// Threads: the reader thread only reads reports; it hands every event to the object's own thread
// (the interface thread) with a queued call, in the order they came. The event table, the lamp
// writes, the re-wiring and every emission run there, where the interface state the table decides
// on belongs. So the reader never waits for the interface thread, and stopping it at shutdown
// cannot hang on it; a channel switch or view toggle is complete before the next event runs.
// A keypad whose reads keep failing is taken for unplugged: the reader closes it and looks for it
// again now and then; once found, the lamps are set to the channel's state again.

#include "base/TessarayResult.h"
#include "system/HidDevice.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class CaptureManager;
class ChannelUIManager;
class JogSpeedometer;
class PlaybackManager;
class UIManager;

class TessarayJogShuttle : public QThread {
    Q_OBJECT
public:
    // `uiManager`: the interface root the keypad's commands go to. `openDevice` finds the keypad;
    // by default (read at open) the replay file that prefs.ini's "jog_shuttle_replay" names,
    // followed as it grows, else hidapi.
    explicit TessarayJogShuttle(UIManager* uiManager, HidDeviceOpener openDevice = {});
    // Stops the reader thread, puts the lamps out and closes the keypad.
    ~TessarayJogShuttle() override;

    // 0 when the keypad is open and its thread runs; TSY_E_FAIL, with
    // "JogShuttle: unable to open device", when there is none. A keypad whose serial number
    // cannot be read is logged and kept.
    TessarayResult open();
    UIManager* uiManager() const { return m_uiManager; }
    JogSpeedometer* speedometer() const { return m_speedometer; }

    // One lamp command: 0, or TSY_E_FAIL after logging the failed write.
    TessarayResult setLed(uint8_t ledId, uint8_t state);
    void allLedsOn();
    void allLedsOff();
    // One event byte of the keypad, as the reader hands it over: the shift and lock keys, then
    // the event table. Interface thread.
    void handleEvent(uint8_t event);

signals:
    // The keypad's commands. The first group goes to the interface root and its channel page;
    // the rest to the current channel's objects.
    void setCurrentChannelByIndex(int index);
    void toggleChannelView();
    void switchToPlaybackView();
    void switchToCaptureView();
    void switchBack();
    void switchToClipManagerView();
    void switchToPlaylistManagerView();
    // Recording.
    void startRecord();
    void stopRecord();
    // Deck control of the channel.
    void remotePlayButtonClicked();
    void remoteReversePlayButtonClicked();
    void remotePauseButtonClicked();
    void remoteFastForwardButtonClicked();
    void remoteRewindButtonClicked();
    void remoteStepForwardSingle();
    void remoteStepReverseSingle();
    void remoteSetInButtonClicked();
    void remoteSetOutButtonClicked();
    void remoteResetInButtonClicked();
    void remoteResetOutButtonClicked();
    void remoteJogForward(float speed);
    void remoteJogReverse(float speed);
    void remoteShuttleForward(float speed);
    void remoteShuttleReverse(float speed);
    void remoteInOutRecord();
    // Playback.
    void playButtonClicked();
    void reversePlayButtonClicked();
    void pauseButtonClicked();
    void fastForwardButtonClicked();
    void rewindButtonClicked();
    void stepForwardSingle();
    void stepReverseSingle();
    void setNormalPlayMode();
    void setLoopMode();
    void setRLoopMode();
    void jogForward(float speed);
    void jogReverse(float speed);
    void shuttleForward(float speed);
    void shuttleReverse(float speed);

public slots:
    void currentChannelChanged();
    void uiStateChanged();
    void channelStateChanged();
    void playStateChanged();
    void playModeChanged();
    void captureStateChanged();
    void onJogForward(float speed);
    void onJogReverse(float speed);
    void onJogStop();

protected:
    void run() override;

private:
    using Emit = void (TessarayJogShuttle::*)();
    using EmitSpeed = void (TessarayJogShuttle::*)(float);

    void close();
    std::shared_ptr<HidDevice> device() const;
    void setDevice(std::shared_ptr<HidDevice> device);
    // The reader's failure path: reported once until the next good event.
    void reportFailure();
    // The reader's look for a lost keypad, after a pause; null while it is still missing.
    std::shared_ptr<HidDevice> findAgain();
    // Every lamp as the channel's state has it, for a keypad found again.
    void syncLamps();
    void act(int code);
    // The two targets of a transport event; neither when the channel is in no state for it.
    bool isRemoteTarget() const;
    bool isLocalTarget() const;
    void transport(Emit remote, Emit local);
    void transportSpeed(EmitSpeed remote, float remoteSpeed, EmitSpeed local, float localSpeed);
    bool channelViewOnTop() const;
    bool lastWasChannelKey() const;
    bool channelIsMaster() const;
    ChannelUIManager* channel() const;
    void setViewLed();

    UIManager* m_uiManager;
    // Set before the reader starts; then the reader's.
    HidDeviceOpener m_openDevice;
    // Lamp writes come from the interface thread while the reader may replace the keypad.
    mutable std::mutex m_deviceLock;
    std::shared_ptr<HidDevice> m_device;
    JogSpeedometer* m_speedometer;
    std::atomic<bool> m_stopRequested{false};
    // Reader thread only.
    bool m_failureReported = false;
    bool m_lossReported = false;
    // Interface thread only, from here on.
    bool m_shiftActive = false;
    int m_lastEvent = -1;
    // Guarded: a channel's objects may go before this one.
    QPointer<ChannelUIManager> m_currentChannel;
    QPointer<CaptureManager> m_capture;
    QPointer<PlaybackManager> m_playback;
    QPointer<QObject> m_remote;
    int64_t m_litChannel = -1;
    int m_channelState = 6;
    int m_loopState = 0;
    bool m_recording = false;
};
