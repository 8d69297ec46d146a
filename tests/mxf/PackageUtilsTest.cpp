#include "mxf/HeaderMetadata.h"
#include "mxf/MxfIdentifiers.h"
#include "mxf/PackageUtils.h"

#include <gtest/gtest.h>

using namespace mxf;

namespace {

// A file package with two tracks described by a multiple descriptor, and a timecode track
// whose segment is the timecode component itself (no Sequence).
struct FilePackage {
    HeaderMetadata header;
    Preface* preface = header.create<Preface>();
    ContentStorage* storage = header.create<ContentStorage>();
    SourcePackage* package = header.create<SourcePackage>();
    MultipleDescriptor* multiple = header.create<MultipleDescriptor>();
    CDCIEssenceDescriptor* picture = header.create<CDCIEssenceDescriptor>();
    WaveAudioDescriptor* sound = header.create<WaveAudioDescriptor>();
    Track* pictureTrack = addTrack(2);
    Track* soundTrack = addTrack(3);

    FilePackage()
    {
        preface->setContentStorage(storage);
        storage->appendPackages(package);
        package->setPackageUID(generateBasicUmid());
        package->setDescriptor(multiple);
        picture->setLinkedTrackID(2);
        sound->setLinkedTrackID(3);
        multiple->appendSubDescriptorUIDs(picture);
        multiple->appendSubDescriptorUIDs(sound);
    }

    Track* addTrack(uint32_t trackId)
    {
        auto* track = header.create<Track>();
        track->setTrackID(trackId);
        auto* sequence = header.create<Sequence>();
        sequence->setDuration(10 * trackId);
        track->setSequence(sequence);
        package->appendTracks(track);
        return track;
    }
};

} // namespace

TEST(MxfPackageUtils, TrackDescriptorIsTheSubDescriptorLinkedToTheTrack)
{
    FilePackage f;
    EXPECT_EQ(trackDescriptor(*f.package, *f.pictureTrack), f.picture);
    EXPECT_EQ(trackDescriptor(*f.package, *f.soundTrack), f.sound);
    Track* unlinked = f.addTrack(9);
    EXPECT_EQ(trackDescriptor(*f.package, *unlinked), nullptr);
    EXPECT_EQ(trackDuration(*f.soundTrack), 30);
    EXPECT_EQ(findTrack(*f.package, 3), f.soundTrack);
    EXPECT_EQ(topFilePackage(f.header), f.package);
    EXPECT_EQ(findPackage(f.header, f.package->getPackageUID()), f.package);
}

TEST(MxfPackageUtils, FirstTimecodeDirectOrInsideASequence)
{
    FilePackage f;
    EXPECT_EQ(firstTimecodeComponent(*f.package, TimecodeSearch::InsideSequences), nullptr);
    // One inside the picture track's Sequence, one as the segment of a later track.
    auto* inside = f.header.create<TimecodeComponent>();
    f.pictureTrack->getSequence()->appendRef("StructuralComponents", inside);
    auto* direct = f.header.create<TimecodeComponent>();
    auto* timecodeTrack = f.header.create<Track>();
    timecodeTrack->setSequence(direct);
    f.package->appendTracks(timecodeTrack);
    EXPECT_EQ(firstTimecodeComponent(*f.package, TimecodeSearch::DirectOnly), direct);
    EXPECT_EQ(firstTimecodeComponent(*f.package, TimecodeSearch::InsideSequences), inside);
}

TEST(MxfPackageUtils, LocatorUrls)
{
    FilePackage f;
    auto* network = f.header.create<NetworkLocator>();
    network->setURLString(fileUrlOf("/mnt/media1/clip_V01.mxf"));
    auto* text = f.header.create<TextLocator>();
    text->setLocatorName("tape 12");
    auto* windows = f.header.create<NetworkLocator>();
    windows->setURLString(fileUrlOf("E:\\media\\clip.aaf"));
    f.picture->appendLocators(network);
    f.picture->appendLocators(text);
    f.picture->appendLocators(windows);
    EXPECT_EQ(locatorUrls(*f.picture),
              (std::vector<std::string>{"file:///mnt/media1/clip_V01.mxf", "file:///E:/media/clip.aaf"}));
    EXPECT_TRUE(locatorUrls(*f.sound).empty());
}

TEST(PackageUtils, FileUrlsGiveTheirAbsolutePathOrNone)
{
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"file:///mnt/media1/clip_V01.mxf", "/mnt/media1/clip_V01.mxf"},
        {"FILE://localhost/mnt/a%20b/c%2e.mxf", "/mnt/a b/c..mxf"},
        {"file:///mnt/../etc/x", "/mnt/../etc/x"},
        {"file://server/share/clip.mxf", std::nullopt},
        {"file://localhost.example/clip.mxf", std::nullopt},
        {"file://clip.mxf", std::nullopt},
        {"http:///clip.mxf", std::nullopt},
        {"file:///a%2", std::nullopt},
        {"file:///a%zz", std::nullopt},
        {"file:///a%00b", std::nullopt},
        {"file:", std::nullopt},
    };
    for (const auto& [url, path] : cases)
        EXPECT_EQ(pathOfFileUrl(url), path) << url;
    EXPECT_EQ(pathOfFileUrl(fileUrlOf("/mnt/media1/take_A01.mxf")), "/mnt/media1/take_A01.mxf");
}
