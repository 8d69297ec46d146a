/*
 * Pins down the bytes WaveWriter puts in a file and what it reports when writing fails or is cut
 * off. Most tests go through writeWave, which opens, writes and closes a file with the start
 * timecode 10:00:00:00 at 25 frames per second, and then pick header fields out of the result with
 * le and id. The fixed offsets rest on a 702-byte header, so resizing a chunk ahead of the samples
 * moves them. ffprobe, ffmpeg and mediainfo serve as independent readers and must be installed.
 */
#include "utils/WaveWriter.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reads a little-endian number of up to eight bytes. at() throws when the file is shorter than
// expected, which fails the test instead of reading past the end.
uint64_t le(const std::vector<uint8_t>& b, size_t at, size_t bytes)
{
    uint64_t v = 0;
    for (size_t i = 0; i < bytes; ++i)
        v |= static_cast<uint64_t>(b.at(at + i)) << (8 * i);
    return v;
}

std::string id(const std::vector<uint8_t>& b, size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

// A riffLimit of 0 keeps the writer's own limit. The data goes out in pieces of 5760 bytes with a
// shorter last one: 30000 bytes make five full pieces and one of 1200.
std::string writeWave(const TempFolder& dir, int bytesPerSample, size_t dataBytes, uint64_t riffLimit = 0)
{
    const std::string path = dir / "side.wav";
    WaveWriter writer;
    if (riffLimit)
        writer.setRiffSizeLimitForTest(riffLimit);
    EXPECT_TRUE(writer.open(path, bytesPerSample, {10, 0, 0, 0, 25}));
    std::vector<uint8_t> samples(dataBytes);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<uint8_t>(i * 13);
    // Frame-sized pieces, as a recorder writes them.
    for (size_t at = 0; at < samples.size(); at += 1920 * 3)
        EXPECT_TRUE(writer.write(samples.data() + at, static_cast<uint32_t>(std::min<size_t>(1920 * 3, samples.size() - at))));
    // Closed before the path is returned, so callers look at a finished file.
    EXPECT_TRUE(writer.close());
    return path;
}

} // namespace

TEST(WaveWriter, HeaderOfAShortFile)
{
    TempFolder dir;
    const auto b = readFileBytes(writeWave(dir, 3, 4800));
    // 702 header bytes plus 4800 bytes of samples. The RIFF size below is eight less, 5494.
    ASSERT_EQ(b.size(), 5502u);
    // Every header byte: the fields below, zeros everywhere else.
    std::vector<uint8_t> expected(702, 0);
    const auto put = [&](size_t at, uint64_t value, size_t bytes) {
        for (size_t i = 0; i < bytes; ++i)
            expected[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    const auto putText = [&](size_t at, const std::string& text) { std::copy(text.begin(), text.end(), expected.begin() + at); };
    putText(0, "RIFF");
    put(4, 5494, 4);
    putText(8, "WAVE");
    putText(12, "JUNK"); // ds64 must be the first chunk once the file is promoted
    // With its eight-byte head the chunk fills bytes 12 to 47, and "bext" follows at 48.
    put(16, 28, 4);
    putText(48, "bext");
    put(52, 602, 4);
    // The bext body starts at 56, and its first 256 bytes, the description, stay zero. The date
    // and time fields between this name and byte 394 must be zero too.
    putText(312, "Tessaray");
    // Ten hours in samples since midnight: 10 * 3600 * 48000.
    put(394, 1728000000, 8);
    put(402, 256, 2); // bytes 0x00 0x01, as stored files carry it
    putText(658, "fmt ");
    put(662, 16, 4);
    put(666, 1, 2);
    put(668, 1, 2);
    put(670, 48000, 4);
    put(674, 144000, 4);
    put(678, 3, 2);
    put(680, 24, 2);
    putText(682, "fact");
    put(686, 4, 4);
    // The fact chunk counts samples, not bytes: 4800 / 3.
    put(690, 1600, 4);
    putText(694, "data");
    put(698, 4800, 4);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 702), expected);
    // The samples follow the header directly; writeWave's pattern begins 0, 13.
    EXPECT_EQ(b[702], 0);
    EXPECT_EQ(b[703], 13);
}

TEST(WaveWriter, TimeReferenceFromTheStartTimecode)
{
    EXPECT_EQ(WaveWriter::timeReference({10, 0, 0, 0, 25}), 1728000000u);
    // 12 frames at 25 per second are 12 * 48000 / 25 = 23040 samples.
    EXPECT_EQ(WaveWriter::timeReference({0, 0, 0, 12, 25}), 23040u);
    EXPECT_EQ(WaveWriter::timeReference({0, 0, 1, 1, 30}), 48000u + 1600u);
    EXPECT_EQ(WaveWriter::timeReference({0, 0, 0, 5, 0}), 0u); // no rate: frames count nothing
}

TEST(WaveWriter, OutsideToolsReadFormatAndBroadcastFields)
{
    TempFolder dir;
    // Already quoted for the shell, so it goes into the commands as it is.
    const std::string path = shellQuote(writeWave(dir, 3, 48000 * 3));
    const std::string probe =
        runTool("ffprobe -v error -show_entries stream=codec_name,sample_rate,channels,bits_per_sample,duration_ts"
                ":format_tags=encoded_by,time_reference -of default=nw=1 " + path);
    // Each line is searched for on its own, so the order in which ffprobe prints them does not
    // matter.
    for (const char* line : {"codec_name=pcm_s24le", "sample_rate=48000", "channels=1", "bits_per_sample=24",
                             "duration_ts=48000", "TAG:encoded_by=Tessaray", "TAG:time_reference=1728000000"})
        EXPECT_NE(probe.find(line), std::string::npos) << line << " in\n" << probe;

    const std::string info = runTool(
        "mediainfo --Inform='General;%Format%|%Producer%\\n' " + path + " && mediainfo --Inform='Audio;%Format%|%SamplingRate%|%Channels%|%BitDepth%|%Delay%' " + path);
    EXPECT_NE(info.find("Wave|Tessaray"), std::string::npos) << info;
    // The last field is the start time in milliseconds: ten hours are 36000000.
    EXPECT_NE(info.find("PCM|48000|1|24|36000000"), std::string::npos) << info;
}

TEST(WaveWriter, PromotesToRf64AboveTheRiffLimitOnly)
{
    // A lowered limit stands for 0xFFFFFFFF: at the limit the file stays RIFF, one byte more is RF64.
    const size_t dataBytes = 30000;
    // 702 + 30000 - 8 = 30694. The same data is written with this limit and with one less, so only
    // the limit decides the form.
    const uint64_t riffSize = WaveWriter::kHeaderSize + dataBytes - 8;
    {
        TempFolder dir;
        const auto b = readFileBytes(writeWave(dir, 3, dataBytes, riffSize));
        EXPECT_EQ(id(b, 0), "RIFF");
        EXPECT_EQ(le(b, 4, 4), riffSize);
        EXPECT_EQ(id(b, 12), "JUNK");
    }
    TempFolder dir;
    const std::string path = writeWave(dir, 3, dataBytes, riffSize - 1);
    const auto b = readFileBytes(path);
    EXPECT_EQ(id(b, 0), "RF64");
    // All ones in a 32-bit size field send the reader to ds64 for the real value.
    EXPECT_EQ(le(b, 4, 4), 0xFFFFFFFFu);
    EXPECT_EQ(id(b, 12), "ds64");
    // ds64 takes the place of the JUNK chunk, whose 28 bytes hold three 64-bit numbers (RIFF size,
    // data size, sample count) and a 32-bit table length. That is why bext is still at 48.
    EXPECT_EQ(le(b, 20, 8), riffSize);
    EXPECT_EQ(le(b, 28, 8), dataBytes);
    EXPECT_EQ(le(b, 36, 8), dataBytes / 3);
    EXPECT_EQ(id(b, 48), "bext");
    EXPECT_EQ(le(b, 690, 4), 0xFFFFFFFFu);
    EXPECT_EQ(le(b, 698, 4), 0xFFFFFFFFu);
    // Both tools take the true sizes from ds64.
    const std::string probe = runTool("ffprobe -v error -show_entries format=format_name:stream=codec_name,duration_ts"
                                      " -of default=nw=1 " + shellQuote(path));
    for (const char* line : {"codec_name=pcm_s24le", "duration_ts=10000", "format_name=wav"})
        EXPECT_NE(probe.find(line), std::string::npos) << line << " in\n" << probe;
    // Decoding to the file's own sample format must give back each byte after the header.
    EXPECT_EQ(runTool("ffmpeg -v error -i " + shellQuote(path) + " -f s24le -"), std::string(b.begin() + 702, b.end()));
    EXPECT_EQ(runTool("mediainfo --Inform='General;%Format_Profile%|' " + shellQuote(path) +
                      " && mediainfo --Inform='Audio;%SamplingCount%' " + shellQuote(path)),
              "RF64|\n10000\n");
}

TEST(WaveWriter, AFailedWriteIsReported)
{
    WaveWriter writer;
    EXPECT_FALSE(writer.open("/nonexistent-folder/x.wav", 3, {}));
    EXPECT_FALSE(writer.write("abc", 3));
    // On Linux this device can be opened, but writing to it fails as on a full disk.
    ASSERT_TRUE(writer.open("/dev/full", 3, {}));
    // Large enough for the error to show in write itself, not only in close.
    std::vector<uint8_t> samples(200000);
    EXPECT_FALSE(writer.write(samples.data(), static_cast<uint32_t>(samples.size())));
    EXPECT_FALSE(writer.close());
}

// A file whose recording was killed: its header gives the samples of the last refresh, the
// samples written out after it are mended into it; a file of another layout is refused as it is.
TEST(WaveWriter, AKilledFileIsMendedToEverySampleItHolds)
{
    TempFolder dir;
    const std::string path = dir / "killed.wav";
    constexpr uint32_t kFrameBytes = 1920 * 3;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child records and dies by SIGKILL, which cannot be caught: no destructor runs and no
    // buffer is flushed, so nothing completes the header.
    if (child == 0) {
        WaveWriter writer;
        std::vector<uint8_t> frame(kFrameBytes, 0x11);
        bool ok = writer.open(path, 3, {10, 0, 0, 0, 25});
        // 10 frames refreshed, then more than the writer's buffer holds.
        for (int i = 0; i < 40 && ok; ++i)
            ok = writer.write(frame.data(), kFrameBytes) && (i != 9 || writer.refresh());
        std::raise(SIGKILL);
        // Reached only if the signal could not be raised; it keeps the child from running on into
        // the parent's checks.
        std::_Exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Runs ffprobe anew at each call, because the file is mended in between.
    auto samplesRead = [&] {
        return runTool("ffprobe -v error -count_packets -show_entries stream=duration_ts -of csv=p=0 " +
                       shellQuote(path));
    };
    ASSERT_EQ(samplesRead(), "19200\n");
    // The division drops an incomplete last sample, which the kill may have left.
    const auto held = (std::filesystem::file_size(path) - WaveWriter::kHeaderSize) / 3;
    // Without samples beyond the last refresh there would be nothing to mend, and the checks below
    // would prove little.
    ASSERT_GT(held, 19200u);

    std::string why;
    EXPECT_TRUE(WaveWriter::mendInterrupted(path, why)) << why;
    EXPECT_EQ(samplesRead(), std::to_string(held) + "\n");

    const std::string text = dir / "notes.wav";
    // The temporary stream closes at the end of this statement, so the text is on file before
    // mending is tried. At 800 bytes it is longer than a header and must be refused for its
    // content.
    std::ofstream(text) << std::string(800, 'x');
    EXPECT_FALSE(WaveWriter::mendInterrupted(text, why));
    EXPECT_NE(why, "");
    EXPECT_EQ(readFileBytes(text), std::vector<uint8_t>(800, 'x'));
    EXPECT_FALSE(WaveWriter::mendInterrupted(dir / "none.wav", why));
}
