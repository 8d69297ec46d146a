#pragma once
// Shared pieces of the filter suites: the thread pool the graphs run on, frames that count their
// releases, a sink that records what reaches it, and capture of the log lines a call writes.
// Tests wait on conditions, never on time; the bound only turns a hang into a failure.

#include "../support/LogCapture.h"
#include "../support/Waiting.h"
#include "buffers/TessarayFrame.h"
#include "filter/TessaraySinkFilter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Waits for a single event (a worker started, a frame came through).
inline bool waitUntil(const std::function<bool()>& ready)
{
    return spinUntil(ready);
}

// How often `needle` occurs in `text`.
inline int countOf(const std::string& text, const std::string& needle)
{
    int count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}

// A frame that reports its destruction to a shared tally.
struct ReleaseTally {
    explicit ReleaseTally(size_t frames)
        : releases(frames)
    {
    }
    std::vector<std::atomic<int>> releases; // by frame id
    std::atomic<int> copiesAlive{0};
};

class CountedFrame : public TessarayFrame {
public:
    CountedFrame(uint64_t id, ReleaseTally& tally)
        : TessarayFrame(id)
        , m_tally(tally)
    {
    }
    // A copy made by a filter; counted apart from the pushed frames.
    CountedFrame(const CountedFrame& other)
        : TessarayFrame(other)
        , m_tally(other.m_tally)
        , m_copy(true)
    {
        ++m_tally.copiesAlive;
    }
    ~CountedFrame() override
    {
        if (m_copy)
            --m_tally.copiesAlive;
        else
            ++m_tally.releases[frameId()];
    }

private:
    ReleaseTally& m_tally;
    bool m_copy = false;
};

// A sink that records the frames pushed into it; it can be told to refuse them.
class RecordingSink : public TessaraySinkFilter {
public:
    using TessaraySinkFilter::TessaraySinkFilter;

    bool push(std::shared_ptr<TessarayFrame> frame) override
    {
        std::lock_guard hold(m_lock);
        m_ids.push_back(frame->frameId());
        m_frames.push_back(keepFrames ? frame : nullptr);
        return !refuse;
    }
    std::vector<uint64_t> ids()
    {
        std::lock_guard hold(m_lock);
        return m_ids;
    }
    size_t count()
    {
        std::lock_guard hold(m_lock);
        return m_ids.size();
    }
    std::shared_ptr<TessarayFrame> frame(size_t index)
    {
        std::lock_guard hold(m_lock);
        return m_frames.at(index);
    }

    std::atomic<bool> refuse{false};
    std::atomic<bool> keepFrames{false};

private:
    std::mutex m_lock;
    std::vector<uint64_t> m_ids;
    std::vector<std::shared_ptr<TessarayFrame>> m_frames;
};

// Opens every node, attaches children[i] to output i of `head`, runs the head.
inline void buildAndRun(const std::shared_ptr<TessarayFilter>& head,
                        const std::vector<std::shared_ptr<TessarayFilter>>& children)
{
    ASSERT_TRUE(head->open(nullptr));
    for (size_t i = 0; i < children.size(); ++i) {
        ASSERT_TRUE(children[i]->open(nullptr));
        ASSERT_TRUE(head->attach(children[i], i));
    }
    ASSERT_TRUE(head->run());
}
