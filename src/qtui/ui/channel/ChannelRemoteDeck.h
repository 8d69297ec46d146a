#pragma once
// The channel's control of an external deck while its RS-422 mode is master, as the channel
// holds it: the object QML reaches as the channel's `remote`, the face the channel's capture
// manager records through, and the receiver of the reports of the deck-control master that the
// deck-control system builds for the channel. The controller itself lives in a library above the
// channel's (it drives the deck-control master, whose library builds on the channel's), so the
// channel only holds it through this face.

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
};
