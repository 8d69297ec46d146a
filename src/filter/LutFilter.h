#pragma once
// A threaded node (two instances) that recolours the picture of every frame with a 3D LUT file
// and hands on a new frame carrying the recoloured picture; the input picture is never changed.
// UpdateLutSettings switches or removes the LUT while the graph runs: each instance notices the
// change at its next frame and loads the new file itself, so loading never races with another
// instance's work. Frames without a picture, and every frame while no LUT is loaded or a LUT
// cannot be applied, are handed on unchanged.

#include "filter/FrameGeometry.h"
#include "filter/TessarayThreadedFilter.h"

#include <string>

class TessarayAllocator;

struct LutFilterSettings : TessarayFilterSettings {
    FrameGeometry geometry;
    TessarayPixelFormat_t pixelFormat = -1;
    std::string lutPath; // UTF-8; empty for none
    std::shared_ptr<TessarayAllocator> allocator; // the recoloured pictures come from here
};

struct UpdateLutSettings : TessarayFilterCmd {
    UpdateLutSettings(bool lutEnabled, std::string path)
        : TessarayFilterCmd(FilterCmdCode::Update)
        , enabled(lutEnabled)
        , lutPath(std::move(path))
    {
    }
    bool enabled;        // clear: no LUT from now on
    std::string lutPath;
};

class LutFilter : public TessarayThreadedFilter {
public:
    static constexpr size_t kInstances = 2;

    explicit LutFilter(std::string name);

    // Takes the LutFilterSettings' path as the current LUT, then opens as every threaded filter.
    bool open(const TessarayFilterSettings* settings) override;
    // While Running, an UpdateLutSettings sets the current LUT path (empty when not enabled).
    bool command(const TessarayFilterCmd& cmd) override;

    std::string currentPath();

protected:
    // An instance is returned even when it could not load its LUT (it then passes frames on).
    std::unique_ptr<Inst> createInst(const TessarayFilterSettings* settings) override;

private:
    class LutInst;

    TessarayCritSec m_pathLock;
    std::string m_currentPath;
};
