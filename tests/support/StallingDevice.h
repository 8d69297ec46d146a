#pragma once
// A write-only device whose writes wait until it is let go, as a stalled disk or client's would.

#include <QIODevice>

#include <condition_variable>
#include <mutex>

class StallingDevice final : public QIODevice {
public:
    StallingDevice() { open(QIODevice::WriteOnly); }
    // Whether a write has come and waits.
    bool writing()
    {
        std::lock_guard hold(m_lock);
        return m_writing;
    }
    void letGo()
    {
        std::lock_guard hold(m_lock);
        m_letGo = true;
        m_changed.notify_all();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override
    {
        std::unique_lock hold(m_lock);
        m_writing = true;
        m_changed.wait(hold, [this] { return m_letGo; });
        return length;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_writing = false;
    bool m_letGo = false;
};
