// The chain a video item draws through: the overlays go over the picture and over the
// highlighting tools, never over the tools that replace the picture.

#include "qtui/ui/preferences/preview/AnalysisManager.h"
#include "qtui/ui/preferences/preview/PreviewChain.h"
#include "qtui/ui/preferences/preview/overlays/OverlayTexture.h"
#include "settings/OverlaySettings.h"

#include "GlContext.h"

#include <gtest/gtest.h>

namespace {

// Builds a preview chain for a tool and an overlay setting, then looks at the type of the
// outermost object. An OverlayTexture there means the overlays are drawn over the result. With the
// grid on, Histogram, Scope and Waveform are expected without it; with no overlay on, even a plain
// picture gets none.
class PreviewChainTest : public GlTest {};

TEST_F(PreviewChainTest, OverlaysAreLeftOutOnlyWhereAToolReplacesThePicture)
{
    const struct {
        AnalysisManager::Tool tool;
        bool overlaysOn;
        bool overlaid;
    } cases[] = {
        {AnalysisManager::None, true, true},       {AnalysisManager::Edge, true, true},
        {AnalysisManager::Clipping, true, true},   {AnalysisManager::Histogram, true, false},
        {AnalysisManager::Scope, true, false},     {AnalysisManager::Waveform, true, false},
        {AnalysisManager::None, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.tool << (c.overlaysOn ? ", grid on" : ", nothing on"));
        AnalysisManager analysis;
        analysis.setTool(c.tool);
        OverlaySettings overlays;
        // The grid stands in for the overlays: switching it on is enough to ask for the layer.
        overlays.grid()->setEnabled(c.overlaysOn);
        const auto chain = buildPreviewChain({nullptr, nullptr, &analysis, &overlays}, false, QSize(64, 36),
                                             QSize(32, 18), QSize(64, 36), 16.0 / 9.0);
        // A null chain would fail the cast below too, and so pass the rows that expect no overlay.
        ASSERT_NE(chain, nullptr);
        EXPECT_EQ(dynamic_cast<OverlayTexture*>(chain.get()) != nullptr, c.overlaid);
    }
}

} // namespace
