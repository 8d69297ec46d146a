// The slice workers take the slice table in units of one macroblock row each, and no two units
// may write one row, even when a damaged stream names rows out of order. A picture is done when
// its units are: a worker that starts late is not waited for.

#include "Mpeg2TestStreams.h"
#include "../support/TempFolder.h"
#include "base/TSYThreadPool.h"
#include "video/Mpeg2Decoder.h"
#include "video/Mpeg2SliceJobs.h"
#include "video/VideoThreadPool.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <utility>
#include <vector>

void PrintTo(const Mpeg2SliceUnit& u, std::ostream* os)
{
    *os << "{" << u.first << ", " << u.end << ", rows " << u.firstRow << ".." << u.endRow << "}";
}

namespace {

TEST(Mpeg2SliceJobs, UnitsFollowTheMacroblockRows)
{
    struct Case {
        const char* name;
        std::vector<int32_t> rows; // the row of each slice
        std::vector<Mpeg2SliceUnit> units;
    };
    const Case cases[] = {
        {"one slice a row", {0, 1, 2}, {{0, 1, 0, 1}, {1, 2, 1, 2}, {2, 3, 2, INT32_MAX}}},
        {"two slices a row", {0, 0, 1, 1}, {{0, 2, 0, 1}, {2, 4, 1, INT32_MAX}}},
        {"a row left out", {3, 5}, {{0, 1, 3, 5}, {1, 2, 5, INT32_MAX}}},
        // A row named again later, and one going back: their units get no rows already given.
        {"rows out of order", {0, 2, 1, 2}, {{0, 1, 0, 2}, {1, 2, 2, 2}, {2, 3, 2, 2}, {3, 4, 2, INT32_MAX}}},
        {"no slices", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sliceUnits(int(c.rows.size()), [&c](int slice) { return c.rows[size_t(slice)]; }), c.units)
            << c.name;
}

// A pool whose threads only take their jobs: they run when the test says, as pool threads that
// wake after their caller has gone on would.
class HeldPool final : public TSYThreadPool, public TSYThread {
public:
    TSYThread* acquire() override { return this; }
    void release(TSYThread*) override {}
    int32_t reserved() override { return 0; }
    int run(void* arg, TSYJobFunction fn) override
    {
        jobs.emplace_back(fn, arg);
        return 1;
    }
    uint64_t id() const override { return 0; }
    void runHeldJobs()
    {
        for (auto& [fn, arg] : jobs)
            fn(arg);
        jobs.clear();
    }
    std::vector<std::pair<TSYJobFunction, void*>> jobs;
};

std::vector<std::vector<uint8_t>> decodeAll(const std::vector<uint8_t>& bytes,
                                            const std::vector<Mpeg2TestFrame>& frames, Mpeg2SliceCallback callback,
                                            Mpeg2SliceWorkers* workers)
{
    auto d = std::make_unique<Mpeg2Decoder>();
    d->init(callback);
    d->sliceUser = workers;
    std::vector<std::vector<uint8_t>> pictures;
    if (!d->open(bytes.data(), uint32_t(bytes.size())))
        return pictures;
    const auto take = [&](int result) {
        if (result != 0)
            return;
        std::vector<uint8_t> picture(size_t(d->codedWidth) * 2 * size_t(d->headers.vertical_size_value));
        d->getPictureUYVY(picture.data(), d->codedWidth * 2);
        pictures.push_back(std::move(picture));
    };
    for (const Mpeg2TestFrame& f : frames)
        take(d->decodeFrame(bytes.data() + f.offset, uint32_t(f.length), false));
    take(d->decodeFrame(nullptr, 0, false));
    d->close();
    return pictures;
}

TEST(Mpeg2SliceJobs, APictureIsDoneWithoutWaitingForWorkersThatHaveNotStarted)
{
    TempFolder folder;
    ASSERT_TRUE(makeMpeg2Stream("-f lavfi -i testsrc2=s=352x288:r=25 -frames:v 6 -c:v mpeg2video -pix_fmt yuv422p "
                                "-g 6 -bf 2 -b:v 4M",
                                folder / "s.m2v"));
    const std::vector<uint8_t> bytes = readFileBytes(folder / "s.m2v");
    const std::vector<Mpeg2TestFrame> frames = splitMpeg2Frames(bytes);
    ASSERT_EQ(frames.size(), 6u);
    const auto calling = decodeAll(bytes, frames, nullptr, nullptr);
    ASSERT_EQ(calling.size(), 6u);

    HeldPool pool;
    Mpeg2SliceWorkers workers{4};
    setVideoThreadPool(&pool);
    const auto held = decodeAll(bytes, frames, decodeSlicesParallel, &workers);
    setVideoThreadPool(nullptr);
    EXPECT_EQ(held, calling); // the calling thread took every unit
    // Three jobs a picture, all still held: the late jobs find their pictures done and the
    // decoder gone, and touch neither.
    EXPECT_EQ(pool.jobs.size(), 6u * 3u);
    pool.runHeldJobs();
}

} // namespace
