#pragma once
// What the deck-control master reports of the external deck it drives. Every operation is
// called on the master's command thread, one at a time; an implementation that hands a report
// on to the interface thread must queue it, never wait for that thread (the interface thread
// may at the same moment be stopping the master, which waits for the command thread). The
// master reads nothing back, so an implementation may read the master's accessors from here.
//
// Header only: the interface side implements it in a library that links deck control.

#include <cstdint>

class TessarayDeckCtrlMasterCallback {
public:
    virtual ~TessarayDeckCtrlMasterCallback() = default;

    // The command thread starts and ends.
    virtual void onMasterStarted() = 0;
    virtual void onMasterStopped() = 0;
    // The deck began or stopped answering; also on the first poll step after each start.
    virtual void onConnectedChanged(bool connected) = 0;

    // Transport bits of the status bytes, each with its new value.
    virtual void onStandbyChanged(bool on) = 0;     // S[1] bit 7
    virtual void onRewindChanged(bool on) = 0;      // S[1] bit 3
    virtual void onStopChanged(bool on) = 0;        // S[1] bit 5
    virtual void onPlayChanged(bool on) = 0;        // S[1] bit 0
    virtual void onFastForwardChanged(bool on) = 0; // S[1] bit 2
    virtual void onJogChanged(bool on) = 0;         // S[2] bit 4
    virtual void onShuttleChanged(bool on) = 0;     // S[2] bit 5
    virtual void onVarChanged(bool on) = 0;         // S[2] bit 3
    virtual void onCueChanged(bool on) = 0;         // S[4] bit 0
    virtual void onStatus4Bit3Changed(bool on) = 0;
    virtual void onAutoEditChanged(bool on) = 0; // S[4] bit 2
    virtual void onStatus4Bit1Changed(bool on) = 0;
    virtual void onStillChanged(bool on) = 0; // S[2] bit 1

    // The deck's current time changed (or was refreshed by force after a start); the remaining
    // time changed (only the remaining-time query reports it).
    virtual void onCurrentTimeChanged() = 0;
    virtual void onRemainingTimeChanged() = 0;

    // A point's set flag changed (or was refreshed by force after a start), and its timecode
    // changed or its preset was acknowledged.
    virtual void onInPointSet(bool set) = 0;
    virtual void onInPointChanged() = 0;
    virtual void onOutPointSet(bool set) = 0;
    virtual void onOutPointChanged() = 0;
    virtual void onAudioInPointSet(bool set) = 0;
    virtual void onAudioInPointChanged() = 0;
    virtual void onAudioOutPointSet(bool set) = 0;
    virtual void onAudioOutPointChanged() = 0;

    // CUE COMPLETE (S[2] bit 0) became set.
    virtual void onCueComplete() = 0;
    // The deck answered the preroll-time query.
    virtual void onPrerollTimeReceived(uint16_t seconds) = 0;

    virtual void onServoLockChanged(bool on) = 0; // S[2] bit 7
    virtual void onReverseChanged(bool on) = 0;   // S[2] bit 2
    virtual void onRecordChanged(bool on) = 0;    // S[1] bit 1
    virtual void onStatus2Bit6Changed(bool on) = 0;
    virtual void onRecordInhibitChanged(bool on) = 0; // S[8] bit 0
    virtual void onStatus4Bit6Changed(bool on) = 0;
    virtual void onStatus1Bit4Changed(bool on) = 0;
    virtual void onNearTapeEndChanged(bool on) = 0; // S[8] bit 5
    virtual void onTapeTopChanged(bool on) = 0;     // S[13] bit 7
    virtual void onTapeEndChanged(bool on) = 0;     // S[13] bit 6
    virtual void onSyncChanged(bool on) = 0;        // S[7] bit 4
    virtual void onStatus3Bit7Changed(bool on) = 0;
    virtual void onStatus0Bit0Changed(bool on) = 0;

    // Only the VITC-bypass query reports this.
    virtual void onVitcBypassChanged(bool on) = 0;
    // The deck's device type; 0 once the deck is lost.
    virtual void onDeviceTypeChanged(uint16_t type) = 0;
    // Assemble, timecode insert, video insert or the audio channels of the edit preset changed.
    virtual void onEditPresetStatusChanged() = 0;
    // After any one of the status-bit reports above, in the same poll step.
    virtual void onStatusChanged() = 0;
};

// The receiver of a master that has no one to report to (a channel without a remote
// controller): it takes every report and does nothing.
class TessarayDeckCtrlMasterNoCallback : public TessarayDeckCtrlMasterCallback {
public:
    void onMasterStarted() override {}
    void onMasterStopped() override {}
    void onConnectedChanged(bool) override {}
    void onStandbyChanged(bool) override {}
    void onRewindChanged(bool) override {}
    void onStopChanged(bool) override {}
    void onPlayChanged(bool) override {}
    void onFastForwardChanged(bool) override {}
    void onJogChanged(bool) override {}
    void onShuttleChanged(bool) override {}
    void onVarChanged(bool) override {}
    void onCueChanged(bool) override {}
    void onStatus4Bit3Changed(bool) override {}
    void onAutoEditChanged(bool) override {}
    void onStatus4Bit1Changed(bool) override {}
    void onStillChanged(bool) override {}
    void onCurrentTimeChanged() override {}
    void onRemainingTimeChanged() override {}
    void onInPointSet(bool) override {}
    void onInPointChanged() override {}
    void onOutPointSet(bool) override {}
    void onOutPointChanged() override {}
    void onAudioInPointSet(bool) override {}
    void onAudioInPointChanged() override {}
    void onAudioOutPointSet(bool) override {}
    void onAudioOutPointChanged() override {}
    void onCueComplete() override {}
    void onPrerollTimeReceived(uint16_t) override {}
    void onServoLockChanged(bool) override {}
    void onReverseChanged(bool) override {}
    void onRecordChanged(bool) override {}
    void onStatus2Bit6Changed(bool) override {}
    void onRecordInhibitChanged(bool) override {}
    void onStatus4Bit6Changed(bool) override {}
    void onStatus1Bit4Changed(bool) override {}
    void onNearTapeEndChanged(bool) override {}
    void onTapeTopChanged(bool) override {}
    void onTapeEndChanged(bool) override {}
    void onSyncChanged(bool) override {}
    void onStatus3Bit7Changed(bool) override {}
    void onStatus0Bit0Changed(bool) override {}
    void onVitcBypassChanged(bool) override {}
    void onDeviceTypeChanged(uint16_t) override {}
    void onEditPresetStatusChanged() override {}
    void onStatusChanged() override {}
};
