#pragma once
// A thread bound to one channel of a Bluefish444 card: it owns a card object of its own,
// attached to the card when the thread object is made and detached when it goes, and names the
// thread after the card and channel ("BluefishCard[card:channel]"). The derived thread says
// what runs on it and how it is started and stopped.

class BlueVelvet4;

#include <QThread>

#include <atomic>
#include <cstdint>
#include <memory>

namespace bluefish444::threads {

class BaseBluefishThread : public QThread {
    Q_OBJECT

public:
    BaseBluefishThread(uint64_t deviceIndex, uint64_t channelIndex, int32_t cardIndex);
    ~BaseBluefishThread() override;

    virtual void startThread() = 0;
    virtual void stopThread() = 0;
    // The thread runs and its loop has not been told to end.
    virtual bool isActive();

    // The card's black generator on this thread's output channel.
    void setBlack(bool on);
    bool isBlack();

    int32_t cardIndex() const { return m_cardIndex; }
    uint64_t channelIndex() const { return m_channelIndex; }

protected:
    BlueVelvet4* sdk() const { return m_sdk.get(); }
    bool runningFlag() const { return m_running.load(); }
    // Read by the loop each iteration and by isActive on any thread.
    void setRunningFlag(bool running) { m_running.store(running); }
    int32_t cardType() const { return m_cardType; }

private:
    std::atomic<bool> m_running{false};
    std::unique_ptr<BlueVelvet4, void (*)(BlueVelvet4*)> m_sdk;
    int32_t m_cardType = 37; // the card library's "no card" until attached
    int32_t m_cardIndex;
    uint64_t m_deviceIndex;
    uint64_t m_channelIndex;
};

} // namespace bluefish444::threads
