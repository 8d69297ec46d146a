#pragma once
// Plays a clip from the window the way an operator does, on a board with a manual clock: a tap
// on the first strip's PLAY opens the clip page (nothing is chosen yet), taps on drive E:, on
// the folder "Play" and on the take ("a.mov" unless the run names another) select it, a tap on the page's "play" sends it to
// the channel's playback and shows the playback page, and a tap on its play button plays it.
// From that tap on, every frame the board's output `output` (the first unless the run names
// another, for a card whose first connectors are inputs) airs is kept in the working folder:
// "aired.v210" (the pictures as the card holds them), "aired.pcm" (the sound, interleaved 32-bit
// samples) and "aired.txt" (a line per frame: "<timecode> <channels> <sample frames>"). Once the
// page says it plays and its timecode has run a second, the window goes to "playing.png" (where
// a display server draws it) and what the page shows to "page.txt" ("<item> <text>" a line);
// once the clip's last frame has aired the probe quits. While the engine is loaded the clock
// ticks only once the engine has taken every tick of its output. "recorded.txt" says "done";
// "failed.txt" names the step that did not come (StripControls.h).
//
// The transport run selects and plays the take the same way and keeps only "aired.txt"; once
// the clip has played past 10:00:01:00 it taps, each once the last one's change has aired (a
// dozen frames on, the picture held, and another picture, the page's points or the button's
// checked state changed, or the loop come round twice): pause, step forward twice, step back,
// a jump to 10:00:02:10 typed in the page's field, set in, a jump to 10:00:03:00, set out, go to
// in, go to out, the in/out loop, play, pause, the in/out loop again (off), the loop, a jump to
// 10:00:03:20, play, pause; then Escape, which leaves the page for the record side's.
// "taps.txt" holds a line per tap: "<button> <frames aired before it> <the in and out points
// the page shows>".

#include "StripControls.h"

#include "sdk/vcard/OutputSink.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class ChannelUIManager;
class ManualClockDriver;
class UIManager;

// Keeps what the output airs once armed: the timecodes in memory and in "aired.txt" with the
// sound's layout, the pictures and the sound in their files when asked for. Until what is played
// moves on from its first frame (of timecode `firstTimecode`), the output holds that picture,
// which a slow machine airs many times over; only the last of those frames is kept, so that the
// files stay the size of what was played.
class AiredToDisk final : public vcard::OutputSink {
public:
    explicit AiredToDisk(std::string firstTimecode) : m_firstTimecode(std::move(firstTimecode)) {}
    void arm(bool picturesAndSound);
    void capture(const vcard::CardFramePtr& frame) override;
    // Closes the files; what was kept stays.
    void close();
    std::vector<std::string> timecodes();

private:
    // Where the last kept frame starts in each file.
    struct Offsets {
        long video = 0;
        long audio = 0;
        long lines = 0;
    };

    const std::string m_firstTimecode;
    std::mutex m_lock;
    std::FILE* m_video = nullptr;
    std::FILE* m_audio = nullptr;
    std::FILE* m_lines = nullptr;
    std::vector<std::string> m_timecodes;
    bool m_movedOn = false;
    Offsets m_lastStart;
    size_t m_lastVideoSize = 0;
    size_t m_lastAudioSize = 0;
    uint32_t m_lastChannels = 0;
};

// Frames aired after a tap (or the played run's own last frame) without the change it waits
// for before a run gives up on it.
constexpr size_t kLostFrames = 250;

// A run on the first channel: the board's output it plays on kept (not yet armed), the board's
// manual clock paced to the channel's playback engine.
struct AiringRun {
    ChannelUIManager* channel = nullptr;
    std::shared_ptr<AiredToDisk> aired;
    std::shared_ptr<ManualClockDriver> clock;
};

// The text of the shown item of that name; empty when there is none.
QString itemText(const char* name);

// Null, with "failed.txt" written and the program quitting, when the first channel has no
// playback on a board or the board has no output `output`.
std::optional<AiringRun> startAiring(UIManager& ui, const std::string& firstTimecode, int output = 0);
// Runs the steps; at their end the clock stops and the kept files are closed.
void runAiringSteps(UIManager& ui, const AiringRun& run, std::vector<Steps::Step> steps);

// A run on the first channel that selects the take "a.mov" from the window as the play run does
// and ends with it cued on the playback page, its steps not run yet; none as startAiring says.
struct PlaybackRun {
    AiringRun airing;
    std::vector<Steps::Step> steps;
};
// The take the run selects in the folder and the timecodes of its first and last frames; the
// folder's movie "a.mov" (PlaybackFolder.h) unless a run names another.
struct PlayedTake {
    std::string name = "a.mov";
    std::string first = "10:00:00:00";
    std::string last = "10:00:03:24";
};
std::optional<PlaybackRun> startPlaybackRun(UIManager& ui, int output = 0, const PlayedTake& take = {});

void playFromTheWindow(UIManager& ui, int output = 0, const PlayedTake& take = {});
// Selects the take the same way and types the in point 10:00:01:00 and the out point 10:00:01:09
// into the page's fields and taps "play in to out", keeping "aired.txt" until the out point has
// held a dozen frames; then sets the in point 10:00:00:10 typed, opens the cue keypad and cues
// 10:00:02:00 there, and opens the audio output routing; each page's back returns to the
// playback page. "points.txt" holds a line per stage ("played", "set") with the points the
// page shows then.
void playTypedPointsFromTheWindow(UIManager& ui);
void driveTheTransportFromTheWindow(UIManager& ui);
