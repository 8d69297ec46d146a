#include "HeaderMetadataHelpers.h"

#include "../support/TempFolder.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/AvidExtensionModel.h"
#include "mxf/MxfHeaderInfo.h"
#include "mxf/MxfIdentifiers.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace mxf;

namespace {

// An AAF-like header: a file package described by a sound descriptor whose timecode sits
// inside a Sequence, then a tape package whose timecode track has the component as its segment.
struct ClipHeader {
    std::unique_ptr<HeaderMetadata> header;
    SourcePackage* filePackage = nullptr;
    SourcePackage* tapePackage = nullptr;
    TimecodeComponent* tapeTimecode = nullptr;

    ClipHeader()
    {
        auto model = std::make_shared<DataModel>();
        model->loadBaseline();
        loadAvidExtensions(*model);
        model->finalise();
        header = std::make_unique<HeaderMetadata>(model);
        registerAvidSetClasses(*header);
        auto* preface = header->create<Preface>();
        auto* storage = header->create<ContentStorage>();
        preface->setContentStorage(storage);

        filePackage = header->create<SourcePackage>();
        filePackage->setPackageUID(generateBasicUmid());
        filePackage->setDescriptor(header->create<WaveAudioDescriptor>());
        auto* fileTrack = header->create<Track>();
        auto* sequence = header->create<Sequence>();
        sequence->appendStructuralComponents(header->create<TimecodeComponent>());
        fileTrack->setSequence(sequence);
        filePackage->appendTracks(fileTrack);

        tapePackage = header->create<SourcePackage>();
        tapePackage->setPackageUID(generateBasicUmid());
        tapePackage->setDescriptor(header->create<TapeDescriptor>());
        auto* tapeTrack = header->create<Track>();
        tapeTimecode = header->create<TimecodeComponent>();
        tapeTimecode->setStartTimecode(90000);
        tapeTrack->setSequence(tapeTimecode);
        tapePackage->appendTracks(tapeTrack);

        storage->appendPackages(filePackage);
        storage->appendPackages(tapePackage);
    }

    void save(const std::string& path)
    {
        WrittenHeader written = writeHeader(*header);
        // The pack gets the header byte count the write found.
        ASSERT_TRUE(written.file->seek(0));
        ASSERT_TRUE(writePartition(*written.file, written.partition));
        const std::vector<uint8_t>& bytes = written.file->memoryBytes();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};

TEST(MxfHeaderInfo, DescriptorsDirectTimecodeAndTapePackage)
{
    TempFolder folder;
    ClipHeader clip;
    clip.save(folder / "clip.aaf");

    MxfHeaderInfo info;
    ASSERT_TRUE(info.open(folder / "clip.aaf"));
    ASSERT_EQ(info.getDescriptorCount(), 2u);
    EXPECT_NE(dynamic_cast<WaveAudioDescriptor*>(info.getDescriptor(0)), nullptr);
    EXPECT_NE(dynamic_cast<TapeDescriptor*>(info.getDescriptor(1)), nullptr);
    EXPECT_EQ(info.getDescriptor(2), nullptr);
    // The file package's timecode is inside a Sequence and does not count.
    ASSERT_NE(info.getTimecodeComponent(), nullptr);
    EXPECT_EQ(info.getTimecodeComponent()->getStartTimecode(), 90000);
    uint8_t umid[32] = {};
    ASSERT_TRUE(info.getTapePackageUID(umid));
    EXPECT_EQ(0, memcmp(umid, clip.tapePackage->getPackageUID().bytes, 32));
    EXPECT_FALSE(info.getTapePackageUID(nullptr));
}

TEST(MxfHeaderInfo, EveryOpenReplacesWhatTheLastOneRead)
{
    TempFolder folder;
    ClipHeader clip;
    clip.save(folder / "clip.aaf");
    std::ofstream(folder / "text.mxf") << "not an MXF file at all, just some words that run on for a while";

    MxfHeaderInfo info;
    ASSERT_TRUE(info.open(folder / "clip.aaf"));
    EXPECT_FALSE(info.open(folder / "text.mxf"));
    EXPECT_EQ(info.getDescriptorCount(), 0u);
    EXPECT_EQ(info.getTimecodeComponent(), nullptr);
    EXPECT_EQ(info.headerMetadata(), nullptr);
    EXPECT_FALSE(info.open(folder / "missing.mxf"));
    ASSERT_TRUE(info.open(folder / "clip.aaf"));
    EXPECT_EQ(info.getDescriptorCount(), 2u);
    info.reset();
    uint8_t umid[32];
    EXPECT_FALSE(info.getTapePackageUID(umid));
}

// Without a direct timecode component the tape package's timecode inside a Sequence is
// taken; the file package's never is.
TEST(MxfHeaderInfo, TapeTimecodeInsideASequenceCountsWhenNoTrackHasItDirectly)
{
    struct Case {
        const char* what;
        bool tapeTimecodeInSequence;
        bool expectFound;
    };
    const Case cases[] = {
        {"tape timecode in a Sequence", true, true},
        {"no tape timecode", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        ClipHeader clip;
        auto* sequence = clip.header->create<Sequence>();
        if (c.tapeTimecodeInSequence) {
            auto* timecode = clip.header->create<TimecodeComponent>();
            timecode->setStartTimecode(45000);
            sequence->appendStructuralComponents(timecode);
        }
        clip.tapePackage->getTracks().front()->setSequence(sequence);
        clip.save(folder / "clip.aaf");

        MxfHeaderInfo info;
        ASSERT_TRUE(info.open(folder / "clip.aaf"));
        ASSERT_EQ(info.getTimecodeComponent() != nullptr, c.expectFound);
        if (c.expectFound) {
            EXPECT_EQ(info.getTimecodeComponent()->getStartTimecode(), 45000);
        }
    }
}

} // namespace
