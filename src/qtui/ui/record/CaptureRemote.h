#pragma once
// The channel's control of a remote deck as its capture manager sees it, while the channel is
// the RS-422 master: an insert edit that prerolls the local playback and the deck together, and
// takes whose ranges the deck is cued to one after another. Once the deck has cued a range the
// controller calls CaptureManager::onRemoteCueComplete with its in and out points.

#include "utils/EditList.h"

class QObject;

class CaptureRemote {
public:
    virtual ~CaptureRemote() = default;

    // The control as QML sees it (the capture manager's `remote`); none when it has no QML face.
    virtual QObject* remoteObject() { return nullptr; }

    // Starts the insert take itself; false when it cannot.
    virtual bool startInsert(bool previewOnly) = 0;
    // A deck is attached as the channel's master.
    virtual bool hasDeckControlMaster() const = 0;
    // Cues the deck to each range of the list in turn.
    virtual void inOutRecord(const TessarayEditList& list) = 0;
    // Cues the deck to its in point.
    virtual void recordRange() = 0;
    // Ranges are still waiting to be cued; clearPendingEditList drops them.
    virtual bool hasPendingEditList() const = 0;
    virtual void clearPendingEditList() = 0;
};
