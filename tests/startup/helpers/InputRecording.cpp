#include "InputRecording.h"

#include "CardClockPace.h"
#include "StripControls.h"
#include "WindowItems.h"

#include "encode/ProResGlue.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/record/CaptureManager.h"
#include "settings/EncodeSettings.h"
#include "settings/ProjectSettings.h"
#include "system/TessarayCardOverheatingGuard.h"
#include "system/TessaraySystem.h"
#include "utils/MediaCodes.h"
#include "videoio/VideoIOManager.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// While the run waits for the take to be stopped by something else, the board ticks at about
// this pace: the take stays live without the files growing large.
constexpr std::chrono::milliseconds kSlowTick{250};

ChannelUIManager* firstRecordingChannel(UIManager& ui)
{
    const std::vector<ChannelUIManager*> channels =
        channelsWhere(ui, [](const ChannelUIManager& channel) { return channel.captureManager() != nullptr; });
    return channels.empty() ? nullptr : channels.front();
}

// The cards' overheating guards look once a minute: each one running looks at once, as at its
// next minute, so that a take a hot card is to stop waits for no clock.
void letTheOverheatingGuardsLook()
{
    if (!g_system)
        return;
    const VideoIOManager& devices = g_system->videoDevices();
    for (size_t i = 0; i < devices.deviceCount(); ++i)
        if (TessarayCardOverheatingGuard* guard = devices.device(i).overheatingGuard(); guard && guard->isRunning())
            guard->onTimer();
}

void quitFailed(UIManager& ui, const char* why)
{
    writeResultFile("failed.txt", std::string(why) + "\n");
    QTimer::singleShot(0, &ui, [&ui] { ui.quit(); });
}

} // namespace

void setUpTheFirstInput(UIManager& ui, int resolution, int frameRate, const std::string& codec)
{
    ChannelUIManager* channel = firstRecordingChannel(ui);
    if (!channel || (codec != "prores" && codec != "uncompressed"))
        return quitFailed(ui, "no recording channel, or an unknown codec");
    setUpInput(*channel, resolution, frameRate);
    chooseProRes(*channel, TsyProResQuality::HQ);
    if (codec == "uncompressed") {
        EncodeSettings& encoder = *channel->projectSettingsObject()->encoderList().front();
        encoder.setActiveCodec(TsyCodec::Uncompressed);
        encoder.setActiveQuality(kUncompressedQuality);
        encoder.setActiveWrapper(TsyWrapper::MOV);
    }
    writeResultFile("set-up.txt", "done\n");
    QTimer::singleShot(0, &ui, [&ui] { ui.quit(); });
}

void recordFromTheFirstInput(UIManager& ui, int frames, std::optional<size_t> pacingEncoders, TakeEnd end)
{
    ChannelUIManager* channel = firstRecordingChannel(ui);
    if (!channel)
        return quitFailed(ui, "no channel on a board");
    CaptureManager* capture = channel->captureManager();
    auto* errors = new ReportedErrors(&ui);
    errors->watch(*capture, false);
    capture->load();
    const size_t encoders = pacingEncoders.value_or(channel->projectSettingsObject()->numEncoders());
    // Until the record click the clock keeps its own pace; from then on it ticks once the last
    // frame is all but written, slowly when the take waits to be stopped by something else.
    const auto takePace = [capture, encoders, frames] {
        if (frames == 0)
            std::this_thread::sleep_for(kSlowTick);
        return readyForTheNextFrame(*capture, encoders);
    };
    auto list = std::make_shared<std::string>();
    auto elapsed = std::make_shared<uint32_t>(0);
    const auto recording = [capture] { return capture->isRecording(); };
    const auto notRecording = [capture] { return !capture->isRecording(); };
    const auto note = [capture, list, elapsed] {
        *list = capture->recordFileListXml();
        *elapsed = elapsedFrames(*capture);
    };
    std::vector<Steps::Step> steps = {
        {"the channel is ready for a take", [channel] { return readyForATake(*channel); },
         [channel, takePace] {
             setCardClockCondition(takePace);
             return clickStripButton(*channel, "recordButton");
         }},
        {"the take starts", recording, [] { return true; }},
    };
    if (frames > 0 && end == TakeEnd::TerminationSignal) {
        // The program is asked to end from outside, as a service manager does; what it does
        // then is its own shutdown's, which the run only waits for.
        steps.push_back({"the take records its frames",
                         [capture, frames] {
                             return elapsedFrames(*capture) >= uint32_t(frames) &&
                                    !capture->recordFileListXml().empty();
                         },
                         [note, list, elapsed] {
                             note();
                             writeResultFile("list.xml", *list);
                             writeResultFile("takes.txt", std::to_string(*elapsed) + "\n");
                             // The shutdown waits for the take's last frames, which the clock
                             // then ticks in at its own pace, as a card's does.
                             QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                                              [] { setCardClockCondition({}); });
                             return kill(getpid(), SIGTERM) == 0;
                         }});
        steps.push_back({"the program ends", [] { return false; }, [] { return true; }});
    } else if (frames > 0)
        steps.push_back({"the take records its frames",
                         [capture, frames] {
                             return elapsedFrames(*capture) >= uint32_t(frames) &&
                                    !capture->recordFileListXml().empty();
                         },
                         [channel, note] {
                             note();
                             return clickStripButton(*channel, "stopButton");
                         },
                         notRecording});
    else
        // The list is noted while the take runs: once it stops, the channel may load anew.
        steps.push_back({"the take has a file list", [capture] { return !capture->recordFileListXml().empty(); },
                         [note] {
                             note();
                             letTheOverheatingGuardsLook();
                             return true;
                         },
                         notRecording});
    steps.push_back({"the take stops", notRecording, [list, elapsed, capture, errors] {
                         writeResultFile("list.xml", *list);
                         writeResultFile("takes.txt", std::to_string(*elapsed) + " " +
                                                          std::to_string(errors->drops(*capture)) + "\n" +
                                                          firstBoardClockLine());
                         return true;
                     }});
    if (frames == 0)
        steps.push_back({"the window tells the operator", [] { return shownItem("popupText") != nullptr; }, [] {
                             writeResultFile("popup.txt",
                                             shownItem("popupText")->property("text").toString().toStdString() + "\n");
                             return true;
                         }});
    // The steps hold the channel and its capture manager, which live as long as the program does.
    new Steps(ui, *errors, std::move(steps), [] { setCardClockCondition({}); });
}
