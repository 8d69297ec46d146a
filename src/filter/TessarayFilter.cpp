#include "filter/TessarayFilter.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayFrame.h"

#include <mutex>

TessarayFilter::TessarayFilter(size_t outputCount, std::string name)
    : m_outputs(outputCount)
    , m_name(std::move(name))
{
}

TessarayFilter::~TessarayFilter() = default;

bool TessarayFilter::open(const TessarayFilterSettings*)
{
    if (state() != FilterState::Idle)
        return false;
    setState(FilterState::Open);
    return true;
}

bool TessarayFilter::close()
{
    if (state() != FilterState::Open)
        return false;
    if (!visitOutputs(&TessarayFilter::close, true))
        return false;
    setState(FilterState::Idle);
    TSY_LOG("%s: Closed", logName());
    return true;
}

bool TessarayFilter::run()
{
    if (state() != FilterState::Open) {
        TSY_LOG("%s: received run when not open", logName());
        return false;
    }
    if (!visitOutputs(&TessarayFilter::run, true))
        return false;
    setState(FilterState::Running);
    TSY_LOG("%s: Running", logName());
    return true;
}

bool TessarayFilter::stop()
{
    if (state() != FilterState::Running) {
        TSY_LOG("%s: received stop when not running", logName());
        return false;
    }
    if (!visitOutputs(&TessarayFilter::stop, false))
        return false;
    setState(FilterState::Open);
    TSY_LOG("%s: Stopped", logName());
    return true;
}

bool TessarayFilter::visitOutputs(bool (TessarayFilter::*step)(), bool untilRefused)
{
    bool accepted = true;
    std::lock_guard hold(m_lock);
    for (const auto& output : m_outputs) {
        if (!output || ((*output).*step)())
            continue;
        accepted = false;
        if (untilRefused)
            break; // later outputs stay as they are
    }
    return accepted;
}

bool TessarayFilter::enable()
{
    if (state() != FilterState::Running) {
        TSY_LOG("%s: received enable when not running", logName());
        return false;
    }
    if (!m_enabled.exchange(true))
        TSY_LOG("%s: ENABLED", logName());
    return true;
}

bool TessarayFilter::disable()
{
    if (state() != FilterState::Running) {
        TSY_LOG("%s: received disable when not running", logName());
        return false;
    }
    if (m_enabled.exchange(false))
        TSY_LOG("%s: DISABLED", logName());
    return true;
}

bool TessarayFilter::command(const TessarayFilterCmd& cmd)
{
    if (state() != FilterState::Running) {
        TSY_LOG("%s: received cmd %d when not running", logName(), cmd.code);
        return false;
    }
    switch (cmd.code) {
    case FilterCmdCode::Disable:
        disable();
        return true;
    case FilterCmdCode::Enable:
        enable();
        return true;
    default:
        return false;
    }
}

bool TessarayFilter::attach(std::shared_ptr<TessarayFilter> filter, size_t index)
{
    std::lock_guard hold(m_lock);
    if (state() != FilterState::Open) {
        TSY_LOG("%s: cannot attach to output when not open", logName());
        return false;
    }
    if (!filter) {
        TSY_LOG("%s: proc pointer is NULL", logName());
        return false;
    }
    if (index >= m_outputs.size()) {
        TSY_LOG("%s: invalid index", logName());
        return false;
    }
    m_outputs[index] = std::move(filter);
    return true;
}

bool TessarayFilter::detachAll()
{
    std::lock_guard hold(m_lock);
    if (state() != FilterState::Idle) {
        TSY_LOG("%s: cannot detach outputs when not in idle state", logName());
        return false;
    }
    for (auto& output : m_outputs) {
        if (!output)
            continue;
        if (!output->detachAll())
            return false; // this slot and the later ones stay attached
        output.reset();
    }
    return true;
}

bool TessarayFilter::deliver(std::shared_ptr<TessarayFrame> frame)
{
    if (state() != FilterState::Running) {
        TSY_LOG("%s: received push when not running", logName());
        return false;
    }
    bool accepted = true;
    std::lock_guard hold(m_lock);
    for (const auto& output : m_outputs) {
        if (output && !output->push(frame))
            accepted = false;
    }
    return accepted;
}
