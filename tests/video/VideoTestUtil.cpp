#include "VideoTestUtil.h"

#include "../support/RunTool.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>

namespace vt {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tsy_video_XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool ffmpeg(const std::string& arguments)
{
    return runQuietly("ffmpeg -hide_banner -v error -y " + arguments) == 0;
}

std::string ffprobe(const std::string& arguments)
{
    return runTool("ffprobe -v error " + arguments);
}

} // namespace vt
