#include "WindowPlayback.h"

#include "ManualClockDriver.h"
#include "StripControls.h"
#include "WindowItems.h"

#include "output/TessarayOutputMgr.h"
#include "playback/TessarayPlaybackMgr.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/playback/PlaybackManager.h"
#include "sdk/vcard/Board.h"
#include "sdk/vcard/OutputPort.h"
#include "sdk/vcard/OutputSink.h"
#include "sdk/vcard/Rig.h"

#include <QQuickItem>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace {

// The clip's last timecode: 4 s at 25 fps from 10:00:00:00.
constexpr const char kLastTimecode[] = "10:00:03:24";
// The page's items a look during play notes.
constexpr const char* kPageItems[] = {"clipName", "clipPlace", "playState", "clipTimecode", "remainTimecode"};

// Keeps what the output airs once armed, appended to the three files.
class AiredToDisk final : public vcard::OutputSink {
public:
    void arm()
    {
        std::lock_guard hold(m_lock);
        m_video = std::fopen("aired.v210", "wb");
        m_audio = std::fopen("aired.pcm", "wb");
        m_lines = std::fopen("aired.txt", "w");
    }
    void capture(const vcard::CardFramePtr& frame) override
    {
        std::lock_guard hold(m_lock);
        if (!m_video || !m_audio || !m_lines)
            return;
        std::fwrite(frame->video.data(), 1, frame->video.size(), m_video);
        std::fwrite(frame->audio.data(), sizeof(int32_t), frame->audio.size(), m_audio);
        const std::string timecode = frame->timecode ? frame->timecode->text() : "none";
        std::fprintf(m_lines, "%s %u %u\n", timecode.c_str(), frame->audioChannels, frame->audioSampleFrames());
        if (timecode == kLastTimecode)
            m_lastAired = true;
    }
    // Closes the files; what was kept stays.
    void close()
    {
        std::lock_guard hold(m_lock);
        for (std::FILE** file : {&m_video, &m_audio, &m_lines})
            if (*file) {
                std::fclose(*file);
                *file = nullptr;
            }
    }
    bool lastAired() const { return m_lastAired; }

private:
    std::mutex m_lock;
    std::FILE* m_video = nullptr;
    std::FILE* m_audio = nullptr;
    std::FILE* m_lines = nullptr;
    std::atomic<bool> m_lastAired{false};
};

// Counts the output's frame ticks and the frames it has put out.
struct OutputCounts {
    std::atomic<uint64_t> syncs{0};
    std::atomic<uint64_t> putOut{0};
};

QString itemText(const char* name)
{
    QQuickItem* item = shownItem(name);
    return item ? item->property("text").toString() : QString();
}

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

void playFromTheWindow(UIManager& ui)
{
    ChannelUIManager* channel = ui.channel(0);
    const std::shared_ptr<vcard::Rig> rig = vcard::activeRig();
    if (!channel || !channel->playback() || !channel->outputManager() || !rig || rig->boards().empty()) {
        writeResultFile("failed.txt", "no channel with a playback on a board\n");
        QTimer::singleShot(0, &ui, [&ui] { ui.quit(); });
        return;
    }
    auto* errors = new ReportedErrors(&ui);
    PlaybackManager* playback = channel->playback();
    TessarayPlaybackMgr& engine = playback->engine();
    auto aired = std::make_shared<AiredToDisk>();
    rig->boards().front()->output(0).setSink(aired);
    auto counts = std::make_shared<OutputCounts>();
    TessarayOutputMgr* output = channel->outputManager();
    // Only the ticks and frames of the engine's output count: the record side's picture
    // through the same output came before.
    QObject::connect(
            output, &TessarayOutputMgr::outputFrameSync, output,
            [counts, output, &engine] {
                if (engine.isLoaded() && output->isOpen())
                    ++counts->syncs;
            },
            Qt::DirectConnection);
    QObject::connect(
            output, &TessarayOutputMgr::currentTimecodeChanged, output,
            [counts, &engine] {
                if (engine.isLoaded())
                    ++counts->putOut;
            },
            Qt::DirectConnection);
    // While the engine is loaded, a tick comes once it has taken the last one and the output has
    // put out every frame the engine's ticks pushed into it (a tick pushes one frame).
    auto clock = std::make_shared<ManualClockDriver>(rig->boards().front(), [&engine, counts] {
        if (!engine.isLoaded())
            return true;
        return engine.ticksProcessed() + engine.ticksDropped() >= counts->syncs.load() &&
               counts->putOut.load() >= engine.ticksProcessed();
    });
    const auto pageShowsTheClip = [playback] {
        QQuickItem* play = shownItem("playButton");
        return playback->isLoaded() && play && play->isEnabled() && itemText("clipName") == QLatin1String("a.mov");
    };
    new Steps(ui, *errors,
              {
                  {"the first strip shows its PLAY button", [channel] { return stripItem(*channel, "playPageButton"); },
                   [channel] { return tap(stripItem(*channel, "playPageButton")); }},
                  {"the clip page lists drive E:", shows("driveRow", "diskPath", "E:\\"),
                   tapOn("driveRow", "diskPath", "E:\\")},
                  {"drive E: shows the folder Play", shows("folderRow", "folderName", "Play"),
                   tapOn("folderRow", "folderName", "Play")},
                  {"the folder shows the take a.mov", shows("takeItem", "takeName", "a.mov"),
                   tapOn("takeItem", "takeName", "a.mov")},
                  {"the take is selected and can be played",
                   [] {
                       QQuickItem* play = shownItem("playTakesButton");
                       return play && play->isEnabled();
                   },
                   tapOn("playTakesButton")},
                  {"the playback page shows the loaded clip", pageShowsTheClip,
                   [aired] {
                       aired->arm();
                       return tap(shownItem("playButton"));
                   }},
                  {"the page says it plays and its timecode runs",
                   [] {
                       return itemText("playState") == QLatin1String("playing") &&
                              itemText("clipTimecode") >= QLatin1String("10:00:01:00");
                   },
                   lookAtThePage},
                  {"the clip's last frame airs", [aired] { return aired->lastAired(); },
                   [aired] {
                       aired->close();
                       return true;
                   }},
              },
              [clock, aired] {
                  clock->stop();
                  aired->close();
              });
}
