/*
 * Lets insert recording drive the remote controller through the InsertDeck interface. Calls go
 * directly to the controller and its signals are passed on as the deck's own, so the deck keeps no
 * state that could differ from the controller's. The attach function links both directions: the
 * channel receives the deck, and the controller receives a callback that starts the channel's
 * insert recording.
 */
#include "qtui/ui/remote/RemoteInsertDeck.h"

#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/channel/InsertRecordController.h"
#include "qtui/ui/remote/RemoteController.h"

RemoteInsertDeck::RemoteInsertDeck(RemoteController& remote) : InsertDeck(&remote), m_remote(remote)
{
    // Signals are connected to signals, so listeners of the deck hear the controller without a
    // slot in between. A signal added to InsertDeck needs its own line here, or it stays silent
    // for this deck.
    connect(&remote, &RemoteController::statusChanged, this, &InsertDeck::statusChanged);
    connect(&remote, &RemoteController::playbackStarted, this, &InsertDeck::playbackStarted);
    connect(&remote, &RemoteController::inPointReached, this, &InsertDeck::inPointReached);
    connect(&remote, &RemoteController::outPointReached, this, &InsertDeck::outPointReached);
    connect(&remote, &RemoteController::inPointChanged, this, &InsertDeck::inPointChanged);
    connect(&remote, &RemoteController::outPointChanged, this, &InsertDeck::outPointChanged);
    connect(&remote, &RemoteController::currentTimecodeChanged, this, &InsertDeck::currentTimecodeChanged);
}

bool RemoteInsertDeck::hasMaster() const { return m_remote.master() != nullptr; }
bool RemoteInsertDeck::cueing() const { return m_remote.cueing(); }
bool RemoteInsertDeck::playing() const { return m_remote.playing(); }
// The cast hands the pending cue over as a plain number, the form the interface declares.
int RemoteInsertDeck::pendingCue() const { return int(m_remote.pendingCue()); }
void RemoteInsertDeck::setInsertRunning(bool running) { m_remote.setInsertRunning(running); }
void RemoteInsertDeck::clearReachedLatches() { m_remote.clearReachedLatches(); }
unsigned RemoteInsertDeck::prerollSeconds() const { return m_remote.prerollSeconds(); }
void RemoteInsertDeck::preroll() { m_remote.preroll(); }
void RemoteInsertDeck::play() { m_remote.play(); }
void RemoteInsertDeck::stop() { m_remote.stop(); }
void RemoteInsertDeck::goToTimecode(const TessarayTimecodeValue& timecode) { m_remote.goToTC(timecode); }
void RemoteInsertDeck::presetIn(const TessarayTimecodeValue& timecode) { m_remote.setInTC(timecode); }
void RemoteInsertDeck::presetOut(const TessarayTimecodeValue& timecode) { m_remote.setOutTC(timecode); }
bool RemoteInsertDeck::inSet() const { return m_remote.inPointHeld(); }
bool RemoteInsertDeck::outSet() const { return m_remote.outPointHeld(); }
TessarayTimecodeValue RemoteInsertDeck::inPoint() const { return m_remote.inPoint(); }
TessarayTimecodeValue RemoteInsertDeck::outPoint() const { return m_remote.outPoint(); }
int32_t RemoteInsertDeck::timecodeBase() const { return m_remote.timebase(); }
QString RemoteInsertDeck::currentTimecodeText() const { return m_remote.currentTimecode(); }

TessarayTimecodeValue RemoteInsertDeck::currentTimecode() const { return m_remote.currentTimecodeValue(); }

void attachInsertEditing(ChannelUIManager& channel, RemoteController& remote)
{
    // The deck is parented to the controller, which therefore deletes it; the channel is given a
    // plain pointer.
    channel.setInsertDeck(new RemoteInsertDeck(remote));
    // The channel is captured by reference, so it must still exist whenever the controller calls
    // the starter. The insert record controller is fetched at each start, not at attachment, and
    // the result of its start goes back to the controller.
    remote.setInsertStarter([&channel](bool previewOnly) {
        return channel.insertRecordController()->start(previewOnly);
    });
}
