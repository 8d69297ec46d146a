#include "KeypadPlayback.h"

#include "StripControls.h"
#include "WindowPlayback.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The stages after the cue, each what the peer's next reports should do to the aired position.
struct Stage {
    const char* mark;
    int direction; // +1 forward, -1 reverse
};
constexpr Stage kStages[] = {{"forward", 1}, {"reverse", -1}, {"jog-forward", 1}, {"jog-reverse", -1}};
// Moves of the aired picture that way, with none the other way between them, that make a stage
// seen: a slow jog airs each picture more than once.
constexpr int kMoves = 3;

// The pictures aired from `from` on moved `direction` kMoves times with no move back between.
bool movedSince(const std::vector<std::string>& timecodes, size_t from, int direction)
{
    int moves = 0;
    for (size_t i = from + 1; i < timecodes.size(); ++i) {
        if (timecodes[i] == timecodes[i - 1])
            continue;
        const bool on = direction > 0 ? timecodes[i] > timecodes[i - 1] : timecodes[i] < timecodes[i - 1];
        moves = on ? moves + 1 : 0;
        if (moves >= kMoves)
            return true;
    }
    return false;
}

} // namespace

void playFromTheKeypad(UIManager& ui)
{
    std::optional<PlaybackRun> run = startPlaybackRun(ui);
    if (!run)
        return;
    const std::shared_ptr<AiredToDisk> aired = run->airing.aired;
    auto marks = std::make_shared<std::string>();
    auto markedAt = std::make_shared<size_t>(0);
    const auto mark = [aired, marks, markedAt](const char* name) {
        *markedAt = aired->timecodes().size();
        *marks += std::string(name) + " " + std::to_string(*markedAt) + "\n";
        writeResultFile("marks.txt", *marks);
        return true;
    };
    run->steps.push_back({"the clip is cued", [] { return true; }, [aired, mark] {
                              aired->arm(false);
                              return mark("cued");
                          }});
    for (const Stage& stage : kStages)
        run->steps.push_back({stage.mark,
                              [aired, markedAt, stage] { return movedSince(aired->timecodes(), *markedAt, stage.direction); },
                              [mark, stage] { return mark(stage.mark); }});
    runAiringSteps(ui, run->airing, std::move(run->steps));
}
