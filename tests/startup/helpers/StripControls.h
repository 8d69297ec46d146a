#pragma once
// What the probe does on the channel strips, as an operator would: it finds a strip's items by
// their names, clicks its buttons, sets a channel up for a take, notes the errors the channels
// report, and runs steps one after another, each once its condition holds. What it saw goes
// into files of the working folder, each written under another name and renamed, so that the
// test never reads half a file.

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CaptureManager;
class ChannelUIManager;
class QQuickItem;
class QQuickWindow;
class UIManager;

// The program's window: the one that shows the channels.
QQuickWindow* programWindow();
// The item named `name` inside the strip that shows `channel`; null when there is none.
QQuickItem* stripItem(const ChannelUIManager& channel, const char* name);
// Clicks the strip's button `name` as a tap does; false when it is missing or disabled.
bool clickStripButton(const ChannelUIManager& channel, const char* name);

// The window's channels for which `holds` is true, in their order.
std::vector<ChannelUIManager*> channelsWhere(UIManager& ui, const std::function<bool(const ChannelUIManager&)>& holds);

// The first channel that records, when it is the current channel, whose pages the setup pages
// show; otherwise null, with "failed.txt" written and the program quitting.
ChannelUIManager* firstRecordingChannelOnThePages(UIManager& ui);

// Loaded, with frames coming from its input: a click on record starts a take now.
bool readyToRecord(CaptureManager& capture);
// The channel is ready to record and its strip shows it: the REC button, which follows the
// capture manager's queued state signals, can be tapped again. An operator waits for both.
bool readyForATake(const ChannelUIManager& channel);
uint32_t elapsedFrames(CaptureManager& capture);
// Whether the channel's last frame has been through its frame path and every one of its
// `encoders` has all but coded and written it, so that the next frame may come without a slow
// (sanitized, loaded) machine dropping one; waits for the frame path first.
bool readyForTheNextFrame(CaptureManager& capture, size_t encoders);
void writeResultFile(const std::string& name, const std::string& text);
// "clock <ticks> <late ticks> <skipped ticks>" of the first board's clock, with its newline.
std::string firstBoardClockLine();

// The channel's input takes 10-bit pictures of `resolution` at `frameRate` (the codes of
// utils/MediaCodes.h), recording on when it drops a frame (the drop is counted).
void setUpInput(ChannelUIManager& channel, int32_t resolution, int32_t frameRate);
// The first of the channel's encoders records ProRes (of `quality`, else of the project's) in a
// QuickTime movie on the drive the project gives it, the others nothing.
void chooseProRes(ChannelUIManager& channel, std::optional<int32_t> quality = std::nullopt);

// The errors that channels report while the probe runs.
class ReportedErrors : public QObject {
public:
    explicit ReportedErrors(QObject* parent) : QObject(parent) {}
    // Notes the channel's errors; a dropped frame is only counted unless `dropsAreErrors`.
    void watch(CaptureManager& capture, bool dropsAreErrors);
    // The next report of `code` is what the probe waits for, not an error.
    void expect(int code) { m_expected = code; }
    // The first error noted; empty while there is none.
    const std::string& first() const { return m_first; }
    // How often `capture` reported a dropped frame that is only counted.
    uint32_t drops(const CaptureManager& capture) const;

private:
    std::string m_first;
    std::optional<int> m_expected;
    std::map<const CaptureManager*, uint32_t> m_drops;
};

// Steps run one after another, each once its condition holds; at the end, or at a step whose
// condition can no longer come, `finished` runs and the program quits. The file "failed.txt"
// names a failed step, the last click and the first error; "recorded.txt" says "done".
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

    Steps(UIManager& ui, const ReportedErrors& errors, std::vector<Step> steps, std::function<void()> finished);

private:
    void poll();
    void finish(const char* failedStep);

    UIManager& m_ui;
    const ReportedErrors& m_errors;
    std::vector<Step> m_steps;
    std::function<void()> m_finished;
    size_t m_next = 0;
    QTimer m_timer;
};
