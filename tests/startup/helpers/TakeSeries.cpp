#include "TakeSeries.h"

#include "StripControls.h"

#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/record/CaptureManager.h"

#include <QTimer>

#include <vector>

namespace {

// Frames each take records at least; the stop click lands a few frames later.
constexpr uint32_t kTakeFrames = 10;

} // namespace

void recordTakesFromTheFirstStrip(UIManager& ui, int takes)
{
    ChannelUIManager* channel = ui.channel(0);
    if (!channel || !channel->captureManager()) {
        writeResultFile("failed.txt", "no channel\n");
        QTimer::singleShot(0, &ui, [&ui] { ui.quit(); });
        return;
    }
    CaptureManager* capture = channel->captureManager();
    auto* errors = new ReportedErrors(&ui);
    errors->watch(*capture, false);
    chooseProRes(*channel);
    capture->load();

    const auto recording = [capture] { return capture->isRecording(); };
    const auto notRecording = [capture] { return !capture->isRecording(); };
    std::vector<Steps::Step> steps;
    for (int take = 0; take < takes; ++take) {
        steps.push_back({"the channel is ready for the next take", [capture] { return readyToRecord(*capture); },
                         [channel] { return clickStripButton(*channel, "recordButton"); }});
        steps.push_back({"the take starts", recording, [] { return true; }});
        steps.push_back({"the take records its frames", [capture] { return elapsedFrames(*capture) >= kTakeFrames; },
                         [channel] { return clickStripButton(*channel, "stopButton"); }, notRecording});
        steps.push_back({"the take stops", notRecording, [] { return true; }});
    }
    // The steps hold the channel and its capture manager, which live as long as the program does.
    new Steps(ui, *errors, std::move(steps), {});
}
