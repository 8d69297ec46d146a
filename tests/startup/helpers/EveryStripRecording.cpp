/*
 * Sets up, then in another run records, one simultaneous take on every channel that has a capture
 * manager. The recording run is a chain of polled steps that outlives the call that builds it, so
 * its lambdas share one heap-held record of times, frame counts and file lists. The step that
 * clicks stop fills that record and the last step turns it into result files. Channels are
 * collected once, and their order ties the vectors, the report lines and the numbered list files
 * together.
 */
#include "EveryStripRecording.h"

#include "StripControls.h"

#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/record/CaptureManager.h"
#include "utils/MediaCodes.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kProResHq = 103;

using Clock = std::chrono::steady_clock;

// When the takes started and when the stop buttons were clicked, and the frames and record file
// list each take had then.
struct Takes {
    Clock::time_point started;
    Clock::time_point stopClicked;
    // Both vectors stay empty until the stop step, which appends one entry per channel in channel
    // order.
    std::vector<uint32_t> frames;
    std::vector<std::string> lists;
};

// Needs the stop step to have run, since it indexes the frames by channel. Frames date from the
// stop click, but drops are read here, after every take has stopped. A second channel with 300
// frames, no drops and 10.5 seconds gives "2 300 0 10.500000".
std::string takesReport(const std::vector<ChannelUIManager*>& channels, const Takes& takes,
                        const ReportedErrors& errors)
{
    const double seconds = std::chrono::duration<double>(takes.stopClicked - takes.started).count();
    std::string report;
    for (size_t i = 0; i < channels.size(); ++i)
        report += std::to_string(i + 1) + " " + std::to_string(takes.frames[i]) + " " +
                  std::to_string(errors.drops(*channels[i]->captureManager())) + " " + std::to_string(seconds) + "\n";
    return report + firstBoardClockLine();
}

// The channels that can record.
std::vector<ChannelUIManager*> recordingChannels(UIManager& ui)
{
    return channelsWhere(ui, [](const ChannelUIManager& channel) { return channel.captureManager() != nullptr; });
}

} // namespace

void setUpEveryStrip(UIManager& ui)
{
    for (ChannelUIManager* channel : recordingChannels(ui)) {
        setUpInput(*channel, TsyResolution::HD1080i, TsyRate::Fps59_94);
        chooseProRes(*channel, kProResHq);
    }
    writeResultFile("set-up.txt", "done\n");
    // The zero timer puts the quit off until the event loop runs, after this function has
    // returned.
    QTimer::singleShot(0, &ui, [&ui] { ui.quit(); });
}

void recordOnEveryStrip(UIManager& ui, int seconds)
{
    auto* errors = new ReportedErrors(&ui);
    const std::vector<ChannelUIManager*> channels = recordingChannels(ui);
    for (ChannelUIManager* channel : channels)
        errors->watch(*channel->captureManager(), false);
    // Without channels this is false, where all_of alone would be true, so the first step cannot
    // pass on an empty list.
    const auto every = [channels](auto holds) {
        return !channels.empty() && std::all_of(channels.begin(), channels.end(), [&](ChannelUIManager* channel) {
            return holds(*channel->captureManager());
        });
    };
    // Stops at the first click that fails, leaving the later strips unclicked.
    const auto clickEvery = [channels](const char* button) {
        return std::all_of(channels.begin(), channels.end(),
                           [button](ChannelUIManager* channel) { return clickStripButton(*channel, button); });
    };
    // Ends the timed step as failed if a take stops before its time is up.
    const auto anyStopped = [every] { return !every([](CaptureManager& c) { return c.isRecording(); }); };
    auto takes = std::make_shared<Takes>();
    // The steps run after this call returns: they hold the channels and their capture managers,
    // which live as long as the program does.
    new Steps(ui, *errors,
              {
                  {"every channel loads and its input streams", [every] { return every(readyToRecord); },
                   [clickEvery] { return clickEvery("recordButton"); }},
                  {"every take starts", [every] { return every([](CaptureManager& c) { return c.isRecording(); }); },
                   [takes] {
                       takes->started = Clock::now();
                       return true;
                   }},
                  {"the takes run their time",
                   [takes, every, seconds] {
                       // Time alone is not enough: each take must also have a file list, because
                       // the lists are noted next.
                       return Clock::now() - takes->started >= std::chrono::seconds(seconds) &&
                              every([](CaptureManager& c) { return !c.recordFileListXml().empty(); });
                   },
                   [takes, channels, clickEvery] {
                       // One time is taken for all channels, and frames and lists are noted before
                       // the click, while the takes still run.
                       takes->stopClicked = Clock::now();
                       for (ChannelUIManager* channel : channels) {
                           takes->frames.push_back(elapsedFrames(*channel->captureManager()));
                           takes->lists.push_back(channel->captureManager()->recordFileListXml());
                       }
                       return clickEvery("stopButton");
                   },
                   anyStopped},
                  {"every take stops", [every] { return every([](CaptureManager& c) { return !c.isRecording(); }); },
                   [takes, channels, errors] {
                       for (size_t i = 0; i < channels.size(); ++i)
                           writeResultFile("list" + std::to_string(i + 1) + ".xml", takes->lists[i]);
                       writeResultFile("takes.txt", takesReport(channels, *takes, *errors));
                       return true;
                   }},
              },
              {});
}
