// Makes the ProRes test clips with FFmpeg, once per build: for each clip of the table, the
// encoded movie, its frames one file each, and FFmpeg's own decode as the reference. Ends with
// the file "made" when every clip was made; exits with 1 at the first FFmpeg failure.

#include "../ProResFixtures.h"
#include "../../support/RunTool.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

bool makeClip(const ProResFixture& fixture)
{
    const ProResFixtureSpec& spec = fixture.spec;
    const std::string movie = proResClipMovie(fixture);
    std::string filters = spec.filter ? spec.filter : "null";
    if (spec.fieldOrder)
        filters += std::string(",setfield=") + spec.fieldOrder;
    const std::string size = std::to_string(spec.width) + "x" + std::to_string(spec.height);
    const std::string encode = "ffmpeg -v error -y -f lavfi -i testsrc2=s=" + size +
                               ":r=25 -frames:v " + std::to_string(spec.frames) + " -vf " + shellQuote(filters) +
                               " -pix_fmt " + spec.pixelFormat + " " + (spec.fieldOrder ? "-flags +ildct " : "") +
                               (std::string_view(spec.pixelFormat).starts_with("yuva")
                                    ? "-alpha_bits " + std::to_string(spec.alphaBits) + " "
                                    : std::string()) +
                               "-c:v " +
                               spec.encoder + " -profile:v " + std::to_string(spec.profile) + " " + movie;
    const std::string extract =
        "ffmpeg -v error -y -i " + movie + " -c:v copy -f image2 " + proResClipFramePattern(fixture);
    const std::string decode =
        "ffmpeg -v error -y -i " + movie + " -f rawvideo -pix_fmt yuv422p10le " + proResClipReference(fixture);
    // 4:4:4 clips also keep FFmpeg's decode at its own depth, with the alpha plane.
    const std::string decode444 = proResClipIs444(fixture) ? "ffmpeg -v error -y -i " + movie +
                                                                 " -f rawvideo -pix_fmt yuva444p12le " +
                                                                 proResClipReference444(fixture)
                                                           : std::string("true");
    for (const std::string& command : {encode, extract, decode, decode444}) {
        int status = 0;
        const std::string output = runTool(command + " 2>&1", &status);
        if (status != 0) {
            std::fprintf(stderr, "%s\nfailed: %s\n", output.c_str(), command.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main()
{
    const std::string made = proResClipFolder() + "/made";
    std::filesystem::remove(made);
    std::filesystem::create_directories(proResClipFolder());
    for (const ProResFixture& fixture : proResFixtures()) {
        if (!makeClip(fixture))
            return 1;
    }
    std::ofstream(made) << "ok\n";
    return 0;
}
