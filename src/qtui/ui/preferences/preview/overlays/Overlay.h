#pragma once
// A framing aid drawn over the preview's picture, in display pixels, into the framebuffer bound
// now. Overlays are built with the chain and never change afterwards.

#include <memory>
#include <vector>

class Overlay {
public:
    virtual ~Overlay() = default;
    virtual void draw() = 0;
};

// The overlays of one chain, drawn in the order they were added.
class CompositeOverlay final : public Overlay {
public:
    void add(std::unique_ptr<Overlay> overlay) { m_overlays.push_back(std::move(overlay)); }
    const std::vector<std::unique_ptr<Overlay>>& overlays() const { return m_overlays; }
    bool empty() const { return m_overlays.empty(); }

    void draw() override
    {
        for (const auto& overlay : m_overlays)
            overlay->draw();
    }

private:
    std::vector<std::unique_ptr<Overlay>> m_overlays;
};
