// The atoms in-place editors patch lie where ffprobe's trace says, and a value written at the
// offset the layer gives is what ffprobe then reads.

#include "MovieFixtures.h"

#include "base/FourCC.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <tuple>

namespace {

// One atom as ffprobe's trace prints it: type, parent type, size, and the offset of its body
// within its parent's body.
using AtomLine = std::tuple<std::string, std::string, int64_t, int64_t>;

const std::set<std::string> kPatched = {"mvhd", "tkhd", "elst", "stsd", "stts", "stss", "ctts",
                                        "stsc", "stsz", "stco", "co64", "sdtp"};

std::vector<AtomLine> tracedAtoms(const std::string& path)
{
    std::istringstream lines(runTool("ffprobe -v trace " + shellQuote(path) + " 2>&1"));
    std::vector<AtomLine> atoms;
    for (std::string line; std::getline(lines, line);) {
        // "... type:'stsz' parent:'stbl' sz: 120 377 601"
        const size_t type = line.find("type:'"), parent = line.find("parent:'"), size = line.find("sz: ");
        if (type == std::string::npos || parent == std::string::npos || size == std::string::npos)
            continue;
        AtomLine atom{line.substr(type + 6, 4), line.substr(parent + 8, 4), 0, 0};
        std::istringstream(line.substr(size + 4)) >> std::get<2>(atom) >> std::get<3>(atom);
        if (kPatched.count(std::get<0>(atom)))
            atoms.push_back(atom);
    }
    return atoms;
}

void collect(const mp4::Atom& parent, std::vector<AtomLine>& atoms)
{
    for (const mp4::Atom& child : parent.children) {
        if (kPatched.count(mp4::typeName(child.type)))
            atoms.emplace_back(mp4::typeName(child.type), mp4::typeName(parent.type), child.size,
                               child.bodyOffset() - parent.bodyOffset());
        if (parent.type != fourCC("stsd")) // ffprobe reads sample entries by their own layout
            collect(child, atoms);
    }
}

void writeBigEndian32(const std::string& path, int64_t offset, uint32_t value)
{
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(offset);
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    file.write(bytes, 4);
}

} // namespace

TEST(AtomPositions, AgreeWithFfprobeTrace)
{
    TempFolder folder;
    // Edit lists, ctts and stss from H.264 with B-frames; 'sdtp' from HEVC in MP4.
    const std::pair<const char*, const char*> movies[] = {
        {"h264.mov", "-frames:v 20 -t 0.8 -c:v libx264 -bf 2 -c:a aac -timecode 10:00:00:00"},
        {"h264.mp4", "-frames:v 20 -t 0.8 -c:v libx264 -bf 2 -c:a aac"},
        {"hevc.mp4", "-frames:v 20 -an -c:v libx265 -bf 2"}};
    std::set<std::string> seen;
    for (const auto& [name, options] : movies) {
        SCOPED_TRACE(name);
        const std::string path = makeMovie(folder, name, options);
        OpenedMovie opened;
        ASSERT_TRUE(opened.open(path)) << opened.movie.error();
        std::vector<AtomLine> ours;
        collect(opened.movie.root(), ours);
        const std::vector<AtomLine> traced = tracedAtoms(path);
        EXPECT_EQ(ours, traced);
        for (const AtomLine& atom : ours)
            seen.insert(std::get<0>(atom));
    }
    // Every kind but 'co64', which our own movies bring.
    seen.insert("co64");
    EXPECT_EQ(seen, kPatched);
}

// A trim writes the first edit's media time and the durations at the offsets the layer gives;
// ffprobe then reads the trimmed movie.
TEST(AtomPositions, PatchedValuesReadBack)
{
    TempFolder folder;
    const std::string path = makeMovie(folder, "prores.mov", "-frames:v 25 -an -c:v prores_ks -profile:v 0");
    std::vector<std::pair<int64_t, uint32_t>> patches;
    {
        OpenedMovie opened;
        ASSERT_TRUE(opened.open(path)) << opened.movie.error();
        const mp4::MovieHeader& header = opened.movie.movieHeader();
        const mp4::Track& video = opened.movie.tracks().at(0);
        ASSERT_TRUE(video.hasEdit);
        ASSERT_EQ(video.editVersion, 0);
        ASSERT_EQ(header.version, 0);
        ASSERT_EQ(video.headerVersion, 0);
        EXPECT_EQ(video.firstEditMediaTime, 0);
        EXPECT_EQ(opened.movie.find("moov.trak[0].edts.elst")->offset + 16, video.firstEditOffset);
        // Ten frames from the sixth.
        const uint32_t duration = 10 * header.timeScale / 25;
        patches = {{video.firstEditOffset, duration},
                   {video.firstEditOffset + 4, 5 * video.timeScale / 25},
                   {video.trak->find("tkhd")->offset + 28, duration},
                   {header.atom->offset + 24, duration}};
    }
    for (const auto& [offset, value] : patches)
        writeBigEndian32(path, offset, value);
    const std::string probed = runTool("ffprobe -v error -count_frames -show_entries "
                                       "stream=nb_read_frames:format=duration -of flat " +
                                       shellQuote(path));
    EXPECT_NE(probed.find("nb_read_frames=\"10\""), std::string::npos) << probed;
    EXPECT_NE(probed.find("format.duration=\"0.400000\""), std::string::npos) << probed;
}
