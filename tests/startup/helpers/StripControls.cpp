/*
 * Gives the probe its hands and eyes on the channel strips: it searches the window's item tree,
 * clicks buttons through their signals, and reads the capture engine's state. Steps ties these
 * together: a timer polls the current step, whose condition and action are usually built from the
 * functions here, and moves on when both succeed. ReportedErrors feeds into that loop, since the
 * first error it notes fails whichever step is waiting. The last click is kept in one variable for
 * the whole program, so a failure report can name it.
 */
#include "StripControls.h"

#include "capture/CaptureMgrImpl.h"
#include "capture/TessarayCaptureMgr.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/record/CaptureManager.h"
#include "qtui/ui/record/CaptureMessages.h"
#include "sdk/vcard/Rig.h"
#include "settings/EncodeSettings.h"
#include "settings/InputSettings.h"
#include "settings/ProjectSettings.h"
#include "utils/MediaCodes.h"
#include "videoio/TessarayInputSrc.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// What became of the last click, for the failure report.
std::string g_lastClick = "no click";

// Searches depth first. Once an item's "channel" property is this channel, everything below it
// counts as inside the strip; items elsewhere are walked through but never matched, so the same
// name in another channel's strip is passed over.
QQuickItem* findInStrip(QQuickItem* item, const ChannelUIManager& channel, const char* name, bool inStrip)
{
    inStrip = inStrip || item->property("channel").value<QObject*>() == &channel;
    if (inStrip && item->objectName() == QLatin1String(name))
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findInStrip(child, channel, name, inStrip))
            return found;
    return nullptr;
}

bool buttonEnabled(const QQuickItem* button) { return button && button->property("enabled").toBool(); }

} // namespace

QQuickWindow* programWindow()
{
    for (QWindow* candidate : QGuiApplication::topLevelWindows())
        if (auto* quick = qobject_cast<QQuickWindow*>(candidate); quick && quick->isVisible())
            return quick;
    return nullptr;
}

QQuickItem* stripItem(const ChannelUIManager& channel, const char* name)
{
    QQuickWindow* window = programWindow();
    return window ? findInStrip(window->contentItem(), channel, name, false) : nullptr;
}

// Invokes the button's "clicked" signal directly, with no mouse event. The enabled state is
// therefore checked here, since the signal could be emitted on a disabled button as well.
bool clickStripButton(const ChannelUIManager& channel, const char* name)
{
    QQuickItem* button = stripItem(channel, name);
    const bool clicked = buttonEnabled(button) && QMetaObject::invokeMethod(button, "clicked");
    g_lastClick = std::string(name) + (!button ? " not found" : clicked ? " clicked" : " disabled");
    return clicked;
}

std::vector<ChannelUIManager*> channelsWhere(UIManager& ui, const std::function<bool(const ChannelUIManager&)>& holds)
{
    std::vector<ChannelUIManager*> channels;
    for (size_t i = 0; i < ui.count(); ++i)
        if (ChannelUIManager* channel = ui.channel(i); channel && holds(*channel))
            channels.push_back(channel);
    return channels;
}

ChannelUIManager* firstRecordingChannelOnThePages(UIManager& ui)
{
    const std::vector<ChannelUIManager*> channels =
        channelsWhere(ui, [](const ChannelUIManager& channel) { return channel.captureManager() != nullptr; });
    if (!channels.empty() && channels.front() == ui.currentChannel())
        return channels.front();
    writeResultFile("failed.txt", "the setup page would not show the first recording channel\n");
    // The quit is left to the event loop, so the caller gets its null back first.
    QTimer::singleShot(0, &ui, [&ui] { ui.quit(); });
    return nullptr;
}

bool readyToRecord(CaptureManager& capture)
{
    return capture.isLoaded() && capture.inputSource() && capture.inputSource()->isStreaming();
}

bool readyForATake(const ChannelUIManager& channel)
{
    return readyToRecord(*channel.captureManager()) && buttonEnabled(stripItem(channel, "recordButton"));
}

uint32_t elapsedFrames(CaptureManager& capture)
{
    TessarayTimecode elapsed;
    capture.engine()->getElapsedTimecode(elapsed);
    return elapsed.toFrames();
}

// Blocks until the frame jobs are done, then adds up what is still waiting for each encoder. The
// pending record jobs count towards every encoder: one pending job and one queued write make 2, so
// the answer is false, while either alone still lets the next frame come. The engine must be a
// Capture::MgrImpl, as the cast does not check it.
bool readyForTheNextFrame(CaptureManager& capture, size_t encoders)
{
    auto* engine = static_cast<Capture::MgrImpl*>(capture.engine());
    engine->waitForFrameJobs();
    for (size_t i = 0; i < encoders; ++i)
        if (engine->pendingRecordJobs() + engine->getNumQueuedEnc(i) + engine->getNumQueuedWrite(i) >= 2)
            return false;
    return true;
}

void writeResultFile(const std::string& name, const std::string& text)
{
    const std::string temporary = name + ".tmp";
    // The stream is a temporary that closes at the end of this statement, so the whole text is
    // written out before the rename.
    std::ofstream(temporary) << text;
    std::rename(temporary.c_str(), name.c_str());
}

// With no active rig, or a rig without boards, the line is made from a default ClockStats and
// keeps its form.
std::string firstBoardClockLine()
{
    const std::shared_ptr<vcard::Rig> rig = vcard::activeRig();
    const vcard::ClockStats clock =
        rig && !rig->boards().empty() ? rig->boards().front()->clockStats() : vcard::ClockStats{};
    return "clock " + std::to_string(clock.ticks) + " " + std::to_string(clock.late) + " " +
           std::to_string(clock.skipped) + "\n";
}

void setUpInput(ChannelUIManager& channel, int32_t resolution, int32_t frameRate)
{
    InputSettings& input = *channel.projectSettingsObject()->input();
    input.setActiveResolution(resolution);
    input.setActiveFrameRate(frameRate);
    input.setActivePixelFormat(TsyPixelFormat::YUV10);
    input.setFrameDropBehavior(InputSettings::DropIgnore);
}

// The channel must have at least one encoder, as the first is used without a check. Without a
// quality, the one already set stays.
void chooseProRes(ChannelUIManager& channel, std::optional<int32_t> quality)
{
    const std::vector<EncodeSettings*>& encoders = channel.projectSettingsObject()->encoderList();
    for (size_t i = 0; i < encoders.size(); ++i)
        encoders[i]->setEnabled(i == 0);
    encoders[0]->setActiveCodec(TsyCodec::ProRes);
    if (quality)
        encoders[0]->setActiveQuality(*quality);
    encoders[0]->setActiveWrapper(TsyWrapper::MOV);
}

void ReportedErrors::watch(CaptureManager& capture, bool dropsAreErrors)
{
    connect(&capture, &CaptureManager::captureError, this,
            [this, &capture, dropsAreErrors](const QString& spec, int code, const QString& data) {
                // The expected code is tested first and cleared by its first match, so it excuses
                // one report only: after expect(FileExists), a second FileExists is noted as an
                // error. While nothing is expected, the empty optional equals no code. Later
                // errors never replace the first.
                if (code == m_expected)
                    m_expected.reset();
                else if (code == TsyCaptureError::DroppedFrames && !dropsAreErrors)
                    ++m_drops[&capture];
                else if (m_first.empty())
                    m_first = captureMessageText(spec, code, data).toStdString();
            });
}

uint32_t ReportedErrors::drops(const CaptureManager& capture) const
{
    const auto counted = m_drops.find(&capture);
    return counted == m_drops.end() ? 0 : counted->second;
}

// Nothing runs inside the constructor; the first poll comes from the event loop about 10 ms later.
// The object belongs to ui, and whatever the steps and `errors` refer to must live until the run
// ends.
Steps::Steps(UIManager& ui, const ReportedErrors& errors, std::vector<Step> steps, std::function<void()> finished)
    : QObject(&ui), m_ui(ui), m_errors(errors), m_steps(std::move(steps)), m_finished(std::move(finished))
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &Steps::poll);
    m_timer.start();
}

// Takes at most one step per tick. Errors and `lost` are looked at before the condition, so a step
// fails on a noted error even if its condition holds by then.
void Steps::poll()
{
    if (m_next == m_steps.size())
        return;
    Step& step = m_steps[m_next];
    // A step waits as long as its condition may still come; the test's own time limit ends a
    // run that hangs.
    if (!m_errors.first().empty() || (step.lost && step.lost()))
        return finish(step.name);
    if (step.ready()) {
        if (!step.then())
            return finish(step.name);
        ++m_next;
        if (m_next == m_steps.size())
            finish(nullptr);
    }
}

// The timer is stopped and the index put at the end before `finished` runs, so no step can start
// again from there. The result file comes after `finished`, so whoever sees it knows that the
// cleanup is over.
void Steps::finish(const char* failedStep)
{
    m_timer.stop();
    m_next = m_steps.size();
    if (m_finished)
        m_finished();
    if (failedStep) {
        const std::string error = m_errors.first().empty() ? "" : ", then: " + m_errors.first();
        writeResultFile("failed.txt", std::string(failedStep) + " (" + g_lastClick + error + ")\n");
    } else {
        writeResultFile("recorded.txt", "done\n");
    }
    m_ui.quit();
}
