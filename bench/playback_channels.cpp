// How many channels play 1080p59.94 ProRes HQ on the card's real-time clock without a repeated
// or a dropped frame: N playback managers each play a one-minute movie (the two-second movie
// FFmpeg makes, copied thirty times over into one), a moving, noisy picture (`noise:1`) or
// scrolling bars (`noise:0`), into its output manager over a card output of one board whose
// real-time clock ticks the outputs at 59.94 and they the channels, as in the program
// (CardOutputRig.h). Each run times everything from the load on: cueing, reading ahead, playing
// and unloading. A repeat is a picture that aired again between a channel's first new picture
// after the play and its last, or a tick at which the card found no new frame, whichever count
// is larger; a drop is a frame of the movie that never aired. The peer at each count is as many
// ffmpeg programs decoding the same movie into v210, the picture the card airs, at its rate
// (`-re`), in the same run, a frame of theirs lost when it is done later than the card's frames
// of memory after its time (RealTimeChannels.h for the counters, the runs and the climb).

#include "base/TSYThreadPoolImpl.h"
#include "library/TessarayDriveDB.h"
#include "playback/TessarayPlaybackMgr.h"

#include "CardOutputRig.h"
#include "PlaybackBenchSupport.h"
#include "RealTimeChannels.h"
#include "../tests/support/RunTool.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The movie FFmpeg makes over and over, for a minute or a little more.
constexpr int kTimes = int(realtime::kFrames / playbackbench::kFrames) + 1;
constexpr int64_t kMovieFrames = int64_t(kTimes) * playbackbench::kFrames;
// Longer than the card's five frames of memory take to air.
constexpr auto kCardMemory = std::chrono::milliseconds(250);

struct Channel {
    Channel(uint64_t index, TSYThreadPool& pool) : manager(index, nullptr, pool) {}
    TessarayPlaylist::TPlaylist playlist;
    TessarayPlaybackMgr manager;
};

realtime::Run play(const std::string& movie, int count, TSYThreadPool& pool)
{
    realtime::Run run;
    const realtime::Usage usage(RUSAGE_SELF);
    cardrig::CardOutputRig card(count, pool);
    if (!card.failure().empty()) {
        run.failure = card.failure();
        return run;
    }
    // Never opened: the playlists' clips open without registering their file, as the peer does.
    TessarayDriveDB noDatabase;
    std::vector<std::unique_ptr<Channel>> channels;
    bool loaded = true;
    for (int c = 0; c < count; ++c) {
        channels.push_back(std::make_unique<Channel>(uint64_t(c), pool));
        Channel& channel = *channels.back();
        channel.playlist = TessarayPlaylist::createFromTakes(noDatabase, {TYDbTakeInfo()}, {movie}, {});
        TessarayPlaybackMgr::LoadRequest request;
        request.playlist = channel.playlist;
        request.outputMgr = &card.manager(c);
        channel.manager.setEndOfClipMode(2);
        loaded = loaded && channel.manager.loadPlaylist(request);
    }
    const auto allPaused = [&] {
        return std::all_of(channels.begin(), channels.end(), [](const auto& c) { return c->manager.isPaused(); });
    };
    if (!loaded || !realtime::waitFor(allPaused, 30)) {
        run.failure = "a channel does not load or cue the playlist";
    } else {
        // The cued first frames go through the card's few frames of memory onto the air, so that
        // the first new picture each sink sees after the play is the movie's second frame.
        std::this_thread::sleep_for(kCardMemory);
        std::vector<uint64_t> cardRepeated;
        for (int c = 0; c < count; ++c) {
            card.aired(c).playing();
            cardRepeated.push_back(card.cardRepeated(c));
            channels[size_t(c)]->manager.play();
        }
        // A channel that stalls counts the frames it never played as dropped.
        realtime::waitFor([&] { return !allPaused(); }, 5);
        realtime::waitFor(allPaused, 2 * realtime::kSeconds);
        // And the last frames onto the air.
        std::this_thread::sleep_for(kCardMemory);
        run.ran = true;
        for (int c = 0; c < count; ++c) {
            // The card's own repeats are pictures aired again as well; the larger count holds.
            const auto cardCount = int64_t(card.cardRepeated(c) - cardRepeated[size_t(c)]);
            run.repeated += std::max(card.aired(c).repeated(), cardCount);
            // The cued first frame aired before the play.
            run.dropped += std::max<int64_t>(0, kMovieFrames - 1 - card.aired(c).fresh());
        }
    }
    for (auto& channel : channels)
        channel->manager.unload();
    channels.clear();
    run.seconds = usage.seconds();
    run.processor = usage.processor();
    return run;
}

std::string ffmpegPlays(const std::string& movie)
{
    return "-re -i " + shellQuote(movie) + " -c:v v210 -f null -";
}

void BM_ChannelsPlayProResHq1080p5994(benchmark::State& state)
{
    const std::string made = state.range(0) ? playbackbench::movie() : playbackbench::barsMovie();
    const std::string movie = made.empty() ? made : playbackbench::repeatedMovie(made, kTimes);
    if (movie.empty()) {
        state.SkipWithError("ffmpeg could not make the movie");
        return;
    }
    TSYThreadPoolImpl pool(64);
    realtime::climb(
        state, true, std::min(16, 2 * realtime::processorsAllowed()),
        [&](int count) { return play(movie, count, pool); },
        [&](int count) {
            return realtime::ffmpegPrograms(count, kMovieFrames, cardrig::kCardFrames,
                                            [&](int) { return ffmpegPlays(movie); });
        });
}

} // namespace

BENCHMARK(BM_ChannelsPlayProResHq1080p5994)->Apply(realtime::bothPictures);

int main(int argc, char** argv)
{
    // The managers cue on their own timers, which need the event loop of the thread they live on.
    QCoreApplication application(argc, argv);
    return realtime::runClimbs(argc, argv);
}
