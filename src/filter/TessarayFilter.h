#pragma once
// A node of a channel's filter graph. Frames enter the head by push(); each node works on the
// frame and hands the frame it made to the nodes attached to its outputs (deliver). Nodes live
// in shared references: an output slot holds its downstream node, and the graph's builder holds
// every node it made.
//
// States: Idle -> open -> Open -> run -> Running -> stop -> Open -> close -> Idle. run, stop and
// close travel down the whole tree, parents before children; open and attach act on one node.
// Every refusal is a false result, logged as "<name>: ..." where the table of the node says so.
//
// Locks: the node lock is held while run, stop and close visit the outputs, while deliver pushes
// into them, and during attach and detachAll, so locks are always taken parent before child and
// frames leave a node one at a time. The state and the enabled flag are read without it.

#include "base/TessarayCritSec.h"
#include "filter/TessarayFilterRecords.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TessarayFrame;

enum class FilterState : int32_t { Idle = 0, Open = 1, Running = 2 };

class TessarayFilter : public std::enable_shared_from_this<TessarayFilter> {
public:
    TessarayFilter(size_t outputCount, std::string name);
    virtual ~TessarayFilter();
    TessarayFilter(const TessarayFilter&) = delete;
    TessarayFilter& operator=(const TessarayFilter&) = delete;

    // Idle -> Open; the base ignores the settings (null for none).
    virtual bool open(const TessarayFilterSettings* settings);
    virtual bool close();
    virtual bool run();
    virtual bool enable();
    virtual bool disable();
    virtual bool stop();
    // Takes one reference to the frame and releases it before returning.
    virtual bool push(std::shared_ptr<TessarayFrame> frame) = 0;
    // Codes 0 and 1 disable and enable a Running node; filters with their own records handle
    // code 2 first and pass the other codes here.
    virtual bool command(const TessarayFilterCmd& cmd);
    // Puts `filter` into output slot `index` (replacing what was there); the node must be Open.
    virtual bool attach(std::shared_ptr<TessarayFilter> filter, size_t index);
    // Empties every slot of the Idle subtree.
    virtual bool detachAll();

    const std::string& name() const { return m_name; }
    FilterState state() const { return m_state.load(std::memory_order_acquire); }
    bool isOpen() const { return state() == FilterState::Open; }
    bool isEnabled() const { return m_enabled.load(std::memory_order_relaxed); }
    size_t outputCount() const { return m_outputs.size(); }

protected:
    // Hands the frame to every attached output, all of them even when one refuses; true when
    // every one accepted it (and when none is attached). Refused while the node is not Running.
    bool deliver(std::shared_ptr<TessarayFrame> frame);
    void setState(FilterState state) { m_state.store(state, std::memory_order_release); }
    const char* logName() const { return m_name.c_str(); }

private:
    // Calls `step` on every attached output in index order under the node lock; true when all
    // of them succeeded. With `untilRefused` the outputs after the first refusal are not called.
    bool visitOutputs(bool (TessarayFilter::*step)(), bool untilRefused);

    std::atomic<FilterState> m_state{FilterState::Idle};
    std::vector<std::shared_ptr<TessarayFilter>> m_outputs;
    TessarayCritSec m_lock;
    std::string m_name;
    std::atomic<bool> m_enabled{true};
};
