/*
 * Turns the wanted number of takes into one flat list of steps, four for each take, and hands it
 * to a Steps object that runs on after the function has returned. The capture manager and the
 * encoder count are fetched once beforehand and shared by the clock driver's predicate and the
 * steps' conditions. Without a channel, a capture manager or a board it writes "failed.txt" and
 * quits instead.
 */
#include "TakeSeries.h"

#include "ManualClockDriver.h"
#include "StripControls.h"

#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/record/CaptureManager.h"
#include "sdk/vcard/Rig.h"
#include "settings/ProjectSettings.h"

#include <QTimer>

#include <memory>
#include <vector>

namespace {

// Frames each take records at least; the stop click lands a few frames later.
constexpr uint32_t kTakeFrames = 10;

} // namespace

void recordTakesFromTheFirstStrip(UIManager& ui, int takes)
{
    ChannelUIManager* channel = ui.channel(0);
    const std::shared_ptr<vcard::Rig> rig = vcard::activeRig();
    if (!channel || !channel->captureManager() || !rig || rig->boards().empty()) {
        writeResultFile("failed.txt", "no channel on a board\n");
        // The zero timer puts the quit off to the event loop, after this function has returned.
        QTimer::singleShot(0, &ui, [&ui] { ui.quit(); });
        return;
    }
    CaptureManager* capture = channel->captureManager();
    auto* errors = new ReportedErrors(&ui);
    errors->watch(*capture, false);
    chooseProRes(*channel);
    capture->load();
    const size_t encoders = channel->projectSettingsObject()->numEncoders();
    auto clock = std::make_shared<ManualClockDriver>(
        rig->boards().front(), [capture, encoders] { return readyForTheNextFrame(*capture, encoders); });

    const auto recording = [capture] { return capture->isRecording(); };
    const auto notRecording = [capture] { return !capture->isRecording(); };
    std::vector<Steps::Step> steps;
    for (int take = 0; take < takes; ++take) {
        steps.push_back({"the channel is ready for the next take", [channel] { return readyForATake(*channel); },
                         [channel] { return clickStripButton(*channel, "recordButton"); }});
        steps.push_back({"the take starts", recording, [] { return true; }});
        // The count is a minimum because the counter may pass 10 between two looks; an equality
        // test could miss it.
        steps.push_back({"the take records its frames", [capture] { return elapsedFrames(*capture) >= kTakeFrames; },
                         [channel] { return clickStripButton(*channel, "stopButton"); }, notRecording});
        steps.push_back({"the take stops", notRecording, [] { return true; }});
    }
    // The steps hold the channel and its capture manager, which live as long as the program does.
    new Steps(ui, *errors, std::move(steps), [clock] { clock->stop(); });
}
