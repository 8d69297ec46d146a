#pragma once
// Folders of single-essence MXF files for the OP1a folder and AS-02 readers: an AS-02 bundle
// that our writer records from moving, noisy JPEG 2000 pictures (made by ffmpeg) with sound
// whose every sample differs, and folders of its sound files with picture files that ffmpeg
// writes itself. Each is made the first time a test of the process asks for it.

#include "MovTestMovies.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "readers/TessarayMediaFileReader.h"
#include "utils/AudioCadence.h"
#include "writers/as02/TessarayAS02Writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>

namespace folder_clips {

constexpr int kFrames = 30;
constexpr TessarayFramerate_t kRate = 3; // 29.97
const std::string kLavfiRate = "30000/1001";
// One ANC packet list, carried by frame 1: a caption packet of one byte.
const uint8_t kPacket[] = {0x61, 0x01, 0x00, 0x0c, 0x01, 0x5a};

inline const TempFolder& folder()
{
    static const TempFolder temp;
    return temp;
}

inline std::string lavfiPicture(const std::string& size)
{
    return "-f lavfi -i " + shellQuote("testsrc2=s=" + size + ":r=" + kLavfiRate + ",noise=alls=20:allf=t,format=yuv422p") + " ";
}

// The output option that keeps kFrames pictures.
inline std::string allFrames() { return "-frames:v " + std::to_string(kFrames) + " "; }

// Small JPEG 2000 codestreams of a moving, noisy picture, one a frame.
inline std::vector<std::vector<uint8_t>> jpeg2000Pictures()
{
    const std::string dir = folder() / "j2k";
    std::filesystem::create_directories(dir);
    EXPECT_EQ(runQuietly("ffmpeg -nostdin -v error -y " + lavfiPicture("320x240") + allFrames() + "-c:v jpeg2000 -f image2 " +
                         shellQuote(dir + "/%03d.j2k")),
              0);
    std::vector<std::vector<uint8_t>> pictures;
    for (int frame = 1; frame <= kFrames; ++frame) {
        char name[16];
        std::snprintf(name, sizeof name, "/%03d.j2k", frame);
        pictures.push_back(readFileBytes(dir + name));
    }
    return pictures;
}

struct BundleSpec {
    const char* name;
    TessarayResolution_t resolution;
    TessarayFramerate_t frameRate;
    uint32_t channels;
    bool bottomFieldFirst = false;
};

// Our writer's bundle of JPEG 2000 `pictures` (lossless quality): its folder.
inline std::string recordBundle(const BundleSpec& spec, const std::vector<std::vector<uint8_t>>& pictures)
{
    const std::string bundle = folder() / spec.name;
    TessarayEncoderParams params;
    params.resolution = spec.resolution;
    params.frameRate = spec.frameRate;
    params.codec = TsyCodec::J2K;
    params.quality = 1601;
    params.pixelFormat = TsyPixelFormat::YUV8;
    params.wrapper = TsyWrapper::AS02;
    params.numAudioChannels = int32_t(spec.channels);
    params.closedCaptions = 1;
    params.isTopFirst = !spec.bottomFieldFirst;
    TessarayAS02Writer writer;
    EXPECT_TRUE(writer.open(bundle, params));
    uint32_t value = 1;
    for (size_t frame = 0; frame < pictures.size(); ++frame) {
        auto video = std::make_shared<TessarayFrameBuffer>(const_cast<uint8_t*>(pictures[frame].data()), pictures[frame].size(),
                                                           nullptr, false, nullptr);
        video->setUsedLength(pictures[frame].size());
        if (frame == 1) {
            FrameBufferMetadata metadata;
            metadata.ancillaryData.reset(new uint8_t[sizeof kPacket]);
            std::copy(std::begin(kPacket), std::end(kPacket), metadata.ancillaryData.get());
            metadata.ancillaryLength = sizeof kPacket;
            video->setMetadata(metadata);
        }
        const uint32_t samples = getAudioSamplesForFrame(frame, spec.frameRate, false);
        std::vector<uint8_t> sound(size_t{samples} * spec.channels * 3);
        for (size_t i = 0; i < sound.size(); i += 3, ++value) {
            sound[i] = uint8_t(value);
            sound[i + 1] = uint8_t(value >> 8);
            sound[i + 2] = uint8_t(0x10 + i / 3 % spec.channels);
        }
        auto audio = std::make_shared<TessarayAudioFrameBuffer>(sound.data(), spec.channels, samples, 3, nullptr, 0, false, nullptr);
        int32_t bytes = 0;
        EXPECT_TRUE(writer.writeFrame(0, video, audio, TessarayTimecode(1, 0, 0, int32_t(frame), true, 30), bytes)) << frame;
    }
    writer.close();
    return bundle;
}

// A bundle of 30 JPEG 2000 pictures, four channels and captions: its folder.
inline const std::string& jpeg2000Bundle()
{
    static const std::string bundle = recordBundle({"Take 3", TsyResolution::HD1080p, kRate, 4}, jpeg2000Pictures());
    return bundle;
}

// The JPEG 2000 bundle's sound files and its picture file relabelled as 10-bit uncompressed
// pictures (the writer makes no uncompressed pictures of its own): the folder.
inline const std::string& uncompressedFolder()
{
    static const std::string dir = [] {
        const std::string path = folder() / "uncompressed";
        std::filesystem::create_directories(path);
        std::filesystem::copy_file(jpeg2000Bundle() + "/media/Take 3_a0.mxf", path + "/Take 3_a0.mxf");
        std::vector<uint8_t> bytes = readFileBytes(jpeg2000Bundle() + "/media/Take 3_v0.mxf");
        // The JPEG 2000 coding label after its registry version byte.
        const uint8_t j2k[] = {0x04, 0x01, 0x02, 0x02, 0x03, 0x01, 0x01};
        const uint8_t raw10[] = {0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x0a, 0x04, 0x01, 0x02, 0x01, 0x01, 0x02, 0x02, 0x01};
        const auto at = std::search(bytes.begin(), bytes.end(), std::begin(j2k), std::end(j2k));
        EXPECT_TRUE(at != bytes.end() && at - bytes.begin() >= 8);
        if (at != bytes.end() && at - bytes.begin() >= 8)
            std::copy(std::begin(raw10), std::end(raw10), at - 8);
        writeFileBytes(path + "/Take 3_v0.mxf", bytes);
        return path;
    }();
    return dir;
}

// A folder holding a picture file that ffmpeg writes with `codecArguments` and the sound files
// of the JPEG 2000 bundle: its path.
inline std::string ffmpegPictureFolder(const std::string& name, const std::string& size, const std::string& codecArguments)
{
    const std::string dir = folder() / name;
    if (std::filesystem::exists(dir))
        return dir;
    std::filesystem::create_directories(dir);
    for (const char* pair : {"Take 3_a0.mxf", "Take 3_a1.mxf"})
        std::filesystem::copy_file(jpeg2000Bundle() + "/media/" + pair, dir + "/" + pair);
    EXPECT_EQ(runQuietly("ffmpeg -nostdin -v error -y " + lavfiPicture(size) + allFrames() + codecArguments +
                         " -timecode 10:00:00:00 -f mxf " + shellQuote(dir + "/clip_v0.mxf")),
              0);
    return dir;
}

// The picture file of a folder of members: the one whose name ends in "_v0.mxf".
inline std::string pictureMember(const std::string& dir)
{
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().string().ends_with("_v0.mxf"))
            return entry.path().string();
    return {};
}

// The sound of every "_a<n>.mxf" member of the folder as ffmpeg decodes it, in member order.
inline std::vector<std::vector<uint8_t>> memberSound(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().string().find("_a") != std::string::npos)
            names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    std::vector<std::vector<uint8_t>> sound;
    for (const std::string& name : names)
        sound.push_back(decodedSound(name, 0, "s24le"));
    return sound;
}

// Frame `frame`'s sound as the reader must hand it out: every member's samples of the frame,
// interleaved in member order (each member's samples are `width` bytes wide).
inline std::vector<uint8_t> frameSound(const std::vector<std::vector<uint8_t>>& members, uint32_t frame, size_t width)
{
    const size_t samples = getAudioSamplesForFrame(frame, kRate, false);
    const size_t first = size_t(getAudioSamplesBeforeFrame(frame, kRate, false));
    std::vector<uint8_t> out;
    // A member that ffmpeg gave fewer samples than the frame needs yields no sound, so the
    // caller's size check fails instead of reading past the member.
    for (const auto& member : members)
        if (member.size() < (first + samples) * width)
            return {};
    for (size_t sample = 0; sample < samples; ++sample)
        for (const auto& member : members)
            out.insert(out.end(), member.begin() + ptrdiff_t((first + sample) * width),
                       member.begin() + ptrdiff_t((first + sample + 1) * width));
    return out;
}

// Reads every frame and checks it against the members as ffmpeg reads them: the stored
// picture is the packet ffprobe names (unless `decodedPictures`), the sound is each member's.
inline void expectFramesEqualMembers(TessarayMediaFileReader& reader, const std::string& media)
{
    const std::string picture = pictureMember(media);
    const std::vector<MoviePacket> packets = videoPackets(picture);
    const std::vector<uint8_t> bytes = readFileBytes(picture);
    const auto sound = memberSound(media);
    ASSERT_EQ(packets.size(), reader.getNumFrames());
    for (uint32_t frame = 0; frame < reader.getNumFrames(); ++frame) {
        SCOPED_TRACE(frame);
        TessarayFrameBuffer* video = nullptr;
        TessarayAudioFrameBuffer* audio = nullptr;
        ASSERT_TRUE(reader.readFrame(frame, &video, &audio, nullptr, false, false));
        const MoviePacket& packet = packets[frame];
        ASSERT_EQ(video->usedLength(), packet.size);
        // ffprobe places an MXF packet at its key; the value follows the key and BER length.
        const uint8_t ber = bytes.at(size_t(packet.pos) + 16);
        const size_t value = size_t(packet.pos) + 17 + (ber & 0x80 ? ber & 0x7f : 0);
        ASSERT_LE(value + packet.size, bytes.size());
        EXPECT_TRUE(std::equal(video->data(), video->data() + packet.size, bytes.begin() + ptrdiff_t(value)));
        ASSERT_TRUE(audio);
        const std::vector<uint8_t> wanted = frameSound(sound, frame, 6);
        ASSERT_EQ(audio->size(), wanted.size());
        EXPECT_TRUE(std::equal(wanted.begin(), wanted.end(), audio->data()));
        reader.releaseVideoFrame(video);
        reader.releaseAudioFrame(audio);
    }
}

} // namespace folder_clips
