// Records a moving, noisy picture with eight channels of tone through a channel's capture
// manager, for the tests that end a recording from outside (a kill, a full disk).
//   RecordProbe <codec> <wrapper> <quality> <pixel format> <raster> <frames> <path>
// raster is 1080i2997, 1080p25 or 720p5994; frames 0 records until an error or a kill. Every
// take frame written prints "written <n>" (at most a frame later), so that a line means the
// frame is in the file; every error the channel reports prints "error <what>". The first error,
// or the frame after the last, stops the take; "stopped" follows once the channel is idle.
// Each frame is written before the next comes, so the codec must not hold frames back.
// Exit status 0 when the take ended, 1 on bad arguments, 2 when the channel would not record.

#include "../MovingPictureChannel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace movingpicture;

constexpr int32_t kChannels = 8;

const Raster* rasterNamed(const char* name)
{
    for (const Raster* raster : {&k1080i2997, &k1080p25, &k720p5994})
        if (std::strcmp(raster->name, name) == 0)
            return raster;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    const Raster* raster = argc == 8 ? rasterNamed(argv[5]) : nullptr;
    if (!raster) {
        std::fprintf(stderr, "usage: RecordProbe codec wrapper quality pixelFormat raster frames path\n");
        return 1;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const TessarayInputSrcSettings input = movingSignalInput(*raster, std::atoi(argv[4]));
    MovingPictureChannel channel(input);
    if (channel.load(movingRecord(input, std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]), kChannels,
                                  argv[7])) != TSY_OK) {
        std::printf("error load refused\n");
        return 2;
    }
    const long frames = std::atol(argv[6]);

    // A failed write is reported after the writer has let its frame go, but before it takes the
    // next one: a frame counts as written once the next has been, with no error reported.
    auto reportErrors = [&channel, reported = size_t(0)]() mutable {
        const std::vector<std::string> errors = channel.errors();
        for (; reported < errors.size(); ++reported)
            std::printf("error %s\n", errors[reported].c_str());
        return !errors.empty();
    };
    channel.feed();
    channel.manager().record();
    channel.feed(); // applies the command
    for (long fed = 1; frames == 0 || fed <= frames + 1; ++fed) {
        const auto drained = [&] { return channel.queued() == 0; };
        if (!channel.feed(0) || !waitWhileProgressing(drained, [&] { return channel.queued(); })) {
            std::printf("error the channel took no more frames\n");
            return 2;
        }
        if (reportErrors())
            break;
        if (fed > 1)
            std::printf("written %ld\n", fed - 1);
    }
    channel.manager().stopRecord();
    const bool idle = channel.feedUntilIdle();
    reportErrors();
    std::printf(idle ? "stopped\n" : "error the take did not end\n");
    return idle ? 0 : 2;
}
