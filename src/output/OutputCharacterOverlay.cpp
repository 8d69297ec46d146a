/*
 * Turns a filter that pushes its results onward into a call that returns them. setup links the
 * overlay filter to a catcher, and draw pushes one frame and blocks until the catcher has received
 * the result. The filter and catcher pointers have no lock, so setup, draw and release must not
 * overlap.
 */
#include "output/OutputCharacterOverlay.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayFrame.h"
#include "filter/OverlayFilter.h"
#include "filter/TessaraySinkFilter.h"

#include <condition_variable>
#include <mutex>

// Takes the burnt-in frame at the end of the overlay node.
class OutputCharacterOverlay::Catcher final : public TessaraySinkFilter {
public:
    Catcher() : TessaraySinkFilter("OutMgrOverlaySink") {}

    bool push(std::shared_ptr<TessarayFrame> frame) override
    {
        std::lock_guard hold(m_lock);
        // There is room for one frame only, which is enough because draw takes each result before
        // it pushes again.
        m_frame = std::move(frame);
        m_changed.notify_all();
        return true;
    }
    std::shared_ptr<TessarayFrame> take()
    {
        std::unique_lock hold(m_lock);
        m_changed.wait(hold, [this] { return m_frame != nullptr; });
        // The move leaves the member null, so the next take waits for a new frame instead of
        // returning this one again.
        return std::move(m_frame);
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::shared_ptr<TessarayFrame> m_frame;
};

OutputCharacterOverlay::OutputCharacterOverlay() = default;

OutputCharacterOverlay::~OutputCharacterOverlay()
{
    release();
}

bool OutputCharacterOverlay::setup(const FrameGeometry& geometry, TessarayPixelFormat_t pixelFormat,
                                   const TessarayOverlaySwitches& switches, const CharacterOutputSettings& layout,
                                   TessarayOutputMgr& sizes, std::shared_ptr<TessarayAllocator> pictures)
{
    release();
    m_relay = std::make_unique<OverlaySizeRelay>(sizes);
    OverlayFilterSettings settings;
    fillOverlaySettings(settings, geometry, pixelFormat, switches, layout, *m_relay, std::move(pictures));
    auto filter = std::make_shared<OverlayFilter>("OutMgrOverlay");
    auto catcher = std::make_shared<Catcher>();
    if (!filter->open(&settings) || !catcher->open(nullptr) || !filter->attach(catcher, 0) || !filter->run()) {
        filter->close();
        return false;
    }
    // The members are filled only once the whole chain runs; after a failure draw therefore passes
    // frames through.
    m_filter = std::move(filter);
    m_catcher = std::move(catcher);
    return true;
}

void OutputCharacterOverlay::relayout(const CharacterOutputSettings& layout)
{
    if (m_filter)
        m_filter->command(UpdateOverlayOutputSettings(layout));
}

std::shared_ptr<TessarayFrame> OutputCharacterOverlay::draw(std::shared_ptr<TessarayFrame> frame)
{
    // A frame the filter refuses goes on without burn-ins rather than being lost.
    if (!m_filter || !m_filter->push(frame))
        return frame;
    return m_catcher->take();
}

void OutputCharacterOverlay::release()
{
    if (!m_filter)
        return;
    // The filter is stopped, closed and let go before the relay, which its settings were filled
    // with by reference.
    m_filter->stop();
    m_filter->close();
    m_filter->detachAll();
    m_filter.reset();
    m_catcher.reset();
    m_relay.reset();
}
