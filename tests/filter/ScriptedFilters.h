#pragma once
// Filters whose per-frame work a test scripts: a serial filter and a threaded one whose
// instances run a given function, count how many run at once, note the settings they were made
// with for each frame, and can be held at a gate until the test opens it for their frame.

#include "filter/TessaraySerialFilter.h"
#include "filter/TessarayThreadedFilter.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>

using FrameWork = std::function<std::shared_ptr<TessarayFrame>(std::shared_ptr<TessarayFrame>)>;

inline std::shared_ptr<TessarayFrame> unchanged(std::shared_ptr<TessarayFrame> frame) { return frame; }

// Frame ids whose processing may finish; closed for every id until opened.
class Gates {
public:
    void open(uint64_t id)
    {
        std::lock_guard hold(m_lock);
        m_open.insert(id);
        m_changed.notify_all();
    }
    void openAll()
    {
        std::lock_guard hold(m_lock);
        m_all = true;
        m_changed.notify_all();
    }
    void pass(uint64_t id)
    {
        std::unique_lock hold(m_lock);
        m_changed.wait(hold, [&] { return m_all || m_open.count(id) != 0; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::set<uint64_t> m_open;
    bool m_all = false;
};

class ScriptedSerialFilter : public TessaraySerialFilter {
public:
    ScriptedSerialFilter(size_t outputs, std::string name, FrameWork work)
        : TessaraySerialFilter(outputs, std::move(name))
        , m_work(std::move(work))
    {
    }
    std::atomic<int> processed{0};

protected:
    std::shared_ptr<TessarayFrame> process(std::shared_ptr<TessarayFrame> frame) override
    {
        ++processed;
        return m_work(std::move(frame));
    }

private:
    FrameWork m_work;
};

class ScriptedThreadedFilter : public TessarayThreadedFilter {
public:
    ScriptedThreadedFilter(size_t instances, size_t outputs, std::string name, FrameWork work,
                           Gates* gates = nullptr, bool initFails = false)
        : TessarayThreadedFilter(instances, outputs, std::move(name))
        , m_work(std::move(work))
        , m_gates(gates)
        , m_initFails(initFails)
    {
    }

    std::atomic<int> running{0};
    std::atomic<int> peakRunning{0};
    std::atomic<int> processed{0};
    // Instances alive, kept outside the filter so a test can watch it go.
    std::shared_ptr<std::atomic<int>> instancesAlive = std::make_shared<std::atomic<int>>(0);

    // The settings record of the opening that made the instance which processed the frame.
    const TessarayFilterSettings* settingsUsedFor(uint64_t id)
    {
        std::lock_guard hold(m_settingsLock);
        return m_settingsUsed.at(id);
    }

protected:
    class Instance : public Inst {
    public:
        explicit Instance(ScriptedThreadedFilter* owner)
            : Inst(owner)
            , m_filter(owner)
            , m_alive(owner->instancesAlive)
        {
            ++*m_alive;
        }
        ~Instance() override { --*m_alive; }
        bool init(const TessarayFilterSettings* settings) override
        {
            m_settings = settings;
            return !m_filter->m_initFails;
        }
        std::shared_ptr<TessarayFrame> process(std::shared_ptr<TessarayFrame> frame) override
        {
            {
                std::lock_guard hold(m_filter->m_settingsLock);
                m_filter->m_settingsUsed[frame->frameId()] = m_settings;
            }
            const int now = ++m_filter->running;
            for (int peak = m_filter->peakRunning; now > peak && !m_filter->peakRunning.compare_exchange_weak(peak, now);)
                ;
            if (m_filter->m_gates)
                m_filter->m_gates->pass(frame->frameId());
            auto result = m_filter->m_work(std::move(frame));
            ++m_filter->processed;
            --m_filter->running;
            return result;
        }

    private:
        ScriptedThreadedFilter* m_filter;
        std::shared_ptr<std::atomic<int>> m_alive;
        const TessarayFilterSettings* m_settings = nullptr;
    };

    std::unique_ptr<Inst> createInst(const TessarayFilterSettings* settings) override
    {
        auto instance = std::make_unique<Instance>(this);
        if (!instance->init(settings))
            return nullptr;
        return instance;
    }

private:
    FrameWork m_work;
    Gates* m_gates;
    bool m_initFails;
    std::mutex m_settingsLock;
    std::map<uint64_t, const TessarayFilterSettings*> m_settingsUsed;
};
