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

// The threads whose names start with `prefix` (Linux keeps 15 characters of a name).
int threadsNamed(const std::string& prefix)
{
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        count += name.starts_with(prefix);
    }
    return count;
}

// The AMP server's connection threads, by the name each is given.
int ampConnectionThreads() { return threadsNamed("DeckCtrlTCPConn"); }

// "VDCP Slave Serial Thread" and "VDCP Slave TCP Thread", as Linux keeps them.
std::string vdcpThreadLines()
{
    return "vdcp_serial_threads " + std::to_string(threadsNamed("VDCP Slave Seri")) + "\n" +
           "vdcp_tcp_threads " + std::to_string(threadsNamed("VDCP Slave TCP")) + "\n";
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
    EditControllerWatch(UIManager& ui, RemoteCtrlSettings::RemoteMode rs422Mode)
        : QObject(&ui), m_ui(ui), m_channel(*ui.channel(0))
    {
        paceTheManualClock();
        m_channel.channelSettings()->remoteCtrl()->setRs422Mode(rs422Mode);
        m_channel.channelSettings()->setComPort(1);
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

    // The roles the settings hold, and the VDCP reader threads running.
    std::string roleLines() const
    {
        const RemoteCtrlSettings& remote = *m_channel.channelSettings()->remoteCtrl();
        return "rs422 " + std::to_string(int(remote.rs422Mode())) + "\ntcpip " +
               std::to_string(int(remote.tcpIpMode())) + "\n" + vdcpThreadLines();
    }

    // A role change is answered at the look after it, once whatever the change set going on the
    // interface thread has run.
    void takeARoleRequest()
    {
        if (m_applied) {
            writeResultFile("role-applied.txt", roleLines());
            m_applied = false;
        }
        std::ifstream request("role-request.txt");
        std::string rs422Word;
        std::string tcpIpWord;
        int rs422 = 0;
        int tcpIp = 0;
        if (!(request >> rs422Word >> rs422 >> tcpIpWord >> tcpIp) || rs422Word != "rs422" || tcpIpWord != "tcpip")
            return;
        request.close();
        std::filesystem::remove("role-request.txt");
        RemoteCtrlSettings& remote = *m_channel.channelSettings()->remoteCtrl();
        remote.setRs422Mode(RemoteCtrlSettings::RemoteMode(rs422));
        if (rs422 == RemoteCtrlSettings::Off)
            remote.setTcpIpMode(RemoteCtrlSettings::RemoteMode(tcpIp));
        m_applied = true;
    }

    void look()
    {
        if (!m_ready) {
            writeResultFile("deck-ready.txt", "ready\n" + roleLines());
            m_ready = true;
        }
        takeARoleRequest();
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
        text += vdcpThreadLines();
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
    bool m_ready = false;
    bool m_applied = false;
    int m_connections = -1;
    int m_patience = kConnectionsPatienceLooks;
    std::unique_ptr<ManualClockDriver> m_clock;
};

} // namespace

namespace {

void answerAController(UIManager& ui, RemoteCtrlSettings::RemoteMode rs422Mode)
{
    const std::shared_ptr<vcard::Rig> rig = vcard::activeRig();
    ChannelUIManager* channel = ui.count() > 0 ? ui.channel(0) : nullptr;
    if (channel && channel->captureManager() && channel->playback() && rig && !rig->boards().empty() &&
        rig->boards().front()->isManual()) {
        new EditControllerWatch(ui, rs422Mode);
        return;
    }
    writeResultFile("failed.txt", "no channel that records and plays on a board with a manual clock\n");
    QTimer::singleShot(0, &ui, [&ui] { ui.quit(); });
}

} // namespace

void answerAnEditController(UIManager& ui) { answerAController(ui, RemoteCtrlSettings::Slave); }

void answerAnAutomationSystem(UIManager& ui) { answerAController(ui, RemoteCtrlSettings::SlaveVdcp); }
