#include "DeckControl.h"

#include "ManualClockDriver.h"
#include "PlaybackPacing.h"
#include "RecordedTake.h"
#include "StripControls.h"

#include "capture/TessarayCaptureMgr.h"
#include "playback/TessarayPlaybackMgr.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/channel/InsertRecordController.h"
#include "qtui/ui/playback/PlaybackManager.h"
#include "qtui/ui/record/CaptureManager.h"
#include "sdk/vcard/Board.h"
#include "sdk/vcard/OutputSink.h"
#include "sdk/vcard/Rig.h"
#include "buffers/TimecodeSource.h"
#include "settings/AutomationSettings.h"
#include "settings/AutomationTypes.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/InsertModeSettings.h"
#include "settings/ProjectSettings.h"
#include "settings/RemoteCtrlSettings.h"
#include "qtui/ui/channel/ChannelRemoteDeck.h"
#include "qtui/ui/remote/DeckStatusModel.h"
#include "qtui/ui/remote/RemoteController.h"
#include "utils/EditList.h"
#include "utils/MediaCodes.h"

#include <QAbstractItemModelTester>
#include <QQuickItem>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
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

// An unloaded record side has nothing on its way that a frame could overrun.
bool recordSideReady(CaptureManager& capture, size_t encoders)
{
    TessarayCaptureMgr* recorder = capture.engine();
    return !recorder || !recorder->isLoaded() || readyForTheNextFrame(capture, encoders);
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
                if (now < *due || !recordSideReady(*capture, encoders) || !played())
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

class RemoteDeckWatch : public QObject {
public:
    explicit RemoteDeckWatch(UIManager& ui) : QObject(&ui), m_ui(ui), m_channel(*ui.channel(0))
    {
        CaptureManager* capture = m_channel.captureManager();
        const size_t encoders = m_channel.projectSettingsObject()->numEncoders();
        auto due = std::make_shared<std::chrono::steady_clock::time_point>();
        // One frame, one poll of the deck: never sooner than a real card's, and never while the
        // record side still has the last one on its way.
        m_clock = std::make_unique<ManualClockDriver>(vcard::activeRig()->boards().front(), [capture, encoders, due] {
            const auto now = std::chrono::steady_clock::now();
            if (now < *due || !recordSideReady(*capture, encoders))
                return false;
            *due = now + kFramePeriod;
            return true;
        });
        m_channel.channelSettings()->setComPort(1);
        m_channel.channelSettings()->remoteCtrl()->setRs422Mode(RemoteCtrlSettings::Master);
        // The ranges the deck plays are recorded by the deck's timecode, as an operator sets the
        // deck-triggered records up on the settings page.
        ManualTriggerParams byTheDeck;
        byTheDeck.source = TimecodeSourceRs422;
        m_channel.projectSettingsObject()->automation()->setManualParams(byTheDeck);
        // The channel takes the record settings it loaded with until they are applied.
        capture->apply();
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &RemoteDeckWatch::look);
        timer->start(kLookMs);
    }

private:
    void look()
    {
        if (!m_remote)
            attach();
        if (m_remote) {
            noteTheState();
            carryOutActions();
        }
        if (std::filesystem::exists("peer-done.txt")) {
            if (m_clock)
                m_clock->stop();
            m_ui.quit();
        }
    }

    void attach()
    {
        ChannelRemoteDeck* deck = m_channel.remoteDeck();
        auto* remote = deck ? qobject_cast<RemoteController*>(deck->remoteObject()) : nullptr;
        if (!remote || !remote->deckStatusModel())
            return;
        m_remote = remote;
        DeckStatusModel* model = remote->deckStatusModel();
        new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::Fatal, this);
        // What a view of the model shows: read again only when the model says so.
        connect(model, &QAbstractItemModel::layoutChanged, this, &RemoteDeckWatch::readTheLamps);
        connect(model, &QAbstractItemModel::modelReset, this, &RemoteDeckWatch::readTheLamps);
        connect(model, &QAbstractItemModel::dataChanged, this, &RemoteDeckWatch::readTheLamps);
        readTheLamps();
        connect(remote, &RemoteController::inPointReached, this,
                [this] { noteEvent("in_point_reached " + m_remote->currentTimecode().toStdString()); });
        connect(remote, &RemoteController::outPointReached, this,
                [this] { noteEvent("out_point_reached " + m_remote->currentTimecode().toStdString()); });
        connect(remote, &RemoteController::remoteCueCompleteSignal, this, [this](const QString& in, const QString& out) {
            noteEvent("cue_complete " + in.toStdString() + " " + out.toStdString());
        });
        writeResultFile("remote-ready.txt", "ready\n");
    }

    void readTheLamps()
    {
        DeckStatusModel* model = m_remote->deckStatusModel();
        m_lamps.clear();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            m_lamps += "lamp " + model->data(index, DeckStatusModel::NameRole).toString().toStdString() +
                       (model->data(index, DeckStatusModel::StatusOnRole).toBool() ? " on\n" : " off\n");
        }
    }

    void noteTheState()
    {
        std::string text = std::string("connected ") + (m_remote->connected() ? "yes" : "no") + "\n";
        text += "timebase " + std::to_string(m_remote->timebase()) + "\n";
        text += "current " + m_remote->currentTimecode().toStdString() + "\n";
        text += "in " + m_remote->inTimecode().toStdString() + (m_remote->inTimecodeSet() ? " set\n" : " unset\n");
        text += "out " + m_remote->outTimecode().toStdString() + (m_remote->outTimecodeSet() ? " set\n" : " unset\n");
        InsertRecordController* insert = m_channel.insertRecordController();
        text += std::string("insert ") + (insert && insert->started() ? "started" : "idle") + "\n";
        text += std::string("recording ") + (isRecording(m_channel) ? "yes" : "no") + "\n";
        // The REC button follows the channel's queued state signals: an operator taps it once it
        // is lit again.
        const QQuickItem* record = stripItem(m_channel, "recordButton");
        text += std::string("record_button ") + (record && record->isEnabled() ? "enabled" : "disabled") + "\n";
        text += m_lamps;
        if (text != m_state) {
            m_state = text;
            writeResultFile("remote-state.txt", text);
        }
    }

    void noteEvent(const std::string& line)
    {
        m_events += line + "\n";
        writeResultFile("remote-events.txt", m_events);
    }

    void carryOutActions()
    {
        const std::string name = "remote-do-" + std::to_string(m_actions + 1) + ".txt";
        if (!std::filesystem::exists(name))
            return;
        std::ifstream actions(name);
        std::string said;
        for (std::string line; std::getline(actions, line);)
            said += carryOut(line);
        ++m_actions;
        writeResultFile("remote-done-" + std::to_string(m_actions) + ".txt", said.empty() ? "done\n" : said);
    }

    // Empty when done; else why not.
    std::string carryOut(const std::string& line)
    {
        std::istringstream words(line);
        std::string verb, argument;
        words >> verb >> argument;
        const QString value = QString::fromStdString(argument);
        if (verb == "in")
            m_remote->setInTC(value);
        else if (verb == "out")
            m_remote->setOutTC(value);
        else if (verb == "preroll")
            m_remote->setPrerollSeconds(ushort(value.toUShort()));
        else if (verb == "insert_running")
            m_remote->setInsertRunning(argument == "on");
        else if (verb == "clear_latches")
            m_remote->clearReachedLatches();
        else if (verb == "dnxhd_mov") {
            // Pictures of one size each, which an insert can write over in place.
            const std::vector<EncodeSettings*>& encoders = m_channel.projectSettingsObject()->encoderList();
            for (size_t i = 0; i < encoders.size(); ++i)
                encoders[i]->setEnabled(i == 0);
            encoders[0]->setActiveCodec(TsyCodec::DNxHD);
            encoders[0]->setActiveWrapper(TsyWrapper::MOV);
            m_channel.captureManager()->apply();
        } else if (verb == "insert_mode") {
            m_channel.projectSettingsObject()->encoderList().front()->setRecordMode(
                argument == "on" ? EncodeSettings::InsertRecord : EncodeSettings::NormalRecord);
            m_channel.captureManager()->apply();
        } else if (verb == "play_selected") {
            if (!m_channel.playSelected())
                return "the channel did not take the clip manager's selection for the insert\n";
        } else if (verb == "insert_points") {
            std::string out;
            words >> out;
            m_channel.insertModeSettings()->setInVideoFramesByUser(uint32_t(std::stoul(argument)));
            m_channel.insertModeSettings()->setOutVideoFramesByUser(uint32_t(std::stoul(out)));
        } else if (verb == "record_button" || verb == "stop_button") {
            if (!clickStripButton(m_channel, verb == "record_button" ? "recordButton" : "stopButton"))
                return "the strip's " + verb + " is missing or disabled\n";
        } else if (verb == "deck_page") {
            if (!clickStripButton(m_channel, "remoteDeckButton"))
                return "no remote-deck button on the first strip\n";
        } else if (verb == "play")
            m_remote->play();
        else if (verb == "stop")
            m_remote->stop();
        else if (verb == "edit_list") {
            TessarayEditList list;
            if (!readEditListFromCSVFile(list, argument) || list.empty())
                return "cannot read the edit list " + argument + "\n";
            m_remote->inOutRecord(list);
        } else if (!verb.empty())
            return "unknown action " + line + "\n";
        return {};
    }

    UIManager& m_ui;
    ChannelUIManager& m_channel;
    RemoteController* m_remote = nullptr;
    std::string m_lamps;
    std::string m_state;
    std::string m_events;
    int m_actions = 0;
    std::unique_ptr<ManualClockDriver> m_clock;
};

// A line per aired frame, flushed at once: the peer reads the file while the card airs.
class AiredTimecodes final : public vcard::OutputSink {
public:
    AiredTimecodes() : m_file(std::fopen("aired.txt", "w")) {}
    ~AiredTimecodes() override
    {
        if (m_file)
            std::fclose(m_file);
    }
    void capture(const vcard::CardFramePtr& frame) override
    {
        if (!m_file)
            return;
        std::fprintf(m_file, "%s\n", frame->timecode ? frame->timecode->text().c_str() : "none");
        std::fflush(m_file);
    }

private:
    std::FILE* m_file;
};

bool hasAManualFirstBoard(UIManager& ui)
{
    const std::shared_ptr<vcard::Rig> rig = vcard::activeRig();
    ChannelUIManager* channel = ui.count() > 0 ? ui.channel(0) : nullptr;
    return channel && channel->captureManager() && channel->playback() && rig && !rig->boards().empty() &&
           rig->boards().front()->isManual();
}

void giveUp(UIManager& ui)
{
    writeResultFile("failed.txt", "no channel that records and plays on a board with a manual clock\n");
    QTimer::singleShot(0, &ui, [&ui] { ui.quit(); });
}

} // namespace

void driveARemoteDeck(UIManager& ui)
{
    if (!hasAManualFirstBoard(ui))
        return giveUp(ui);
    new RemoteDeckWatch(ui);
}

void answerAnEditController(UIManager& ui)
{
    if (!hasAManualFirstBoard(ui))
        return giveUp(ui);
    new EditControllerWatch(ui, RemoteCtrlSettings::Slave);
}

void answerAnEditControllerOnTheAir(UIManager& ui)
{
    if (!hasAManualFirstBoard(ui))
        return giveUp(ui);
    vcard::Board& board = *vcard::activeRig()->boards().front();
    if (board.outputCount() < 1)
        return giveUp(ui);
    board.output(0).setSink(std::make_shared<AiredTimecodes>());
    new EditControllerWatch(ui, RemoteCtrlSettings::Slave);
}

void answerAnAutomationSystem(UIManager& ui)
{
    if (!hasAManualFirstBoard(ui))
        return giveUp(ui);
    new EditControllerWatch(ui, RemoteCtrlSettings::SlaveVdcp);
}
