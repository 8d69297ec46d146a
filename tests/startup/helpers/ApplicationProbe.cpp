// The whole program with a hook, for the start-up tests. Its lock file lies in its working folder.
//   ApplicationProbe <folder> quit      moves into <folder>, starts, writes "started.txt", starts
//                                       a second copy in the folder and quits once that copy
//                                       has ended: "refused.txt" holds how it ended ("exit <code>"),
//                                       "refused-stderr.txt" its standard error
//   ApplicationProbe <folder> refused   that second copy: it gives up the lock at once, and its
//                                       refusal box closes itself at once
//   ApplicationProbe <folder> restart   the same, but restarts from the interface once that copy
//                                       has ended
//   ApplicationProbe <folder> machine <n>  starts as on a machine with <n> logical processors and
//                                       quits
//   ApplicationProbe <folder> fan-log <n>  starts as on a machine whose case fan the program
//                                       regulates and quits once "fanlog.txt" holds <n> lines
//   ApplicationProbe <folder> record    the same, then records a take from the first strip
//                                       (StripRecording.h) and quits
//   ApplicationProbe <folder> record-takes <count>
//                                       the same, then records that many takes one after
//                                       another from the first strip (TakeSeries.h) and quits
//   ApplicationProbe <folder> set-up-master-clock <resolution> <rate> <codec>
//                                       as set-up-input, with the first channel's timecode
//                                       taken from the master clock
//   ApplicationProbe <folder> set-up-every
//                                       the same, then sets every channel up for a take on
//                                       every strip at once (EveryStripRecording.h) and quits
//   ApplicationProbe <folder> record-every <seconds>
//                                       the same, then records such a take of that many
//                                       seconds and quits
//   ApplicationProbe <folder> strips    the same, then notes the channel strips the window shows
//                                       (StripListing.h) and quits
//   ApplicationProbe <folder> set-up-input <resolution> <rate> <codec>
//                                       the same, then sets the first channel up to record its
//                                       card input (InputRecording.h) and quits
//   ApplicationProbe <folder> set-up-by-touch <bay> <file name>
//                                       the same, then sets the first channel up for a take by
//                                       touch on the setup pages (TouchSetUp.h) and quits
//   ApplicationProbe <folder> record-input <frames> [<encoders>]
//                                       the same, then records a take of that many frames from
//                                       it, or with 0 until something else stops the take, and
//                                       quits; the first <encoders> encoders pace the card's
//                                       clock, all unless given
//   ApplicationProbe <folder> restripe-take <timecode>
//                                       the same, then restripes the first channel's take to
//                                       the timecode from the setup page's restripe page
//                                       (TimecodeRestriping.h) and quits
//   ApplicationProbe <folder> record-input-terminated <frames>
//                                       the same, but once the take has that many frames the
//                                       program is sent SIGTERM in place of the stop click
//   ApplicationProbe <folder> set-up-play-every
//                                       the same, then sets every channel up to play a
//                                       1080p59.94 movie (EveryChannelPlaying.h) and quits
//   ApplicationProbe <folder> play-every <movie>...
//                                       the same, then plays the movies on every channel at
//                                       once from the window (EveryChannelPlaying.h) and quits
//   ApplicationProbe <folder> browse-clips
//                                       the same, then browses the clip database from the
//                                       window (ClipBrowsing.h) and quits
//   ApplicationProbe <folder> clip-folder-actions
//                                       the same, then adds, copies, plays and deletes the
//                                       folder E:\Play\ from the clip manager's folder actions
//                                       (ClipFolderActions.h) and quits
//   ApplicationProbe <folder> clip-recovery
//                                       the same, then recovers the interrupted take of the
//                                       folder E:\Play\ from the clip manager's folder actions
//                                       (ClipRecovery.h) and quits
//   ApplicationProbe <folder> drive-actions
//                                       the same, then erases drive F:, formats drive E: and
//                                       scans for new drives from the clip manager's drive
//                                       actions (DriveActions.h) and quits
//   ApplicationProbe <folder> project-actions
//                                       the same, then copies, exports and imports a project
//                                       and puts every channel on the default project from the
//                                       project page (ProjectActions.h) and quits
//   ApplicationProbe <folder> channel-actions
//                                       the same, then copies settings from the second channel,
//                                       opens the character output of a routed output and
//                                       chooses a hardware mode, which restarts the program,
//                                       from the setup pages (ChannelActions.h)
//   ApplicationProbe <folder> meters <tone>
//                                       the same, then measures the tone into the current
//                                       channel's level store, notes the strips' level meters
//                                       (MeterLevels.h) and quits
//   ApplicationProbe <folder> scan-clips
//                                       the same, then scans the folder E:\Play\ for media
//                                       from the window, notes the takes it shows then
//                                       (ClipScanning.h) and quits
//   ApplicationProbe <folder> edit-playlist
//                                       the same, then opens the playlist E:\Play\show in the
//                                       playlist editor from the window (PlaylistEditing.h),
//                                       notes its assets and quits
//   ApplicationProbe <folder> playlist-build <first> <last> <in> <out>...
//                                       the same, then makes, trims, saves, exports and plays
//                                       a playlist from the window (PlaylistBuilding.h) and quits
//   ApplicationProbe <folder> play [<output> [<take> <first timecode> <last timecode>]]
//                                       the same, then plays a clip (the take of that name in
//                                       E:\Play\ when given) from the window, keeping what the
//                                       board's output of that number (0 unless given) airs
//                                       (WindowPlayback.h), and quits
//   ApplicationProbe <folder> preview   the same, then looks at the first channel's picture
//                                       on its preview page, with and without look-up tables
//                                       and mirrored (ChannelPreview.h), and quits
//   ApplicationProbe <folder> analysis  the same, then looks at the strips' pictures with
//                                       overlays and analysis tools (ChannelPreview.h) and quits
//   ApplicationProbe <folder> deck      the same, then lets an edit controller drive the first
//                                       channel over its serial line and TCP (DeckControl.h)
//                                       until it is done, and quits
//   ApplicationProbe <folder> deck-on-air
//                                       the same, keeping the timecode of every frame the first
//                                       output airs (DeckControl.h)
//   ApplicationProbe <folder> vdcp      the same with an automation system that drives the
//                                       first channel over VDCP on its serial line and TCP,
//                                       switching its roles (DeckControl.h)
//   ApplicationProbe <folder> remote-deck the same, then drives an external deck from the first
//                                       channel as RS-422 master (DeckControl.h) until the peer
//                                       that plays the deck is done, and quits
//   ApplicationProbe <folder> play-transport
//                                       the same, then plays it and drives the page's
//                                       transport (WindowPlayback.h) and quits
//   ApplicationProbe <folder> play-in-out
//                                       the same, then plays between typed in and out points
//                                       and sets another typed in point (WindowPlayback.h)
//                                       and quits
//   ApplicationProbe <folder> play-jog  the same, then cues the clip from the window and lets the
//                                       jog/shuttle keypad's replay file play it
//                                       (KeypadPlayback.h) and quits
//   ApplicationProbe                    (the restarted copy) starts, writes "restarted.txt", quits
// A file holds the number of channels and the working folder; it is written under another
// name and renamed, so the test never reads half a file. A rig file "rig.json" in <folder> is
// the card the run has, as prefs.ini's "vcard_rig" would name it, so that the folder needs no
// prefs.ini; without one the card is the built-in default. TSY_PROBE_PROCESSORS in the
// environment, where set, is the logical processor count the run stands for.
#include "CardClockPace.h"
#include "ChannelActions.h"
#include "ChannelPreview.h"
#include "ClipBrowsing.h"
#include "ClipFolderActions.h"
#include "ClipRecovery.h"
#include "ClipScanning.h"
#include "DeckControl.h"
#include "DriveActions.h"
#include "EveryChannelPlaying.h"
#include "EveryStripRecording.h"
#include "InputRecording.h"
#include "KeypadPlayback.h"
#include "MeterLevels.h"
#include "PlaylistBuilding.h"
#include "PlaylistEditing.h"
#include "ProjectActions.h"
#include "StripControls.h"
#include "StripListing.h"
#include "StripRecording.h"
#include "TakeSeries.h"
#include "TimecodeRestriping.h"
#include "TouchSetUp.h"
#include "TrackRecording.h"
#include "WindowPlayback.h"

#include "base/SystemInfo.h"
#include "library/FileScannerWorker.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "buffers/TimecodeSource.h"
#include "settings/AutomationSettings.h"
#include "settings/ProjectSettings.h"
#include "sdk/vcard/Rig.h"
#include "startup/Application.h"

#include "../../support/QtThreadSuppressions.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

// Qt's offscreen platform, on which the tests run the program without a display server, keeps
// its screen for the life of the process, fontconfig its configuration, the session bus library
// (which Qt's X11 platform talks to) its read buffer, and Qt Quick's software drawing on the X
// server the pictures it made textures of (the take thumbnails); the leak checker needs whole
// stacks to see that those are theirs. Nothing of ours is hidden by this.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
// The X keyboard library copies names of a given length that end in no zero byte, which the
// test runs' strict string checks take for a read past their end.
extern "C" const char* __asan_default_suppressions() { return "interceptor_via_lib:libxkbcommon-x11.so\n"; }
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\nleak:libdbus-1.so\nleak:QQuickPixmap::load\n"
           "leak:QQuickImage::updatePaintNode\n";
}

namespace {

bool writeText(const char* name, const std::string& text)
{
    const std::string temporary = std::string(name) + ".tmp";
    FILE* out = std::fopen(temporary.c_str(), "w");
    if (!out)
        return false;
    std::fputs(text.c_str(), out);
    std::fclose(out);
    return std::rename(temporary.c_str(), name) == 0;
}

bool writeStarted(const char* name, const UIManager& ui)
{
    return writeText(name, "channels " + std::to_string(ui.count()) + " " + QDir::currentPath().toStdString() + "\n");
}

// Starts a second copy of the program in this folder, which the instance lock refuses, and
// once it has ended quits, or restarts when `restart` says so.
void startRefusedCopy(UIManager& ui, bool restart)
{
    auto* copy = new QProcess(&ui);
    copy->setStandardErrorFile(QStringLiteral("refused-stderr.txt"));
    const auto end = [&ui, restart] { restart ? ui.restart() : ui.quit(); };
    QObject::connect(copy, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &ui, [end](int code, QProcess::ExitStatus status) {
        writeText("refused.txt", status == QProcess::NormalExit ? "exit " + std::to_string(code) + "\n" : "crashed\n");
        end();
    });
    QObject::connect(copy, &QProcess::errorOccurred, &ui, [end](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        writeText("refused.txt", "not started\n");
        end();
    });
    copy->start(QCoreApplication::applicationFilePath(), {QDir::currentPath(), QStringLiteral("refused")});
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 2 ? argv[2] : "";
    if (argc > 1 && chdir(argv[1]) != 0)
        return 2;
    // With TZ unset the C library takes the default zone's name anew at every local-time
    // conversion, freeing and copying it under a lock of its own that the thread checker cannot
    // see, while the card's threads read the time beside the interface's; naming that same
    // default zone keeps the name.
    setenv("TZ", ":/etc/localtime", 0);
    if (std::filesystem::exists("rig.json")) {
        std::string error;
        std::shared_ptr<vcard::Rig> rig = vcard::loadRig("rig.json", error);
        if (!rig) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 3;
        }
        vcard::setActiveRig(std::move(rig));
    }
    // An edit controller starts the deck run on whatever display it has; it needs no picture,
    // and drawing in software keeps a sanitized build out of the software OpenGL's code
    // generator (ProbeRun.h).
    const bool deckControlled = mode == "deck" || mode == "deck-on-air" || mode == "vdcp" || mode == "remote-deck";
    if (deckControlled)
        setenv("QT_XCB_GL_INTEGRATION", "none", 0);
    // A run that hangs ends with its test, which its time limit stops.
    if (mode.starts_with("record") || mode.ends_with("-every") || mode == "refused" || mode == "browse-clips" || mode == "scan-clips" || mode == "clip-folder-actions" || mode == "clip-recovery" || mode == "drive-actions" || mode == "project-actions" || mode == "channel-actions" || mode == "strips" ||
        mode == "edit-playlist" || mode == "set-up-by-touch" || mode == "restripe-take" ||
        mode == "preview" || mode == "analysis" || mode == "meters" || mode.starts_with("play") || deckControlled ||
        mode == "fan-log")
        prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The probe is not named like the program: it names the helper that describes media files.
    FileScannerWorker::setHelperProgram(TSY_ASSETPROBE);
    ApplicationOptions options;
    // Moved in rather than assigned from the literal: g++ 12 at -O3 reports a false overlap there.
    options.lockFolder = std::string(1, '.');
    // A sanitizer build can take long to shut down; the restarted copy waits for it. The refused
    // copy runs while the first one holds the lock, and nobody answers its box.
    options.lockWait = mode == "refused" ? std::chrono::minutes(0) : std::chrono::minutes(5);
    if (mode == "refused")
        options.refusalTimeout = std::chrono::milliseconds(0);
    // What follows the mode: the seconds of a take on every strip, the takes to record, the
    // movies to play, the output to keep, or the tone to measure.
    const int number = argc > 3 ? std::atoi(argv[3]) : 0;
    const std::vector<std::string> files(argv + std::min(argc, 3), argv + argc);
    options.started = [mode, number, files](UIManager& ui) {
        writeStarted(mode.empty() ? "restarted.txt" : "started.txt", ui);
        // No window manager runs on the tests' X server to give the keys to the window the
        // operator touches; the on-screen keyboard types into the window that has them.
        if (QQuickWindow* window = programWindow())
            window->requestActivate();
        // The clock that ticked through the start-up gives the board over to the playing run's,
        // which paces it to the playback (WindowPlayback.h), and takes it back once the program
        // quits: the outputs' threads wait for the card's interrupts as they stop.
        if (mode == "play") {
            stopCardClock();
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { startCardClock(); });
        }
        if (mode == "record")
            return recordFromTheFirstStrip(ui);
        if (mode == "record-takes")
            return recordTakesFromTheFirstStrip(ui, number);
        if (mode == "set-up-master-clock") {
            if (ChannelUIManager* channel = ui.channel(0))
                channel->projectSettingsObject()->automation()->setTcSource(TimecodeSourceAdrienne);
            return setUpTheFirstInput(ui, number, files.size() > 1 ? std::atoi(files[1].c_str()) : -1,
                                      files.size() > 2 ? files[2] : std::string());
        }
        if (mode == "record-track")
            return recordATrackFromTheFirstStrip(ui);
        if (mode == "set-up-every")
            return setUpEveryStrip(ui);
        if (mode == "record-every")
            return recordOnEveryStrip(ui, number);
        if (mode == "strips")
            return noteTheStrips(ui);
        if (mode == "set-up-input")
            return setUpTheFirstInput(ui, number, files.size() > 1 ? std::atoi(files[1].c_str()) : -1,
                                      files.size() > 2 ? files[2] : std::string());
        if (mode == "set-up-by-touch")
            return setUpByTouch(ui, files.size() > 0 ? files[0] : std::string(), files.size() > 1 ? files[1] : std::string());
        if (mode == "record-input")
            return recordFromTheFirstInput(ui, number,
                                           files.size() > 1 ? std::optional<size_t>(std::stoul(files[1])) : std::nullopt);
        if (mode == "restripe-take")
            return restripeATakeFromTheWindow(ui, files.empty() ? std::string() : files[0]);
        if (mode == "record-input-terminated")
            return recordFromTheFirstInput(ui, number, std::nullopt, TakeEnd::TerminationSignal);
        if (mode == "set-up-play-every")
            return setUpEveryChannelToPlay(ui);
        if (mode == "play-every")
            return playOnEveryChannel(ui, files);
        if (mode == "browse-clips")
            return browseClipsFromTheWindow(ui);
        if (mode == "scan-clips")
            return scanAFolderFromTheWindow(ui);
        if (mode == "clip-folder-actions")
            return actOnAFolderFromTheWindow(ui);
        if (mode == "clip-recovery")
            return recoverAFolderFromTheWindow(ui);
        if (mode == "drive-actions")
            return actOnTheDrivesFromTheWindow(ui);
        if (mode == "project-actions")
            return actOnTheProjectsFromTheWindow(ui);
        if (mode == "channel-actions")
            return actOnTheChannelsFromTheWindow(ui);
        if (mode == "edit-playlist")
            return editAPlaylistFromTheWindow(ui);
        if (mode == "meters")
            return noteTheMetersOfTheStrips(ui, files.empty() ? std::string() : files[0]);
        if (mode == "playlist-build")
            return buildAndPlayAPlaylistFromTheWindow(ui, files);
        if (mode == "play")
            return playFromTheWindow(ui, number,
                                     files.size() > 3 ? PlayedTake{files[1], files[2], files[3]} : PlayedTake{});
        if (mode == "preview")
            return lookAtThePreview(ui);
        if (mode == "analysis")
            return lookAtTheAnalysis(ui);
        if (mode == "deck")
            return answerAnEditController(ui);
        if (mode == "deck-on-air")
            return answerAnEditControllerOnTheAir(ui);
        if (mode == "vdcp")
            return answerAnAutomationSystem(ui);
        if (mode == "remote-deck")
            return driveARemoteDeck(ui);
        if (mode == "play-transport")
            return driveTheTransportFromTheWindow(ui);
        if (mode == "play-in-out")
            return playTypedPointsFromTheWindow(ui);
        if (mode == "play-jog")
            return playFromTheKeypad(ui);
        if (mode == "quit" || mode == "restart")
            return startRefusedCopy(ui, mode == "restart");
        if (mode == "fan-log") {
            auto* poll = new QTimer(&ui);
            QObject::connect(poll, &QTimer::timeout, &ui, [poll, number, &ui] {
                std::ifstream log("fanlog.txt");
                int lines = 0;
                for (std::string line; std::getline(log, line);)
                    ++lines;
                if (lines >= number) {
                    poll->stop();
                    ui.quit();
                }
            });
            poll->start(100);
            return;
        }
        QTimer::singleShot(0, &ui, [&ui] { ui.quit(); });
    };
    // A card whose inputs wait for a tick as the program sets them up has its clock ticking
    // from the start.
    const bool ticking = mode == "strips" || mode == "set-up-input" || mode == "set-up-master-clock" || mode == "record-input" ||
                         mode == "record-input-terminated" || mode == "set-up-by-touch" || mode == "restripe-take";
    if (ticking)
        startCardClock();
    // So do a Bluefish444-shaped card's inputs when the program then plays.
    if (mode == "play")
        startCardClock();
    // A machine with as many logical processors as the number says, which decides the
    // machine-class defaults (the start-up's fan regulation among them); it then quits.
    if (mode == "machine")
        overrideLogicalProcessorCount(number);
    // One whose case fan the program regulates, as neither of the two chassis with their own.
    if (mode == "fan-log")
        overrideLogicalProcessorCount(16);
    // Any other run may stand for a machine class other than this machine's, whose hardware
    // modes and first-run projects follow its processor count.
    if (const char* processors = std::getenv("TSY_PROBE_PROCESSORS"); processors && mode != "machine")
        overrideLogicalProcessorCount(std::atoi(processors));
    const int code = runApplication(argc, argv, options);
    stopCardClock();
    return code;
}
