#include "DeckControl.h"

#include "ManualClockDriver.h"
#include "PlaybackPacing.h"
#include "RecordedTake.h"
#include "StripControls.h"

#include "capture/TessarayCaptureMgr.h"
#include "playback/TessarayPlaybackMgr.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/playback/PlaybackManager.h"
#include "qtui/ui/record/CaptureManager.h"
#include "sdk/vcard/Board.h"
#include "sdk/vcard/Rig.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/ProjectSettings.h"
#include "settings/RemoteCtrlSettings.h"

#include <QTimer>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLookMs = 20;
// The least time between two frames of a manual clock: a 25-frame card's.
constexpr std::chrono::milliseconds kFramePeriod{40};
// How long the report waits for the server's last connection thread to end while none does.
constexpr int kConnectionsPatienceLooks = 10000 / kLookMs;

// The AMP server's connection threads, by the name each is given.
int ampConnectionThreads()
{
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        count += name.starts_with("DeckCtrlTCPConn");
    }
    return count;
}

bool isRecording(const ChannelUIManager& channel)
{
    CaptureManager* capture = channel.captureManager();
    TessarayCaptureMgr* engine = capture ? capture->engine() : nullptr;
    return engine && engine->isRecording();
}

// The take's video file: the first primary file that holds video, else the first one.
std::string videoFileOf(const std::string& list)
{
    const std::vector<RecordedFile> files = recordedFiles(list);
    for (const RecordedFile& file : files)
        if (file.type.find("Video") != std::string::npos)
            return file.path;
    return files.empty() ? std::string() : files.front().path;
}

class EditControllerWatch : public QObject {
public:
    explicit EditControllerWatch(UIManager& ui) : QObject(&ui), m_ui(ui), m_channel(*ui.channel(0))
    {
        paceTheManualClock();
        m_channel.channelSettings()->remoteCtrl()->setRs422Mode(RemoteCtrlSettings::Slave);
        m_channel.channelSettings()->setComPort(1);
        writeResultFile("deck-ready.txt", "ready\n");
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &EditControllerWatch::look);
        timer->start(kLookMs);
    }

private:
    // A frame comes only once the record side has all but written the last and the playback has
    // taken every tick of its output, so that a slow (sanitized, loaded) machine drops none of
    // the frames an edit records; and never sooner than a real card's would, so that a
    // controller sees a short clip play. Whether the engine plays is noted at each frame: the
    // interface thread may be too busy to see a short clip play.
    void paceTheManualClock()
    {
        CaptureManager* capture = m_channel.captureManager();
        const size_t encoders = m_channel.projectSettingsObject()->numEncoders();
        const TessarayPlaybackMgr& engine = m_channel.playback()->engine();
        auto due = std::make_shared<std::chrono::steady_clock::time_point>();
        m_clock = std::make_unique<ManualClockDriver>(
            vcard::activeRig()->boards().front(),
            [this, capture, encoders, &engine, played = pacedToThePlayback(m_channel), due] {
                if (engine.getState() == TessarayPlaybackMgr::StatePlaying)
                    m_played = true;
                const auto now = std::chrono::steady_clock::now();
                // An unloaded record side has nothing on its way that a frame could overrun.
                TessarayCaptureMgr* recorder = capture->engine();
                const bool recorded = !recorder || !recorder->isLoaded() || readyForTheNextFrame(*capture, encoders);
                if (now < *due || !recorded || !played())
                    return false;
                *due = now + kFramePeriod;
                return true;
            });
    }

    void look()
    {
        noteTheTake();
        if (!std::filesystem::exists("peer-done.txt"))
            return;
        const int connections = ampConnectionThreads();
        if (connections != m_connections) {
            m_connections = connections;
            m_patience = kConnectionsPatienceLooks;
        }
        if (connections > 0 && --m_patience > 0)
            return;
        report();
    }

    // A take's list is complete once the take has stopped; it is read while the channel still
    // shows it.
    void noteTheTake()
    {
        const bool recording = isRecording(m_channel);
        if (recording)
            m_list = m_channel.captureManager()->recordFileListXml();
        if (m_wasRecording && !recording && !m_list.empty()) {
            const std::string name = "deck-take" + std::to_string(m_takes.size() + 1) + ".xml";
            writeResultFile(name, m_list);
            m_takes.push_back(videoFileOf(std::filesystem::absolute(name)));
            m_list.clear();
        }
        m_wasRecording = recording;
    }

    void report()
    {
        std::string text = std::string("played ") + (m_played ? "yes" : "no") + "\n";
        text += "amp_connections " + std::to_string(m_connections) + "\n";
        for (const std::string& take : m_takes)
            text += "take " + std::filesystem::absolute(take).string() + "\n";
        writeResultFile("deck-report.txt", text);
        // No frame comes while the channels unload.
        if (m_clock)
            m_clock->stop();
        m_ui.quit();
    }

    UIManager& m_ui;
    ChannelUIManager& m_channel;
    std::atomic<bool> m_played{false};
    bool m_wasRecording = false;
    std::string m_list;
    std::vector<std::string> m_takes;
    int m_connections = -1;
    int m_patience = kConnectionsPatienceLooks;
    std::unique_ptr<ManualClockDriver> m_clock;
};

} // namespace

void answerAnEditController(UIManager& ui)
{
    const std::shared_ptr<vcard::Rig> rig = vcard::activeRig();
    ChannelUIManager* channel = ui.count() > 0 ? ui.channel(0) : nullptr;
    if (channel && channel->captureManager() && channel->playback() && rig && !rig->boards().empty() &&
        rig->boards().front()->isManual()) {
        new EditControllerWatch(ui);
        return;
    }
    writeResultFile("failed.txt", "no channel that records and plays on a board with a manual clock\n");
    QTimer::singleShot(0, &ui, [&ui] { ui.quit(); });
}
