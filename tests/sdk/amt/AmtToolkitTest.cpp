// The toolkit stand-in's refusals: descriptions it cannot read or code, samples that do not
// match the input description, and handles of streams that are gone; and the stack its coders
// take from the thread that hands them a sample.

#include "sdk/amt/AmtDescription.h"
#include "sdk/amt/AmtToolkit.h"

#include "../../support/SeededRandom.h"

#include "base/TSYThreadPoolImpl.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string describe(const char* mediaFormat, const char* compressionType, const char* height)
{
    AmtDescriptionText text;
    text.format = {{"mediaFormat", mediaFormat},
                   {"signalStandard", "SS_625_50_I"},
                   {"componentDataFormat", "CT_UCHAR"},
                   {"bufferFieldOrder", "BFO_Merged_F1_First"},
                   {"compressionType", compressionType}};
    text.root = {{"framesPerSecond", "25"}, {"storedHeight", height}, {"storedWidth", "720"}};
    return writeAmtDescription(text);
}

std::vector<uint8_t> written;
int collect(const void* data, int32_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    written.assign(bytes, bytes + size);
    return 0;
}

// The bytes of stack `job` takes on a thread of its own: the thread's stack is filled with a
// pattern first, and the deepest byte that lost it marks how far the job went.
size_t stackTakenBy(const std::function<void()>& job)
{
    constexpr size_t kStack = 4 << 20;
    constexpr uint8_t kPattern = 0xA5;
    void* mapped = mmap(nullptr, kStack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return SIZE_MAX;
    auto* stack = static_cast<uint8_t*>(mapped);
    std::fill(stack, stack + kStack, kPattern);
    struct Run {
        const std::function<void()>& job;
        const uint8_t* top = nullptr;
        static void* entry(void* self)
        {
            volatile uint8_t here = 0;
            static_cast<Run*>(self)->top = const_cast<const uint8_t*>(&here);
            static_cast<Run*>(self)->job();
            return nullptr;
        }
    } run{job};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, stack, kStack);
    pthread_t thread;
    const bool started = pthread_create(&thread, &attributes, &Run::entry, &run) == 0;
    pthread_attr_destroy(&attributes);
    if (started)
        pthread_join(thread, nullptr);
    const uint8_t* deepest = std::find_if(stack, stack + kStack, [](uint8_t b) { return b != kPattern; });
    const size_t taken = started && run.top ? size_t(run.top - deepest) : SIZE_MAX;
    munmap(mapped, kStack);
    return taken;
}

} // namespace

TEST(AmtToolkit, WrittenDescriptionsReadBack)
{
    AmtDescription description;
    ASSERT_TRUE(parseAmtDescription(describe("Compressed", "Avid::IMX::50", "304").c_str(), description));
    EXPECT_EQ(description.compressionType, "Avid::IMX::50");
    EXPECT_EQ(description.pictureLines(), 608);
    EXPECT_FALSE(parseAmtDescription("<other/>", description));
    EXPECT_FALSE(parseAmtDescription("<AmtMediaAttributes><format>", description));
    EXPECT_FALSE(parseAmtDescription(nullptr, description));
}

TEST(AmtToolkit, RefusesWhatItCannotCode)
{
    const std::string input = describe("Uncompressed", "", "288");
    AmtDataStream stream;
    EXPECT_EQ(CreateAmtDataStream(&stream, "not xml", input.c_str()), kAmtErrorBadDescription);
    EXPECT_EQ(CreateAmtDataStream(&stream, describe("Compressed", "Avid::Unknown", "288").c_str(), input.c_str()),
              kAmtErrorUnsupportedFormat);
    // DVCPRO HD has no 576-line format.
    EXPECT_EQ(CreateAmtDataStream(&stream, describe("Compressed", "Avid::DVCPRO::100", "288").c_str(), input.c_str()),
              kAmtErrorUnsupportedFormat);
    // A size beyond any raster reads as not given, rather than doubling past the integer range.
    EXPECT_EQ(CreateAmtDataStream(&stream, describe("Compressed", "Avid::IMX::50", "1718176587").c_str(),
                                  input.c_str()),
              kAmtErrorUnsupportedFormat);
    EXPECT_EQ(stream.id, 0u);
}

TEST(AmtToolkit, ASampleOfTheWrongSizeOrAClosedStreamFails)
{
    const std::string input = describe("Uncompressed", "", "288");
    AmtDataStream stream;
    ASSERT_EQ(CreateAmtDataStream(&stream, describe("Compressed", "Avid::DVCPRO::50", "288").c_str(), input.c_str()),
              0);
    std::vector<uint8_t> picture(720 * 576 * 2, 0x80);
    EXPECT_EQ(ProcessAmtTrackSample(stream, 0, picture.data(), int32_t(picture.size()) - 2, collect),
              kAmtErrorBadSample);
    EXPECT_EQ(ProcessAmtTrackSample(stream, 0, picture.data(), 0, collect), kAmtErrorBadSample);
    written.clear();
    EXPECT_EQ(ProcessAmtTrackSample(stream, 0, picture.data(), int32_t(picture.size()), collect), 0);
    EXPECT_EQ(written.size(), 288000u); // one DVCPRO 50 frame at 25
    const AmtDataStream closed = stream;
    EXPECT_EQ(CloseAmtFile(&stream), 0);
    EXPECT_EQ(stream.id, 0u);
    EXPECT_EQ(ProcessAmtTrackSample(closed, 0, picture.data(), int32_t(picture.size()), collect), kAmtErrorNoStream);
    EXPECT_EQ(CloseAmtFile(&stream), kAmtErrorNoStream);
}

// The capture engine's encoders hand the toolkit their pictures from pool threads, whose stacks
// are far smaller than FFmpeg's coders take (the MJPEG coder takes about 100 KiB): coding must
// leave the caller's stack alone, or it runs past its end into the memory below.
TEST(AmtToolkit, CodingAPictureTakesLittleOfTheCallersStack)
{
    const struct {
        const char* compressionType;
        const char* codedHeight;
        int lines;
    } cases[] = {
        {"Avid::JFIF::Meridien::2_1", "296", 592},
        {"Avid::IMX::50", "304", 576},
        {"Avid::DVCPRO::50", "288", 576},
    };
    SeededRandom random(7);
    std::uniform_int_distribution<int> sample(16, 235);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.compressionType);
        std::vector<uint8_t> picture(size_t(720) * 2 * size_t(c.lines));
        std::generate(picture.begin(), picture.end(), [&] { return uint8_t(sample(random)); });
        AmtDataStream stream;
        ASSERT_EQ(CreateAmtDataStream(&stream, describe("Compressed", c.compressionType, c.codedHeight).c_str(),
                                      describe("Uncompressed", "", "288").c_str()),
                  0);
        int32_t result = -1;
        written.clear();
        const size_t taken = stackTakenBy(
            [&] { result = ProcessAmtTrackSample(stream, 0, picture.data(), int32_t(picture.size()), collect); });
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(written.empty());
        EXPECT_LT(taken, kPoolThreadStackSize / 2);
        EXPECT_EQ(CloseAmtFile(&stream), 0);
    }
}
