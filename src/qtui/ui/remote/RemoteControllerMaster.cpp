/*
 * Puts the RemoteDeckMaster interface in front of a real deck-control master, so the remote
 * controller depends on neither the master's class nor the deck-control system. Commands and reads
 * pass straight through to the master, which holds the deck state; the adapter holds only a shared
 * pointer to it. The interface's single speed command is spread over the master's six motion
 * calls. Two free functions produce the adapter: one wraps a given master, the other returns a
 * function that finds a channel's master anew at each call.
 */
#include "qtui/ui/remote/RemoteControllerMaster.h"

#include "deckctrl/TessarayDeckCtrlMaster.h"
#include "deckctrl/TessarayDeckCtrlSystem.h"

namespace {

class DeckCtrlMasterFace final : public RemoteDeckMaster {
public:
    // Sharing ownership keeps the master alive as long as this face is held. The methods
    // dereference it unchecked, so it must not be null; makeRemoteControllerMaster tests for that
    // before constructing one.
    explicit DeckCtrlMasterFace(std::shared_ptr<TessarayDeckCtrlMaster> master)
        : m_master(std::move(master))
    {
    }

    void postCmd(int key) override { m_master->postCmd(key); }
    void cueUpWithData(const TessarayTimecodeValue& tc) override { m_master->cueUpWithData(tc); }
    void setInPoint(const TessarayTimecodeValue& tc) override { m_master->setInPoint(tc); }
    void setOutPoint(const TessarayTimecodeValue& tc) override { m_master->setOutPoint(tc); }
    void setAudioInPoint(const TessarayTimecodeValue& tc) override { m_master->setAudioInPoint(tc); }
    void setAudioOutPoint(const TessarayTimecodeValue& tc) override { m_master->setAudioOutPoint(tc); }
    void setPrerollTime(uint16_t seconds) override { m_master->setPrerollTime(seconds); }
    void speedCmd(int key, float speed) override
    {
        // The last hex digit picks jog (1), var (2) or shuttle (3), the one before it forward (1)
        // or reverse (2): 0x2122 is var in reverse. The direction thus comes from the key alone,
        // and another key sends nothing.
        switch (key) {
        case 0x2111:
            m_master->jogForward(speed);
            break;
        case 0x2121:
            m_master->jogReverse(speed);
            break;
        case 0x2112:
            m_master->varForward(speed);
            break;
        case 0x2122:
            m_master->varReverse(speed);
            break;
        case 0x2113:
            m_master->shuttleForward(speed);
            break;
        case 0x2123:
            m_master->shuttleReverse(speed);
            break;
        default:
            break;
        }
    }
    void setAssembleEdit(bool on) override { m_master->setAssembleEdit(on); }
    void setInsertTimecode(bool on) override { m_master->setInsertTimecode(on); }
    void setInsertVideo(bool on) override { m_master->setInsertVideo(on); }
    void setInsertAudio(const std::set<uint8_t>& channels) override { m_master->setInsertAudio(channels); }
    void signalTick() override { m_master->signalTick(); }

    uint8_t statusByte(int byte) const override { return m_master->getStatusByte(byte); }
    bool cassetteIn() const override { return m_master->isExtendedStatus(); }
    bool connected() const override { return m_master->isConnected(); }
    bool portOpen() const override { return m_master->isStarted(); }
    bool getInPoint(TessarayTimecodeValue& tc) const override { return m_master->getInPoint(tc); }
    bool getOutPoint(TessarayTimecodeValue& tc) const override { return m_master->getOutPoint(tc); }
    bool getAudioInPoint(TessarayTimecodeValue& tc) const override { return m_master->getAudioInPoint(tc); }
    bool getAudioOutPoint(TessarayTimecodeValue& tc) const override { return m_master->getAudioOutPoint(tc); }
    TessarayTimecodeValue currentTime() const override
    {
        // The master fills in a variable passed to it, so a default-constructed value is returned
        // if it writes nothing.
        TessarayTimecodeValue value;
        m_master->getCurrentTime(value);
        return value;
    }
    TessarayTimecodeValue remainingTime() const override
    {
        TessarayTimecodeValue value;
        m_master->getRemainingTime(value);
        return value;
    }
    bool assembleEdit() const override { return m_master->isAssembleEdit(); }
    bool insertTimecode() const override { return m_master->isInsertTimecode(); }
    bool insertVideo() const override { return m_master->isInsertVideo(); }
    std::set<uint8_t> insertAudio() const override { return m_master->getAudioChannels(); }
    int audioChannelCount() const override { return m_master->getAudioChannelCount(); }

private:
    std::shared_ptr<TessarayDeckCtrlMaster> m_master;
};

} // namespace

std::shared_ptr<RemoteDeckMaster> makeRemoteControllerMaster(std::shared_ptr<TessarayDeckCtrlMaster> master)
{
    return master ? std::make_shared<DeckCtrlMasterFace>(std::move(master)) : nullptr;
}

std::function<std::shared_ptr<RemoteDeckMaster>()> deckSystemMasterLookup(std::shared_ptr<TessarayDeckCtrlSystem> system,
                                                                          int channelIndex)
{
    // The returned function holds the system weakly, so keeping that function does not prolong the
    // system's life; once the system is gone the lookup gives null.
    const std::weak_ptr<TessarayDeckCtrlSystem> held = system;
    return [held, channelIndex]() -> std::shared_ptr<RemoteDeckMaster> {
        const auto deckControl = held.lock();
        // Each successful call builds a new face, so two results for the same master are different
        // pointers and comparing them does not tell whether the master changed.
        return deckControl ? makeRemoteControllerMaster(deckControl->getMaster(size_t(channelIndex))) : nullptr;
    };
}
