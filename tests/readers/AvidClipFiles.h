#pragma once
// Avid OP-Atom clips for the tests: media files made by ffmpeg (DVCPRO HD pictures, one PCM
// channel a file) and the KLV companion AAF that ties them together, written with the system's
// MXF library: one source package per media file, its descriptor with a network locator naming
// the file, and a tape package whose timecode track holds the clip's start.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/AvidExtensionModel.h"
#include "mxf/HeaderMetadata.h"
#include "mxf/MxfFile.h"
#include "mxf/MxfIdentifiers.h"
#include "mxf/PackageUtils.h"
#include "mxf/Partition.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// DVCPRO HD 1080i at 59.94 fields.
constexpr mxf::Ul kDvcProHd1080i60 = {{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01, 0x04, 0x01, 0x02, 0x02, 0x02,
                                      0x02, 0x05, 0x00}};

struct AvidClipDescription {
    std::string picturePath{}; // as the AAF records it
    std::vector<std::string> soundPaths{};
    uint16_t blockAlign = 3;
    mxf::Ul coding = kDvcProHd1080i60;
    mxf::Rational rate{30000, 1001};
    uint8_t frameLayout = 1; // separate fields
    uint32_t sampledWidth = 1920, sampledHeight = 540;
    uint32_t displayWidth = 1920, displayHeight = 540;
    int64_t duration = 4;
    uint16_t timecodeBase = 30;
    int64_t startTimecode = 0;
    bool dropFrame = false;
};

inline void addLocator(mxf::HeaderMetadata& header, mxf::GenericDescriptor* descriptor, const std::string& path)
{
    auto* locator = header.create<mxf::NetworkLocator>();
    locator->setURLString(mxf::fileUrlOf(path));
    descriptor->appendLocators(locator);
}

inline void writeAvidCompanion(const std::string& aafPath, const AvidClipDescription& clip)
{
    using namespace mxf;
    auto model = std::make_shared<DataModel>();
    model->loadBaseline();
    loadAvidExtensions(*model);
    model->finalise();
    HeaderMetadata header(model);
    registerAvidSetClasses(header);
    auto* preface = header.create<Preface>();
    auto* storage = header.create<ContentStorage>();
    preface->setContentStorage(storage);

    auto* picturePackage = header.create<SourcePackage>();
    picturePackage->setPackageUID(generateBasicUmid());
    auto* picture = header.create<CDCIEssenceDescriptor>();
    picture->setSampleRate(clip.rate);
    picture->setContainerDuration(clip.duration);
    picture->setFrameLayout(clip.frameLayout);
    picture->setStoredWidth(clip.sampledWidth);
    picture->setStoredHeight(clip.sampledHeight);
    picture->setSampledWidth(clip.sampledWidth);
    picture->setSampledHeight(clip.sampledHeight);
    picture->setDisplayWidth(clip.displayWidth);
    picture->setDisplayHeight(clip.displayHeight);
    picture->setPictureEssenceCoding(clip.coding);
    addLocator(header, picture, clip.picturePath);
    picturePackage->setDescriptor(picture);
    storage->appendPackages(picturePackage);

    for (const std::string& path : clip.soundPaths) {
        auto* package = header.create<SourcePackage>();
        package->setPackageUID(generateBasicUmid());
        auto* sound = header.create<WaveAudioDescriptor>();
        sound->setSampleRate(clip.rate);
        sound->setBlockAlign(clip.blockAlign);
        addLocator(header, sound, path);
        package->setDescriptor(sound);
        storage->appendPackages(package);
    }

    auto* tape = header.create<SourcePackage>();
    tape->setPackageUID(generateBasicUmid());
    tape->setDescriptor(header.create<TapeDescriptor>());
    auto* track = header.create<Track>();
    auto* timecode = header.create<TimecodeComponent>();
    timecode->setRoundedTimecodeBase(clip.timecodeBase);
    timecode->setStartTimecode(clip.startTimecode);
    timecode->setDropFrame(clip.dropFrame);
    track->setSequence(timecode);
    tape->appendTracks(track);
    storage->appendPackages(tape);

    auto file = MxfFile::openMemory();
    Partition partition;
    partition.kagSize = 1;
    writePartition(*file, partition);
    header.write(*file, partition, 0);
    file->seek(0);
    writePartition(*file, partition);
    const std::vector<uint8_t>& bytes = file->memoryBytes();
    std::ofstream(aafPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// An OP-Atom picture file of `frames` DVCPRO HD frames of a moving, noisy picture.
inline bool makeDvcProHdFile(const std::string& path, const std::string& size, const std::string& rate, int frames)
{
    return runQuietly("ffmpeg -nostdin -y -f lavfi -i " + shellQuote("testsrc2=size=" + size + ":rate=" + rate +
                                                                      ",noise=alls=20:allf=t") +
                      " -frames:v " + std::to_string(frames) +
                      " -c:v dvvideo -pix_fmt yuv422p -flags +ildct -f mxf_opatom " + shellQuote(path)) == 0;
}

// An OP-Atom sound file of one 48 kHz channel: `seconds` of a tone, 16- or 24-bit.
inline bool makePcmFile(const std::string& path, double seconds, int bits, int frequency)
{
    return runQuietly("ffmpeg -nostdin -y -f lavfi -i sine=frequency=" + std::to_string(frequency) +
                      ":sample_rate=48000 -t " + std::to_string(seconds) + " -c:a pcm_s" + std::to_string(bits) +
                      "le -mxf_audio_edit_rate 25 -f mxf_opatom " + shellQuote(path)) == 0;
}
