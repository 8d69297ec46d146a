#pragma once
// The channel's control of an external deck while its RS-422 mode is master, as the channel
// holds it: the object QML reaches as the channel's `remote`, the face the channel's capture
// manager records through, and the receiver of the reports of the deck-control master that the
// deck-control system builds for the channel. The controller itself lives in a library above the
// channel's (it drives the deck-control master, whose library builds on the channel's), so the
// channel only holds it through this face.

#include "utils/TessarayTimecode.h"

class CaptureRemote;
class QObject;
class TessarayDeckCtrlMasterCallback;

class ChannelRemoteDeck {
public:
    virtual ~ChannelRemoteDeck() = default;

    virtual QObject* remoteObject() = 0;
    virtual CaptureRemote* captureRemote() = 0;
    virtual TessarayDeckCtrlMasterCallback* masterCallback() = 0;
    // Clears the deck's audio in and out and its in and out points, when a master drives it.
    virtual void resetEditPoints() = 0;

    // The deck's IN or OUT point, for the channel's emulated deck: preset or reset on the deck
    // (nothing while no master drives it), and the value held, cleared while none is.
    virtual void presetEditPoint(bool in, const TessarayTimecodeValue& value) = 0;
    virtual void resetEditPoint(bool in) = 0;
    virtual TessarayTimecodeValue heldEditPoint(bool in) const = 0;
    // The auto flag, which makes the operator's record an IN to OUT record of the deck.
    virtual void setAutoOn(bool on) = 0;
};
