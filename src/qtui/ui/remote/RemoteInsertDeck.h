#pragma once
// The channel's remote deck controller as the channel's insert recording and edit-points
// synchronizer use it, and the hook-up of the two: the channel gets the deck, and the capture
// manager's insert start reaches the channel's insert recording through the controller.

#include "qtui/ui/channel/InsertDeck.h"

class ChannelUIManager;
class RemoteController;

class RemoteInsertDeck final : public InsertDeck {
    Q_OBJECT

public:
    // A child of `remote`, relaying its signals.
    explicit RemoteInsertDeck(RemoteController& remote);

    bool hasMaster() const override;
    bool cueing() const override;
    bool playing() const override;
    int pendingCue() const override;
    void setInsertRunning(bool running) override;
    void clearReachedLatches() override;
    unsigned prerollSeconds() const override;
    void preroll() override;
    void play() override;
    void stop() override;
    void goToTimecode(const TessarayTimecodeValue& timecode) override;
    void presetIn(const TessarayTimecodeValue& timecode) override;
    void presetOut(const TessarayTimecodeValue& timecode) override;
    bool inSet() const override;
    bool outSet() const override;
    TessarayTimecodeValue inPoint() const override;
    TessarayTimecodeValue outPoint() const override;
    int32_t timecodeBase() const override;
    QString currentTimecodeText() const override;
    TessarayTimecodeValue currentTimecode() const override;

private:
    RemoteController& m_remote;
};

// Attaches `remote` to `channel`'s insert editing.
void attachInsertEditing(ChannelUIManager& channel, RemoteController& remote);
