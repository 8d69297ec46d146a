#pragma once
// The part of a VDCP signal port that the record and play ports share: the handles of its
// openers, the queue of commands that reader threads post and the main thread's tick carries
// out, the select and unselect that bind it to one connection's status, and the state bits and
// times it writes back after every tick. The transport operations are the subclasses'; each
// returns false when the port has no such operation or it failed, which the port reports as a
// failed command in error byte 0.

#include "deckctrl/DeckChannel.h"
#include "deckctrl/TessarayVdcpSlaveSignalPort.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

class TessarayVdcpSlaveSignalPortImpl : public TessarayVdcpSlaveSignalPort {
public:
    // Error bits the ports set: a command that failed (byte 0), a clip that is not known (byte
    // 1), a command refused in the channel's present state (byte 2).
    static constexpr uint8_t kCommandFailed = 0x08;
    static constexpr uint8_t kNotInThisState = 0x02;

    // `portNumber` is -(c + 1) for the record port of channel c and c + 1 for its play port.
    TessarayVdcpSlaveSignalPortImpl(DeckChannel& channel, int portNumber);

    // The newest opener controls the port; closing its handle gives it back to the one before.
    int openHandle() override;
    void closeHandle(int handle) override;
    // The main thread's tick: runs the queue, activates or deactivates the port as a select or
    // unselect asks, and rewrites the selecting connection's state bits and the times.
    void poll() override;
    void stop() override;
    void start() override;

    void postCmd(int handle, const VdcpPortCmd& command) override;
    void select(int handle, TessarayVdcpPortStatus* status) override;
    void unselect(int handle) override;
    std::string getActiveId() override;
    TessarayTimecode getRemainingTc() override;
    TessarayTimecode getElapsedTc() override;
    TessarayTimecode getCurrentTc() override;

protected:
    // All run on the main thread inside poll, with the port's lock held and a status set.
    virtual bool doStop() { return false; }
    virtual bool doPlay() { return false; }
    virtual bool doRecord() { return false; }
    virtual bool doStill() { return false; }
    virtual bool doContinue() { return false; }
    virtual bool doStep() { return false; }
    virtual bool doJog(int) { return false; }
    virtual bool doVariPlay(float) { return false; }
    virtual bool doRecordInit(const std::string&, const TessarayTimecode&) { return false; }
    virtual bool playCue(const VdcpPortCmd&) { return false; }
    virtual void activate() = 0;
    virtual void deactivate() = 0;

    void setStateBits(uint8_t mask, bool set);
    void setErrorBit(unsigned byte, uint8_t mask);
    bool stateBitSet(uint8_t mask);
    int portNumber() const { return m_portNumber; }
    DeckChannel& channel() { return m_channel; }

private:
    // False when the handle is not the current one (logged; the command is dropped).
    bool queue(int handle, const VdcpPortCmd& command);
    void waitDone(int handle, const VdcpPortCmd& command);
    void runQueue();
    void execute(const VdcpPortCmd& command);
    void bindStatus(TessarayVdcpPortStatus* status);
    void updateStatus();
    template <typename Field> Field copyLocked(const Field& field)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return field;
    }

    DeckChannel& m_channel;
    const int m_portNumber;
    std::mutex m_lock;
    std::condition_variable m_done;
    uint64_t m_doneCount = 0;
    bool m_stopping = false;
    int m_currentHandle = -1;
    int m_nextHandle = 0;
    std::deque<int> m_waitingHandles;
    std::deque<VdcpPortCmd> m_cmdQueue;
    bool m_active = false;
    TessarayVdcpPortStatus* m_status = nullptr;
    std::string m_activeId;
    TessarayTimecode m_remainingTc;
    TessarayTimecode m_elapsedTc;
    TessarayTimecode m_currentTc;
};
