#include "StripRecording.h"

#include "capture/TessarayCaptureMgr.h"
#include "sdk/vcard/Rig.h"
#include "qtui/ui/CaptureManager.h"
#include "qtui/ui/CaptureMessages.h"
#include "qtui/ui/ChannelUIManager.h"
#include "qtui/ui/UIManager.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/DriveAssignmentSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/ProjectSettings.h"
#include "utils/MediaCodes.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// "local_disk_e": the drive the test binds in prefs.ini.
constexpr int32_t kDriveE = 54;

// The program's window: the one that shows the channels.
QQuickWindow* window()
{
    for (QWindow* candidate : QGuiApplication::topLevelWindows())
        if (auto* quick = qobject_cast<QQuickWindow*>(candidate); quick && quick->isVisible())
            return quick;
    return nullptr;
}

// The item named `name` under `item` (in the visual tree) inside a strip that shows `channel`.
QQuickItem* findInStrip(QQuickItem* item, const ChannelUIManager* channel, const char* name, bool inStrip)
{
    inStrip = inStrip || item->property("channel").value<QObject*>() == channel;
    if (inStrip && item->objectName() == QLatin1String(name))
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findInStrip(child, channel, name, inStrip))
            return found;
    return nullptr;
}

QObject* stripButton(const ChannelUIManager* channel, const char* name)
{

    QQuickWindow* view = window();
    return view ? findInStrip(view->contentItem(), channel, name, false) : nullptr;
}

// What became of the last click, and the errors the channel reported, for the failure report.
std::string g_lastClick = "no click";
bool g_errorReported = false;

bool click(const ChannelUIManager* channel, const char* name)
{
    QObject* button = stripButton(channel, name);
    const bool clicked =
        button && button->property("enabled").toBool() && QMetaObject::invokeMethod(button, "clicked");
    g_lastClick = std::string(name) + (!button ? " not found" : clicked ? " clicked" : " disabled");
    return clicked;
}

uint32_t elapsedFrames(const CaptureManager& capture)
{
    TessarayTimecode elapsed;
    capture.engine()->getElapsedTimecode(elapsed);
    return elapsed.toFrames();
}

void writeText(const std::string& name, const std::string& text)
{
    const std::string temporary = name + ".tmp";
    std::ofstream(temporary) << text;
    std::rename(temporary.c_str(), name.c_str());
}

// Steps run one after another, each once its condition holds.
class Steps : public QObject {
public:
    struct Step {
        const char* name;
        std::function<bool()> ready;
        // What to do once ready; false fails the step.
        std::function<bool()> then;
        // Whether the condition can no longer come; none: it can always still come.
        std::function<bool()> lost = {};
    };

    // `tick` runs before every look at the next step: it lets the input's next frame come.
    Steps(UIManager& ui, std::function<void()> tick, std::vector<Step> steps)
        : QObject(&ui), m_ui(ui), m_tick(std::move(tick)), m_steps(std::move(steps))
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &Steps::poll);
        m_timer.start();
    }

private:
    void poll()
    {
        if (m_next == m_steps.size())
            return;
        m_tick();
        Step& step = m_steps[m_next];
        // A step waits as long as its condition may still come; the test's own time limit ends
        // a run that hangs.
        if (g_errorReported || (step.lost && step.lost()))
            return finish(step.name);
        if (step.ready()) {
            if (!step.then())
                return finish(step.name);
            ++m_next;
            if (m_next == m_steps.size())
                finish(nullptr);
        }
    }

    void finish(const char* failedStep)
    {
        m_timer.stop();
        m_next = m_steps.size();
        if (failedStep)
            writeText("failed.txt", std::string(failedStep) + " (" + g_lastClick + ")\n");
        else
            writeText("recorded.txt", "done\n");
        m_ui.quit();
    }

    UIManager& m_ui;
    std::function<void()> m_tick;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    QTimer m_timer;
};

} // namespace

void recordFromTheFirstStrip(UIManager& ui)
{
    ChannelUIManager* channel = ui.channel(0);
    if (!channel || !channel->captureManager()) {
        writeText("failed.txt", "no channel\n");
        QTimer::singleShot(0, &ui, [&ui] { ui.quit(); });
        return;
    }
    CaptureManager& capture = *channel->captureManager();
    QObject::connect(&capture, &CaptureManager::captureError, [](const QString& spec, int code, const QString& data) {
        g_lastClick += ", then: " + captureMessageText(spec, code, data).toStdString();
        g_errorReported = true;
    });
    // ProRes in a QuickTime movie on E:, for the first encoder only; the channel loads again
    // with it.
    const std::vector<EncodeSettings*>& encoders = channel->projectSettingsObject()->encoderList();
    for (size_t i = 0; i < encoders.size(); ++i)
        encoders[i]->setEnabled(i == 0);
    encoders[0]->setActiveCodec(TsyCodec::ProRes);
    encoders[0]->setActiveWrapper(TsyWrapper::MOV);
    channel->channelSettings()->driveAssignments(0)->setActivePrimaryDrivePos(kDriveE);
    capture.load();

    // The steps run after this call returns: they hold the channel and its capture manager,
    // which live as long as the program does.
    CaptureManager* manager = &capture;
    // The rig's clock is manual: a frame comes only once the first encoder has coded and written
    // the last, so that a slow (sanitized, loaded) machine never drops one.
    const auto tick = [manager] {
        TessarayCaptureMgr& engine = *manager->engine();
        const std::shared_ptr<vcard::Rig> rig = vcard::activeRig();
        if (rig && !rig->boards().empty() && engine.getNumQueuedEnc(0) + engine.getNumQueuedWrite(0) < 2)
            rig->boards().front()->advance(1);
    };
    new Steps(ui, tick,
              {
                  {"the channel loads", [manager] { return manager->isLoaded(); },
                   [channel] { return click(channel, "recordButton"); }},
                  {"the take starts", [manager] { return manager->isRecording(); }, [] { return true; }},
                  {"a hundred frames are recorded", [manager] { return elapsedFrames(*manager) >= 100; },
                   [] {
                       // The offscreen platform draws nothing to grab; a display server does.
                       QQuickWindow* view = window();
                       const QImage shot = view && view->isExposed() ? view->grabWindow() : QImage();
                       return shot.isNull() || shot.save("recording.png");
                   },
                   [manager] { return !manager->isRecording(); }},
                  {"the take lists its file", [manager] { return !manager->recordFileListXml().empty(); },
                   [channel, manager] {
                       writeText("list.xml", manager->recordFileListXml());
                       return click(channel, "stopButton");
                   }},
                  {"the take stops", [manager] { return !manager->isRecording(); }, [] { return true; }},
              });
}
