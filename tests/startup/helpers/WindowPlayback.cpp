/*
 * Plays a take through the window while an AiredToDisk sink on one board output writes down what
 * airs. Each of the three runs starts with the same steps, which load the take and wait for it to
 * be cued, then adds its own and hands the list over to be run. The sink keeps nothing until a
 * step arms it, just before the tap that starts play, and its list of timecodes is what most later
 * steps wait on. Frames come in while the steps look, so the sink guards its state with a lock and
 * gives out copies.
 */
#include "WindowPlayback.h"

#include "ManualClockDriver.h"
#include "PlaybackPacing.h"
#include "StripControls.h"
#include "WindowItems.h"

#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/playback/PlaybackManager.h"
#include "sdk/vcard/Board.h"
#include "sdk/vcard/OutputPort.h"
#include "sdk/vcard/OutputSink.h"
#include "sdk/vcard/Rig.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace {

// The page's items a look during play notes.
constexpr const char* kPageItems[] = {"clipName", "clipPlace", "playState", "clipTimecode", "remainTimecode"};

// The picture comes first, and failing to save it fails the look before "page.txt" is written. An
// item that is missing leaves its name with an empty text.
bool lookAtThePage()
{
    if (!saveWindowPicture(QStringLiteral("playing.png")))
        return false;
    std::string lines;
    for (const char* name : kPageItems)
        lines += std::string(name) + " " + itemText(name).toStdString() + "\n";
    writeResultFile("page.txt", lines);
    return true;
}

} // namespace

std::optional<PlaybackRun> startPlaybackRun(UIManager& ui, int output, const PlayedTake& take)
{
    // An empty result means that startAiring has already written "failed.txt" and asked the
    // program to quit, so the callers just return.
    std::optional<AiringRun> airing = startAiring(ui, take.first, output);
    if (!airing)
        return std::nullopt;
    ChannelUIManager* channel = airing->channel;
    PlaybackManager* playback = channel->playback();
    // Cued: the engine takes a play command only once the clip's first picture holds, which the
    // page shows as its pause button lit; a card whose clock waits for the engine cues slowly.
    const QString name = QString::fromStdString(take.name);
    // The lit pause button alone could belong to another clip, so the shown name has to match the
    // take as well.
    const auto pageShowsTheClip = [playback, name] {
        QQuickItem* play = shownItem("playButton");
        QQuickItem* pause = shownItem("pauseButton");
        return playback->isLoaded() && play && play->isEnabled() && pause && pause->property("checked").toBool() &&
               itemText("clipName") == name;
    };
    // Each action looks its item up again instead of keeping the one its condition saw, because
    // the pages may rebuild their rows in between.
    std::vector<Steps::Step> steps = {
        {"the first strip shows its PLAY button", [channel] { return stripItem(*channel, "playPageButton"); },
         [channel] { return tap(stripItem(*channel, "playPageButton")); }},
        {"the clip page lists drive E:", shows("driveRow", "diskPath", "E:\\"), tapOn("driveRow", "diskPath", "E:\\")},
        {"drive E: shows the folder Play", shows("folderRow", "folderName", "Play"),
         tapOn("folderRow", "folderName", "Play")},
        {"the folder shows the take", [name] { return shownItem("takeItem", "takeName", name) != nullptr; },
         [name] { return tap(shownItem("takeItem", "takeName", name)); }},
        {"the take is selected and can be played",
         [] {
             QQuickItem* play = shownItem("playTakesButton");
             return play && play->isEnabled();
         },
         tapOn("playTakesButton")},
        {"the playback page shows the loaded clip", pageShowsTheClip, [] { return true; }},
    };
    return PlaybackRun{*airing, std::move(steps)};
}

namespace {

void runSteps(UIManager& ui, PlaybackRun run) { runAiringSteps(ui, run.airing, std::move(run.steps)); }

// What a transport command changes, which the run waits to see before the next tap: the clip
// played past 10:00:01:00, the picture held, another picture held, the in and out points the
// page shows, the checked state of the command's button, or the loop come round twice.
enum class Shows { PlayedOn, Hold, Picture, Points, Mode, Rounds };

// The transport commands the second run taps, in order, each once the last has shown its
// change: the button, what it changes, and the timecode typed in the jump field first.
struct Command {
    const char* button;
    // Tells which test of showsTheChange applies to the command.
    Shows shows;
    // Null for a command that needs no entry; the timecode field is then left alone.
    const char* typed = nullptr;
};
// Kept out of the table because its step also arms the sink.
constexpr Command kPlay = {"playButton", Shows::PlayedOn};
// The order matters: the first loop runs between the points set at 10:00:02:10 and 10:00:03:00,
// and is switched off before the other loop is tried. That one starts from 10:00:03:20, past the
// out point. Each loop is paused before the next command, so that there is a held picture to
// compare with.
constexpr Command kCommands[] = {
    {"pauseButton", Shows::Hold},
    {"stepForwardButton", Shows::Picture},
    {"stepForwardButton", Shows::Picture},
    {"stepReverseButton", Shows::Picture},
    {"goToTimecodeButton", Shows::Picture, "10:00:02:10"},
    {"setInButton", Shows::Points},
    {"goToTimecodeButton", Shows::Picture, "10:00:03:00"},
    {"setOutButton", Shows::Points},
    {"goToInButton", Shows::Picture},
    {"goToOutButton", Shows::Picture},
    {"inOutLoopButton", Shows::Mode},
    {"playButton", Shows::Rounds},
    {"pauseButton", Shows::Hold},
    {"inOutLoopButton", Shows::Mode},
    {"loopButton", Shows::Mode},
    {"goToTimecodeButton", Shows::Picture, "10:00:03:20"},
    {"playButton", Shows::Rounds},
    {"pauseButton", Shows::Hold},
};
// Frames aired after a tap before its change counts: more than the output holds.
constexpr size_t kSettleFrames = 12;

// What the run saw as it tapped.
struct Tapped {
    // Also the index in the list of timecodes at which the frames after the tap begin.
    size_t aired = 0;    // frames aired before the tap
    std::string picture; // the timecode last aired
    QString points;      // the in and out points the page showed
    bool checked = false;
};

bool buttonChecked(const char* button)
{
    // A button that is not shown reads as unchecked.
    QQuickItem* item = shownItem(button);
    return item && item->property("checked").toBool();
}

// The frames aired since the tap show the command's change.
bool showsTheChange(const Command& command, const std::vector<std::string>& timecodes, const Tapped& tapped)
{
    // With 40 frames aired before the tap, nothing counts until there are 52. This also guarantees
    // the entries that the loops below reach back for.
    if (timecodes.size() < tapped.aired + kSettleFrames)
        return false;
    // Timecodes of the fixed form hh:mm:ss:ff sort as text in the order of time, so plain string
    // comparison is enough here and below.
    if (command.shows == Shows::PlayedOn)
        return timecodes.back() >= "10:00:01:00";
    if (command.shows == Shows::Rounds) {
        int wraps = 0;
        // A timecode lower than the one before it is one round: 10:00:03:00 followed by
        // 10:00:02:10 adds 1, while a repeated picture adds nothing. Starting one past the tap's
        // index keeps every pair among the frames aired since. Looping pictures never settle, so
        // this answer comes before the test for a held one.
        for (size_t i = tapped.aired + 1; i < timecodes.size(); ++i)
            wraps += timecodes[i] < timecodes[i - 1];
        return wraps >= 2;
    }
    // The other changes are judged only on a still output: its last four frames have to carry the
    // same timecode.
    for (size_t i = timecodes.size() - 4; i < timecodes.size(); ++i)
        if (timecodes[i] != timecodes.back())
            return false;
    switch (command.shows) {
    case Shows::Picture:
        return timecodes.back() != tapped.picture;
    case Shows::Points:
        return itemText("inOutPoints") != tapped.points;
    case Shows::Mode:
        return buttonChecked(command.button) != tapped.checked;
    default:
        // A hold needs no more than the four equal frames already found.
        return true;
    }
}

// Taps the command's button, with its timecode typed first, and notes what was seen; a line in
// "taps.txt" with the frames aired before it and the points the page showed.
bool tapCommand(const Command& command, const std::vector<std::string>& timecodes, Tapped& tapped, std::string& taps)
{
    if (command.typed) {
        QQuickItem* field = shownItem("timecodeField");
        if (!field)
            return false;
        // Set straight on the field, not typed by key, and before the button is tapped, which
        // takes the jump from it.
        field->setProperty("text", QString::fromLatin1(command.typed));
    }
    // Noted before the tap: taken afterwards, the snapshot might already hold the change and the
    // next step would wait for a difference that never comes.
    tapped = {timecodes.size(), timecodes.empty() ? std::string() : timecodes.back(), itemText("inOutPoints"),
              buttonChecked(command.button)};
    taps += std::string(command.button) + " " + std::to_string(tapped.aired) + " " + tapped.points.toStdString() + "\n";
    // The file is rewritten with every line so far, so it is complete up to the last tap even when
    // a later step fails.
    writeResultFile("taps.txt", taps);
    return tap(shownItem(command.button));
}

} // namespace

QString itemText(const char* name)
{
    // A missing item reads as an empty text, so callers can compare without a check for null.
    QQuickItem* item = shownItem(name);
    return item ? item->property("text").toString() : QString();
}

void AiredToDisk::arm(bool picturesAndSound)
{
    std::lock_guard hold(m_lock);
    // Without pictures and sound the two files stay null, and capture writes the text lines alone.
    if (picturesAndSound) {
        m_video = std::fopen("aired.v210", "wb");
        m_audio = std::fopen("aired.pcm", "wb");
    }
    // This file doubles as the mark that the sink is armed: capture drops each frame while it is
    // null.
    m_lines = std::fopen("aired.txt", "w");
}

void AiredToDisk::capture(const vcard::CardFramePtr& frame)
{
    std::lock_guard hold(m_lock);
    // Frames before arm and after close are dropped here, so index 0 of the timecodes is the first
    // frame after arming.
    if (!m_lines)
        return;
    const std::string timecode = frame->timecode ? frame->timecode->text() : "none";
    // While the cued first picture waits for play, the output airs it over and over; those repeats
    // are folded into one. First, first, first, second leaves two entries. The sizes and channels
    // must match, so that the new frame covers the old one's bytes exactly; a repeat of another
    // size is appended instead.
    const bool held = !m_movedOn && timecode == m_firstTimecode && !m_timecodes.empty() &&
                      timecode == m_timecodes.back() &&
                      frame->video.size() == m_lastVideoSize && frame->audio.size() == m_lastAudioSize &&
                      frame->audioChannels == m_lastChannels;
    if (held) {
        // Goes back to where the last frame began in each open file, so the writes below replace
        // it, and its timecode is taken off to be added again.
        for (const auto& [file, at] : {std::pair{m_video, m_lastStart.video}, {m_audio, m_lastStart.audio},
                                       {m_lines, m_lastStart.lines}})
            if (file)
                std::fseek(file, at, SEEK_SET);
        m_timecodes.pop_back();
    } else {
        // Set by the first frame appended after the first timecode and never cleared: if the clip
        // later comes back to its start, by a loop or a jump, each of those frames is kept.
        m_movedOn = m_movedOn || (!m_timecodes.empty() && m_timecodes.back() == m_firstTimecode);
        // Read before anything is written, so these are the offsets at which this frame begins,
        // ready for a repeat to return to.
        m_lastStart = {m_video ? std::ftell(m_video) : 0, m_audio ? std::ftell(m_audio) : 0, std::ftell(m_lines)};
    }
    if (m_video)
        std::fwrite(frame->video.data(), 1, frame->video.size(), m_video);
    if (m_audio)
        std::fwrite(frame->audio.data(), sizeof(int32_t), frame->audio.size(), m_audio);
    std::fprintf(m_lines, "%s %u %u\n", timecode.c_str(), frame->audioChannels, frame->audioSampleFrames());
    m_timecodes.push_back(timecode);
    m_lastVideoSize = frame->video.size();
    m_lastAudioSize = frame->audio.size();
    m_lastChannels = frame->audioChannels;
}

void AiredToDisk::close()
{
    std::lock_guard hold(m_lock);
    // Setting each pointer to null makes a second close do nothing and lets capture drop what
    // still airs. The timecodes stay readable.
    for (std::FILE** file : {&m_video, &m_audio, &m_lines})
        if (*file) {
            std::fclose(*file);
            *file = nullptr;
        }
}

std::vector<std::string> AiredToDisk::timecodes()
{
    std::lock_guard hold(m_lock);
    // A copy made under the lock, which the caller can go through while further frames are added.
    return m_timecodes;
}

std::optional<AiringRun> startAiring(UIManager& ui, const std::string& firstTimecode, int output)
{
    ChannelUIManager* channel = ui.channel(0);
    const std::shared_ptr<vcard::Rig> rig = vcard::activeRig();
    // The pointers and the board list are tested before the output number, which is checked
    // against the first board's own count, so the calls below have a valid board and output.
    if (!channel || !channel->playback() || !channel->outputManager() || !rig || rig->boards().empty() ||
        output < 0 || output >= rig->boards().front()->outputCount()) {
        writeResultFile("failed.txt", "no channel with a playback on a board with that output\n");
        QTimer::singleShot(0, &ui, [&ui] { ui.quit(); });
        return std::nullopt;
    }
    auto aired = std::make_shared<AiredToDisk>(firstTimecode);
    // The sink is in place before the clock driver is made, and the run shares ownership of it
    // with the output.
    rig->boards().front()->output(output).setSink(aired);
    auto clock = std::make_shared<ManualClockDriver>(rig->boards().front(), pacedToThePlayback(*channel));
    return AiringRun{channel, aired, clock};
}

void runAiringSteps(UIManager& ui, const AiringRun& run, std::vector<Steps::Step> steps)
{
    auto* errors = new ReportedErrors(&ui);
    // The closing function holds shared pointers to the clock and the sink, which keeps both alive
    // with the steps. The clock is stopped first, so that the files close once frames are no
    // longer being driven.
    new Steps(ui, *errors, std::move(steps), [clock = run.clock, aired = run.aired] {
        clock->stop();
        aired->close();
    });
}

void playFromTheWindow(UIManager& ui, int output, const PlayedTake& take)
{
    std::optional<PlaybackRun> run = startPlaybackRun(ui, output, take);
    if (!run)
        return;
    // Copied out because the run itself is moved away at the end, while the steps still need the
    // sink.
    const std::shared_ptr<AiredToDisk> aired = run->airing.aired;
    run->steps.insert(run->steps.end(),
                      {
                          {"the play button can be tapped", shows("playButton"),
                           [aired] {
                               // Armed just before the tap, so the files open with the cued first
                               // frame, whose repeats capture folds into one.
                               aired->arm(true);
                               return tap(shownItem("playButton"));
                           }},
                          {"the page says it plays and its timecode runs",
                           [] {
                               // The state text alone could change before any picture moves; a
                               // second of running timecode shows that the page follows the clip.
                               return itemText("playState") == QLatin1String("playing") &&
                                      itemText("clipTimecode") >= QLatin1String("10:00:01:00");
                           },
                           lookAtThePage},
                          {"the clip's last frame airs",
                           [aired, last = take.last] {
                               // Finished once the newest frame carries the take's last timecode;
                               // the list is empty until the first armed frame airs.
                               const std::vector<std::string> timecodes = aired->timecodes();
                               return !timecodes.empty() && timecodes.back() == last;
                           },
                           [] { return true; }},
                      });
    runSteps(ui, std::move(*run));
}

void driveTheTransportFromTheWindow(UIManager& ui)
{
    std::optional<PlaybackRun> run = startPlaybackRun(ui);
    if (!run)
        return;
    const std::shared_ptr<AiredToDisk> aired = run->airing.aired;
    // Shared, since the steps run after this function has returned: every tap adds to the one text
    // and overwrites the one snapshot.
    auto taps = std::make_shared<std::string>();
    auto tapped = std::make_shared<Tapped>();
    const auto then = [aired, taps, tapped](const Command& command) {
        return [aired, taps, tapped, command] { return tapCommand(command, aired->timecodes(), *tapped, *taps); };
    };
    run->steps.push_back({"the play button can be tapped", shows("playButton"), [aired, tap = then(kPlay)] {
                              aired->arm(false);
                              return tap();
                          }});
    // Each step waits for the change of the command before it and then taps its own. The first
    // entry, a pause, therefore waits until play has passed 10:00:01:00. The lambda copies the
    // pointer as it stands in that round, and it points at constants that outlive the steps.
    const Command* last = &kPlay;
    for (const Command& command : kCommands) {
        run->steps.push_back(
                {command.button, [aired, tapped, last] { return showsTheChange(*last, aired->timecodes(), *tapped); },
                 then(command),
                 [aired, tapped] { return aired->timecodes().size() > tapped->aired + kLostFrames; }});
        last = &command;
    }
    // What the record side airs next is not kept; the window is given the keys, as a click on
    // it gives them.
    run->steps.push_back({"the last pause holds", [aired, tapped, last] {
                              // The last command has no successor in the table to wait for its
                              // change, so it is checked here.
                              return showsTheChange(*last, aired->timecodes(), *tapped);
                          },
                          [aired] {
                              aired->close();
                              programWindow()->requestActivate();
                              return true;
                          }});
    // Escape is sent to the window and needs a focused item to take it, so the step waits until
    // there is one.
    run->steps.push_back({"the window has the keys", [] { return programWindow()->activeFocusItem() != nullptr; },
                          [] {
                              QTest::keyClick(programWindow(), Qt::Key_Escape);
                              return true;
                          }});
    // The page must be gone and one of the two record pages shown; either alone could be true in
    // the middle of the change.
    run->steps.push_back({"Escape leaves the playback page for the record side's",
                          [] { return !shownItem("PlaybackView") && (shownItem("ChannelsView") || shownItem("CaptureView")); },
                          [] { return true; }});
    runSteps(ui, std::move(*run));
}

namespace {

// Puts `text` into the shown field of that name, as a finished entry.
bool setFieldText(const char* field, const char* text)
{
    // False as well when the item has no such property to set, so a wrong name fails the step.
    QQuickItem* item = shownItem(field);
    return item && item->setProperty("text", QString::fromLatin1(text));
}

// The output has held one picture for the last frames it aired.
bool holds(const std::vector<std::string>& timecodes, const std::string& picture)
{
    // Twelve equal frames are asked for, so a clip merely playing through the picture does not
    // count. With fewer aired the answer is no, which also keeps the start index below from
    // wrapping around.
    if (timecodes.size() < kSettleFrames)
        return false;
    for (size_t i = timecodes.size() - kSettleFrames; i < timecodes.size(); ++i)
        if (timecodes[i] != picture)
            return false;
    return true;
}

} // namespace

void playTypedPointsFromTheWindow(UIManager& ui)
{
    std::optional<PlaybackRun> run = startPlaybackRun(ui);
    if (!run)
        return;
    const std::shared_ptr<AiredToDisk> aired = run->airing.aired;
    auto points = std::make_shared<std::string>();
    // Each note adds the points as the page shows them at that moment and writes the whole text
    // again.
    const auto note = [points](const char* step) {
        *points += std::string(step) + " " + itemText("inOutPoints").toStdString() + "\n";
        writeResultFile("points.txt", *points);
    };
    // The typed points span the ten frames from 10:00:01:00 to 10:00:01:09. After that part has
    // aired, a new in point, the cue keypad and the routing page are tried with the sink closed.
    run->steps.insert(
            run->steps.end(),
            {
                    {"the in and out points can be typed", shows("playInOutButton"),
                     [] { return setFieldText("inPointField", "10:00:01:00") && setFieldText("outPointField", "10:00:01:09"); }},
                    {"play in to out can be tapped",
                     [] {
                         // The button is waited for because it may not be enabled at once after
                         // the points are typed.
                         QQuickItem* button = shownItem("playInOutButton");
                         return button && button->isEnabled();
                     },
                     [aired] {
                         aired->arm(false);
                         return tap(shownItem("playInOutButton"));
                     }},
                    {"the out point holds", [aired] { return holds(aired->timecodes(), "10:00:01:09"); },
                     [aired, note] {
                         // Closed before the new in point is set, so "aired.txt" ends with the
                         // held out point. The typed 10:00:00:10 then has to show as 00:00:00:10,
                         // without the ten hours.
                         aired->close();
                         note("played");
                         return setFieldText("inPointField", "10:00:00:10") && tap(shownItem("setInPointButton"));
                     }},
                    {"the page shows the in point set",
                     [] { return itemText("inOutPoints").startsWith(QLatin1String("in 00:00:00:10")); },
                     [note] {
                         note("set");
                         return tap(shownItem("cueKeypadButton"));
                     }},
                    {"the cue keypad opens", shows("CueToKeyboardView"),
                     [] { return setFieldText("timecodeField", "10:00:02:00") && tap(shownItem("goToTimecodeButton")); }},
                    {"the clip is cued there",
                     [playback = run->airing.channel->playback()] {
                         // Asks the playback itself, because the closed sink no longer adds
                         // timecodes to look at.
                         return playback->clipCurrentTimecode() == QLatin1String("10:00:02:00");
                     },
                     tapOn("backButton")},
                    {"the playback page is back", shows("audioOutputRoutingButton"), tapOn("audioOutputRoutingButton")},
                    {"the audio output routing opens", shows("PlaybackAudioOutputRouting"), tapOn("backButton")},
                    {"the playback page is back again", shows("PlaybackView"), [] { return true; }},
            });
    runSteps(ui, std::move(*run));
}
