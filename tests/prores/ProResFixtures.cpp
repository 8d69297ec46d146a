#include "ProResFixtures.h"

#include "../support/RunTool.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tsy_prores_XXXXXX").string();
    if (mkdtemp(pattern.data()))
        path_ = pattern;
}

TempFolder::~TempFolder()
{
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

std::vector<uint8_t> readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {
bool run(const std::string& command) { return runQuietly(command) == 0; }
} // namespace

std::optional<ProResClip> makeProResClip(const TempFolder& folder, const ProResFixtureSpec& spec)
{
    static int counter = 0;
    const std::string stem = folder.path() + "/clip" + std::to_string(++counter);
    const std::string movie = stem + ".mov";
    std::string filters = spec.filter ? spec.filter : "null";
    if (spec.fieldOrder)
        filters += std::string(",setfield=") + spec.fieldOrder;
    const std::string size = std::to_string(spec.width) + "x" + std::to_string(spec.height);
    const std::string encode = "ffmpeg -v error -y -f lavfi -i testsrc2=s=" + size +
                               ":r=25 -frames:v " + std::to_string(spec.frames) + " -vf " + filters +
                               " -pix_fmt " + spec.pixelFormat + " " + (spec.fieldOrder ? "-flags +ildct " : "") + "-c:v " +
                               spec.encoder + " -profile:v " + std::to_string(spec.profile) + " " + movie;
    const std::string extract = "ffmpeg -v error -y -i " + movie + " -c:v copy -f image2 " + stem + "_%03d.bin";
    const std::string decode = "ffmpeg -v error -y -i " + movie + " -f rawvideo -pix_fmt yuv422p10le " + stem + ".yuv";
    if (!run(encode) || !run(extract) || !run(decode))
        return std::nullopt;

    ProResClip clip;
    clip.width = spec.width;
    clip.height = spec.height;
    const std::vector<uint8_t> yuv = readWholeFile(stem + ".yuv");
    const size_t frameSamples = size_t(spec.width) * spec.height * 2; // Y + Cb + Cr of 4:2:2
    for (int i = 1; i <= spec.frames; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "_%03d.bin", i);
        clip.frames.push_back(readWholeFile(stem + name));
        if (yuv.size() < size_t(i) * frameSamples * 2 || clip.frames.back().empty())
            return std::nullopt;
        const auto* samples = reinterpret_cast<const uint16_t*>(yuv.data()) + size_t(i - 1) * frameSamples;
        clip.reference.emplace_back(samples, samples + frameSamples);
    }
    return clip;
}
