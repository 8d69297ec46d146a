// The in-place trim on movies that ffmpeg writes: what ffmpeg and ffprobe read of the trimmed
// movie (frame count, decoded pictures, sound length, timecode) against the source's frames,
// and the refusals that leave the file as it was.

#include "MovieFixtures.h"

#include "mp4/MovTrim.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The md5 of every decoded picture of the first video stream, in order.
std::vector<std::string> pictureHashes(const std::string& path)
{
    std::istringstream lines(runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -map 0:v:0 -f framemd5 -"));
    std::vector<std::string> hashes;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#')
            hashes.push_back(line.substr(line.rfind(',') + 1));
    return hashes;
}

std::string probeValue(const std::string& path, const std::string& options)
{
    std::string value = runTool("ffprobe -v error -of default=nw=1:nk=1 " + options + " " + shellQuote(path));
    while (!value.empty() && value.back() == '\n')
        value.pop_back();
    return value;
}

std::vector<char> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Trims `path` in place to frames in..out as the trim job does; false with the editor's error.
bool trimInPlace(const std::string& path, uint32_t in, uint32_t out, std::string& error)
{
    MovEditState state;
    if (!parseMovFile(state, path)) {
        error = state.error;
        return false;
    }
    FILE* stream = std::fopen(path.c_str(), "rb+");
    bool ok = stream && (in == 0 || trimMovHead(state, stream, in)) && trimMovLength(state, stream, out - in + 1);
    if (stream)
        std::fclose(stream);
    error = state.error;
    return ok;
}

struct Source {
    const char* name;
    const char* options; // ffmpeg output options: 40 frames at 25 per second
    bool sound;
    // Samples of their own sizes: the cut frees size entries, so the tables keep exactly the run.
    // Fixed-size samples may keep whole chunks, which the edits skip.
    bool exactTables;
};

const Source kSources[] = {
    {"prores_in24_tmcd.mov", "-t 1.6 -c:v prores_ks -profile:v 3 -c:a pcm_s24le -timecode 01:00:00:00", true, true},
    // Pictures only: ffmpeg puts neighbouring samples in one chunk, so cuts split chunks.
    {"dnxhd.mov", "-t 1.6 -map 0:v -c:v dnxhd -b:v 36M -s 1920x1080 -pix_fmt yuv422p -timecode 10:00:00:10", false, false},
    {"h264_aac.mov", "-t 1.6 -c:v libx264 -g 10 -bf 0 -c:a aac", true, false},
};

} // namespace

TEST(MovTrim, KeepsExactlyTheFramesOfTheRunAndTheFileSize)
{
    TempFolder folder;
    struct Cut {
        uint32_t in, out;
    };
    for (const Source& source : kSources) {
        const std::string original = makeMovie(folder, source.name, source.options);
        ASSERT_FALSE(original.empty()) << source.name;
        const std::vector<std::string> sourcePictures = pictureHashes(original);
        ASSERT_EQ(sourcePictures.size(), 40u) << source.name;
        const std::string sourceTimecode = probeValue(original, "-show_entries stream_tags=timecode -select_streams v:0");
        const bool intra = std::string(source.name) != "h264_aac.mov";
        for (const Cut& cut : {Cut{10, 29}, Cut{0, 9}, Cut{25, 39}, Cut{7, 7}, Cut{0, 38}}) {
            // Long-GOP pictures are cut at their sync samples (every 10th).
            if (!intra && cut.in % 10 != 0)
                continue;
            const std::string trimmed = folder / ("cut_" + std::to_string(cut.in) + "_" + source.name);
            std::filesystem::copy_file(original, trimmed, std::filesystem::copy_options::overwrite_existing);
            std::string error;
            ASSERT_TRUE(trimInPlace(trimmed, cut.in, cut.out, error)) << source.name << " " << cut.in << ": " << error;
            const uint32_t frames = cut.out - cut.in + 1;
            const std::string label = std::string(source.name) + " " + std::to_string(cut.in) + ".." + std::to_string(cut.out);
            EXPECT_EQ(std::filesystem::file_size(trimmed), std::filesystem::file_size(original)) << label;
            if (source.exactTables) {
                EXPECT_EQ(probeValue(trimmed, "-select_streams v:0 -show_entries stream=nb_frames"),
                          std::to_string(frames))
                    << label;
            }
            const std::vector<std::string> pictures = pictureHashes(trimmed);
            EXPECT_EQ(pictures, std::vector<std::string>(sourcePictures.begin() + cut.in,
                                                         sourcePictures.begin() + cut.out + 1))
                << label;
            if (source.sound && intra) {
                EXPECT_EQ(probeValue(trimmed, "-select_streams a:0 -show_entries stream=duration_ts"),
                          std::to_string(frames * 1920))
                    << label;
            }
            if (!sourceTimecode.empty()) {
                // The timecode of the first frame kept.
                const std::string expected = runTool("python3 -c 'import sys\nh,m,s,f=map(int,sys.argv[1].split(\":\"))\n"
                                                     "n=((h*60+m)*60+s)*25+f+int(sys.argv[2])\n"
                                                     "print(\"%02d:%02d:%02d:%02d\"%(n//90000,n//1500%60,n//25%60,n%25))' " +
                                                     sourceTimecode + " " + std::to_string(cut.in));
                EXPECT_EQ(probeValue(trimmed, "-show_entries stream_tags=timecode -select_streams v:0") + "\n", expected)
                    << label;
            }
            MovEditState reread;
            ASSERT_TRUE(parseMovFile(reread, trimmed)) << label << ": " << reread.error;
            EXPECT_EQ(reread.frameCount(), frames) << label;
        }
    }
}

TEST(MovTrim, RefusesCutsOutsideTheMovieAndLeavesItAsItWas)
{
    TempFolder folder;
    const std::string movie = makeMovie(folder, "short.mov", "-t 0.4 -c:v prores_ks -c:a pcm_s16le");
    ASSERT_FALSE(movie.empty());
    const std::vector<char> before = fileBytes(movie);
    MovEditState state;
    ASSERT_TRUE(parseMovFile(state, movie));
    ASSERT_EQ(state.frameCount(), 10u);
    FILE* stream = std::fopen(movie.c_str(), "rb+");
    ASSERT_TRUE(stream);
    EXPECT_FALSE(trimMovHead(state, stream, 10));
    EXPECT_FALSE(trimMovLength(state, stream, 11));
    EXPECT_FALSE(trimMovLength(state, stream, 0));
    EXPECT_FALSE(state.error.empty());
    std::fclose(stream);
    EXPECT_EQ(fileBytes(movie), before);
    // Not a movie at all.
    const std::string text = folder / "text.mov";
    std::ofstream(text) << "no atoms here";
    EXPECT_FALSE(parseMovFile(state, text));
    EXPECT_FALSE(state.error.empty());
}
