#pragma once
// The USB jog/shuttle keypad (HID vendor 0x0461, product 0x0020). So far open() finds the keypad
// and starts the thread that reads its reports. Turning the events into the
// interface's commands and driving the keypad's LEDs come with the full controller.

#include "base/TessarayResult.h"

#include <QThread>

#include <atomic>

struct hid_device_;

class TessarayJogShuttle : public QThread {
    Q_OBJECT
public:
    // `uiManager`: the interface root the keypad's commands will go to.
    explicit TessarayJogShuttle(QObject* uiManager);
    // Stops the reader thread and closes the keypad.
    ~TessarayJogShuttle() override;

    // 0 when the keypad is open and its thread runs; TSY_E_FAIL, with
    // "JogShuttle: unable to open device", when there is none; -1 when its serial number cannot
    // be read (the thread runs then too).
    TessarayResult open();
    QObject* uiManager() const { return m_uiManager; }

signals:
    // Raised by the reading thread for the keypad's events. The first group goes to the
    // interface root and its channel page; the rest to the current channel's objects.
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

protected:
    void run() override;

private:
    void close();

    QObject* m_uiManager;
    hid_device_* m_device = nullptr;
    std::atomic<bool> m_stopRequested{false};
};
