#pragma once
// The scaler of the output graphs: a threaded node (five instances) that converts every frame's
// picture from one video standard to another (ConvertFrame, in stripes on the pool) and hands on
// a new frame carrying the converted picture; the incoming frame keeps its own.

#include "filter/FrameGeometry.h"
#include "filter/TessarayThreadedFilter.h"

class TessarayAllocator;

struct ScaleFilterSettings : TessarayFilterSettings {
    ScaleFilterSettings() = default;
    ScaleFilterSettings(const FrameGeometry& from, const FrameGeometry& to, TessarayPixelFormat_t format,
                        std::shared_ptr<TessarayAllocator> pictures)
        : source(from)
        , destination(to)
        , pixelFormat(format)
        , allocator(std::move(pictures))
    {
    }

    FrameGeometry source;      // of the incoming pictures
    FrameGeometry destination; // of the pictures made
    TessarayPixelFormat_t pixelFormat = -1; // the same on both sides
    std::shared_ptr<TessarayAllocator> allocator; // the pictures made come from here
    int32_t aspectMode = 5; // ConvertFrame's: 5 letterboxes 4K and halves UHD into 1080
    int32_t stripes = 4;
};

class ThreadedScaleFilter : public TessarayThreadedFilter {
public:
    static constexpr size_t kInstances = 5;

    // Five instances and one output, whatever `count` says.
    ThreadedScaleFilter(size_t count, std::string name);

protected:
    std::unique_ptr<Inst> createInst(const TessarayFilterSettings* settings) override;

private:
    class ScaleInst;

    std::atomic<bool> m_failing{false}; // a run of frames that cannot be scaled is logged once
};
