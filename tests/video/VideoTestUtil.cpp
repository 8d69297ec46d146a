#include "VideoTestUtil.h"

#include "../support/RunTool.h"

namespace vt {

bool ffmpeg(const std::string& arguments)
{
    return runQuietly("ffmpeg -hide_banner -v error -y " + arguments) == 0;
}

std::string ffprobe(const std::string& arguments)
{
    return runTool("ffprobe -v error " + arguments);
}

} // namespace vt
