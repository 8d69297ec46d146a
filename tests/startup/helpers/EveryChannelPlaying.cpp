#include "EveryChannelPlaying.h"

#include "StripControls.h"

#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/playback/PlaybackManager.h"
#include "qtui/ui/record/CaptureManager.h"
#include "sdk/vcard/OutputSink.h"
#include "sdk/vcard/Rig.h"
#include "utils/MediaCodes.h"
#include "utils/TYDbTakeInfo.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kProResHq = 103;

// Notes a fingerprint of each aired picture: a hash of three of its rows, which the moving,
// noisy movie makes different in every frame.
class AiredPictures final : public vcard::OutputSink {
public:
    void capture(const vcard::CardFramePtr& frame) override
    {
        const std::string_view video(reinterpret_cast<const char*>(frame->video.data()), frame->video.size());
        size_t print = 0;
        const uint32_t height = frame->rowBytes ? uint32_t(video.size() / frame->rowBytes) : 0;
        for (uint32_t row : {height / 4, height / 2, height * 3 / 4})
            print = print * 31 +
                    std::hash<std::string_view>()(video.substr(size_t(row) * frame->rowBytes, frame->rowBytes));
        std::lock_guard hold(m_lock);
        m_prints.push_back(print);
    }
    std::vector<size_t> prints()
    {
        std::lock_guard hold(m_lock);
        return m_prints;
    }
    size_t count()
    {
        std::lock_guard hold(m_lock);
        return m_prints.size();
    }

private:
    std::mutex m_lock;
    std::vector<size_t> m_prints;
};

// "<aired> <distinct> <repeated while playing>" of one output's pictures, of which the first
// `playing` aired before the channel's playback ended.
std::string airedReport(const std::vector<size_t>& prints, size_t playing)
{
    std::vector<size_t> distinct = prints;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    // Playing starts with the first new picture; before it the held first frame airs while
    // the play request is carried out.
    size_t first = 1;
    while (first < prints.size() && prints[first] == prints[first - 1])
        ++first;
    size_t repeated = 0;
    for (size_t i = first + 1; i < std::min(playing, prints.size()); ++i)
        repeated += prints[i] == prints[i - 1] ? 1 : 0;
    return std::to_string(prints.size()) + " " + std::to_string(distinct.size()) + " " + std::to_string(repeated);
}

double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// How long the channels may stand still before the probe takes them for stalled.
constexpr auto kStalled = std::chrono::seconds(5);

// From the play click to the end of every channel's movie.
struct Playing {
    Clock::time_point clicked;
    std::optional<Clock::time_point> ended;
    double cpuAtClick = 0;
    double cpuAtEnd = 0;
    std::vector<std::shared_ptr<AiredPictures>> aired;
    // The outputs, and the ticks each showed its last picture again for want of a new one, as
    // the card counts them, at the click and then until playing ended.
    std::vector<vcard::OutputPort*> ports;
    std::vector<uint64_t> cardRepeated;
    // What each output had aired when playing ended.
    std::vector<size_t> airedAtEnd;
    std::vector<bool> started;
    // The sum of the channels' playlist positions, and when it last moved.
    uint64_t position = 0;
    Clock::time_point moved;

    // Notes the channels' positions; false once they have not moved for kStalled.
    bool moving(const std::vector<ChannelUIManager*>& channels)
    {
        uint64_t sum = 0;
        for (ChannelUIManager* channel : channels)
            sum += channel->playback()->playlistCurrentTimecodeFrames();
        if (sum != position) {
            position = sum;
            moved = Clock::now();
        }
        return Clock::now() - moved < kStalled;
    }
    void end()
    {
        ended = Clock::now();
        cpuAtEnd = processorSeconds();
        for (size_t i = 0; i < aired.size(); ++i) {
            airedAtEnd.push_back(aired[i]->count());
            cardRepeated[i] = ports[i]->stats().repeated - cardRepeated[i];
        }
    }
};

std::string playedReport(const Playing& playing)
{
    std::string report;
    for (size_t i = 0; i < playing.aired.size(); ++i)
        report += std::to_string(i + 1) + " " + airedReport(playing.aired[i]->prints(), playing.airedAtEnd[i]) + " " +
                  std::to_string(playing.cardRepeated[i]) + "\n";
    report += "cpu " + std::to_string(playing.cpuAtEnd - playing.cpuAtClick) + " " +
              std::to_string(std::chrono::duration<double>(*playing.ended - playing.clicked).count()) + "\n";
    return report + firstBoardClockLine();
}

// The channels that can play, each on the output of its own number on the first board.
std::vector<ChannelUIManager*> playingChannels(UIManager& ui)
{
    return channelsWhere(ui, [](const ChannelUIManager& channel) { return channel.playback() != nullptr; });
}

} // namespace

void setUpEveryChannelToPlay(UIManager& ui)
{
    for (ChannelUIManager* channel : playingChannels(ui))
        if (channel->captureManager()) {
            setUpInput(*channel, TsyResolution::HD1080p, TsyRate::Fps59_94);
            // The encoders of a new project do not code 1080p59.94.
            chooseProRes(*channel, kProResHq);
        }
    writeResultFile("set-up.txt", "done\n");
    QTimer::singleShot(0, &ui, [&ui] { ui.quit(); });
}

void playOnEveryChannel(UIManager& ui, const std::vector<std::string>& movies)
{
    auto* errors = new ReportedErrors(&ui);
    const std::vector<ChannelUIManager*> channels = playingChannels(ui);
    const auto every = [channels](auto holds) {
        return !channels.empty() && std::all_of(channels.begin(), channels.end(), holds);
    };
    auto playing = std::make_shared<Playing>();
    playing->started.assign(channels.size(), false);
    // The steps run after this call returns: they hold the channels, which live as long as the
    // program does.
    new Steps(ui, *errors,
              {
                  {"every channel loads and its input streams",
                   [every] {
                       return every([](ChannelUIManager* c) {
                           return !c->captureManager() || readyToRecord(*c->captureManager());
                       });
                   },
                   [channels, movies] {
                       if (movies.empty())
                           return false;
                       for (size_t i = 0; i < channels.size(); ++i) {
                           channels[i]->playback()->setPlaylistTakes({TYDbTakeInfo{}}, {movies[i % movies.size()]});
                           channels[i]->switchToPlaybackView();
                       }
                       return true;
                   }},
                  {"every channel holds the movie, paused",
                   [every] { return every([](ChannelUIManager* c) { return c->playback()->isPaused(); }); },
                   [channels, playing] {
                       const std::shared_ptr<vcard::Rig> rig = vcard::activeRig();
                       if (!rig || rig->boards().empty() || rig->boards().front()->outputCount() < int(channels.size()))
                           return false;
                       for (size_t i = 0; i < channels.size(); ++i) {
                           playing->aired.push_back(std::make_shared<AiredPictures>());
                           playing->ports.push_back(&rig->boards().front()->output(int(i)));
                           playing->ports.back()->setSink(playing->aired.back());
                           playing->cardRepeated.push_back(playing->ports.back()->stats().repeated);
                       }
                       playing->clicked = playing->moved = Clock::now();
                       playing->cpuAtClick = processorSeconds();
                       for (ChannelUIManager* channel : channels)
                           channel->playback()->playButtonClicked(false, false);
                       return true;
                   },
                   [every] { return !every([](ChannelUIManager* c) { return c->playback()->isPlaylistLoaded(); }); }},
                  {"every channel plays the movie to its end",
                   [channels, playing] {
                       bool ended = true;
                       for (size_t i = 0; i < channels.size(); ++i) {
                           playing->started[i] = playing->started[i] || channels[i]->playback()->isPlaying();
                           ended = ended && playing->started[i] && channels[i]->playback()->isPaused();
                       }
                       return ended;
                   },
                   [playing] {
                       playing->end();
                       return true;
                   },
                   [channels, playing] { return !playing->moving(channels); }},
                  {"the last pictures air",
                   [playing] { return Clock::now() - *playing->ended >= std::chrono::seconds(1); },
                   [] { return true; }},
              },
              // What aired is noted also when the channels stalled.
              [playing] {
                  if (playing->aired.empty())
                      return;
                  if (!playing->ended)
                      playing->end();
                  writeResultFile("played.txt", playedReport(*playing));
              });
}
