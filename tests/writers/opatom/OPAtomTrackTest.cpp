// OP-Atom track files: a clip of DNxHD pictures and two sound channels as FFmpeg and MediaInfo
// read it, the fixed layout and the values completion writes in place, the presets of files
// used while they grow, timecode and names, and clips whose header metadata is large.

#include "OPAtomClipFixture.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/MxfKeys.h"
#include "mxf/PackageUtils.h"
#include "writers/opatom/OPAtomDNXTrack.h"
#include "writers/opatom/OPAtomPCMTrack.h"

#include "../../support/TempFolder.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <gmock/gmock.h>

using namespace mxf;
using testing::HasSubstr;

namespace {

// Gives the hash as lower-case hex text, to be compared with the sums that the outside tools
// yield. The bytes are wrapped and not copied, so they must stay alive during the call, and their
// count has to fit an int.
std::string md5(const Bytes& bytes)
{
    return QCryptographicHash::hash(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                            int(bytes.size())),
                                    QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

// Parameters of a DNxHD track at 50 frames a second. The clip name set here is the one a test
// later expects to find as the name of the material package.
OPAtomTrackParams pictureParams(const std::string& base, int32_t trackNumber, int32_t trackIndex)
{
    // DNxHD 720p 8-bit
    OPAtomTrackParams params = singleTrackParams(base, 26, DnxFrames::kWidth, DnxFrames::kHeight, {50, 1});
    params.trackNumber = trackNumber;
    params.trackIndex = trackIndex;
    params.clipName = "take";
    return params;
}

// Starts from the picture's parameters, so both kinds of track share the clip name and the edit
// rate of 50, and then changes the essence type and clears the raster, which sound does not have.
OPAtomTrackParams soundParams(const std::string& base, int32_t trackNumber, int32_t trackIndex)
{
    OPAtomTrackParams params = pictureParams(base, trackNumber, trackIndex);
    params.essenceType = 105;
    params.storedWidth = params.storedHeight = params.componentDepth = 0;
    return params;
}

// A range that does not lie wholly inside the file gives an empty result, so a comparison with
// expected bytes fails instead of reading past the end. The negative case is tested first, since a
// negative offset turned into a size would become a huge number.
Bytes bytesAt(const std::string& path, int64_t offset, size_t count)
{
    const Bytes file = readFileBytes(path);
    if (offset < 0 || size_t(offset) + count > file.size())
        return {};
    return Bytes(file.begin() + offset, file.begin() + offset + int64_t(count));
}

// A key in the form that bytesAt returns, so that the two can be compared directly.
Bytes keyBytes(const Key& key)
{
    return Bytes(key.bytes, key.bytes + 16);
}

// The numbers keep the order of the tracks in the package, because the tests check that order and
// not just which tracks are there.
std::vector<uint32_t> trackIds(const GenericPackage& package)
{
    std::vector<uint32_t> ids;
    for (GenericTrack* track : package.getTracks())
        ids.push_back(track->getTrackID());
    return ids;
}

// The length of a track is held by its sequence and counted in the track's own edit rate: frames
// for a picture, samples for the sound of the material and file packages.
int64_t sequenceDuration(Track* track)
{
    return track->getSequence()->getDuration();
}

TEST(OPAtomTrack, PictureAndSoundClipReadsBackThroughOutsideTools)
{
    TempFolder folder;
    DnxFrames frames;
    ASSERT_TRUE(frames.ready());
    // Track 0 is the picture and tracks 1 and 2 are the sound channels, which is why sound channel
    // c is found at 1 + c below.
    OPAtomClip clip = pictureAndSound(folder / "take", 2);
    ASSERT_TRUE(clip.start());

    constexpr int kFrames = 8;
    std::vector<std::string> pictureSums;
    Bytes sound[2];
    uint64_t frameSize = 0;
    for (int f = 0; f < kFrames; ++f) {
        const Bytes coded = frames.frame(f);
        ASSERT_FALSE(coded.empty());
        // Only the size of the last frame is kept. That is enough because the frames of one DNxHD
        // setting all have the same size, and the image size checked below is this value times
        // eight.
        frameSize = coded.size();
        pictureSums.push_back(md5(coded));
        ASSERT_TRUE(clip.tracks[0]->writeData(coded.data(), uint32_t(coded.size())));
        for (int c = 0; c < 2; ++c) {
            // The last argument moves on by one frame's worth of samples each time, so the pieces
            // follow one another and their sum can be compared with that of the whole channel.
            const Bytes samples = noisyTone(kSamplesAt50, c, uint32_t(f) * kSamplesAt50);
            sound[c].insert(sound[c].end(), samples.begin(), samples.end());
            ASSERT_TRUE(clip.tracks[1 + c]->writeData(samples.data(), uint32_t(samples.size())));
        }
    }
    ASSERT_TRUE(clip.complete());

    const std::string picture = folder / "take_V01.mxf";
    EXPECT_EQ(clip.tracks[0]->path(), picture);
    EXPECT_EQ(clip.tracks[1]->path(), folder / "take_A01.mxf");
    EXPECT_EQ(clip.tracks[2]->path(), folder / "take_A02.mxf");

    EXPECT_THAT(probe(picture, "format_tags=operational_pattern_ul"), HasSubstr("0d010201.10020000"));
    EXPECT_EQ(probe(picture, "stream=codec_name,width,height,nb_read_frames"),
              "codec_name=dnxhd\nwidth=1280\nheight=720\nnb_read_frames=8\n");
    EXPECT_EQ(pictureMd5s(picture), pictureSums);
    EXPECT_EQ(decodeErrors(picture), "");
    EXPECT_EQ(mediaInfoFormat(picture), "MXF OP-Atom Closed / Complete\n");
    for (int c = 0; c < 2; ++c) {
        const std::string path = clip.tracks[1 + c]->path();
        SCOPED_TRACE(path);
        EXPECT_EQ(probe(path, "stream=codec_name,sample_rate,channels"),
                  "codec_name=pcm_s24le\nsample_rate=48000\nchannels=1\n");
        EXPECT_EQ(soundMd5(path), md5(sound[c]));
        EXPECT_EQ(mediaInfoFormat(path), "MXF OP-Atom Closed / Complete\n");
    }

    // The fixed layout, completed in place.
    EXPECT_EQ(bytesAt(picture, OPAtomTrack::kBodyPartitionOffset, 16),
              keyBytes(partitionPackKey(PartitionKind::Body, PartitionStatus::ClosedComplete)));
    // The key of the essence element sits at a fixed place ahead of the essence. Completion writes
    // its final form there without moving any of the bytes that follow.
    EXPECT_EQ(bytesAt(picture, 0x5FFE7, 16), keyBytes(ulFromText("06.0e.2b.34.01.02.01.01.0e.04.03.01.15.00.06.00")));
    // Frame 0 is asked for a second time, so the source must return the same bytes for the same
    // number whatever was requested in between.
    const Bytes firstFrame = frames.frame(0);
    EXPECT_EQ(bytesAt(picture, OPAtomTrack::kEssenceOffset, 64), Bytes(firstFrame.begin(), firstFrame.begin() + 64));

    ReadHeader read(picture);
    auto* descriptor = setAs<AvidCDCIEssenceDescriptor>(topFilePackage(*read.header)->getDescriptor());
    EXPECT_EQ(descriptor->getFrameSampleSize(), int32_t(frameSize));
    EXPECT_EQ(descriptor->getImageSize(), int32_t(frameSize * kFrames));
    EXPECT_EQ(descriptor->getContainerDuration(), kFrames);
    EXPECT_EQ(descriptor->getDataOffset(), uint32_t(OPAtomTrack::kEssenceOffset));
    EXPECT_EQ(descriptor->getResolutionID(), DnxFrames::kCompressionId);
    EXPECT_EQ(locatorUrls(*descriptor), std::vector<std::string>{fileUrlOf(picture)});
    // Every file lists the clip's tracks, its own first; the tape package has its timecode
    // track second.
    MaterialPackage* material = materialPackageOf(*read.header);
    EXPECT_EQ(trackIds(*material), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(trackDuration(*material->getTracks()[0]), kFrames);
    // The file of the second sound channel must list track 3 first and then the others in their
    // usual order, which shows that the order belongs to the file and not to the clip.
    ReadHeader readSound(clip.tracks[2]->path());
    EXPECT_EQ(trackIds(*materialPackageOf(*readSound.header)), (std::vector<uint32_t>{3, 1, 2}));
    auto* tape = static_cast<SourcePackage*>(findPackage(*readSound.header, clip.tapeUmid));
    ASSERT_NE(tape, nullptr);
    EXPECT_EQ(trackIds(*tape), (std::vector<uint32_t>{3, 1001, 1, 2}));
    auto* wave = setAs<AvidWaveAudioDescriptor>(topFilePackage(*readSound.header)->getDescriptor());
    // Sound counts its duration in samples, so the eight frames become eight times the samples of
    // one frame, while the picture's descriptor says 8.
    EXPECT_EQ(wave->getContainerDuration(), int64_t{kFrames} * kSamplesAt50);
    // One channel of 24 bits takes 3 bytes a sample, and 48000 samples a second make the 144000
    // bytes a second expected below.
    EXPECT_EQ(wave->getBlockAlign(), 3);
    EXPECT_EQ(wave->getQuantizationBits(), 24u);
    EXPECT_EQ(wave->getAvgBps(), 144000u);
    EXPECT_EQ(wave->getDataOffset(), uint32_t(OPAtomTrack::kEssenceOffset));
}

TEST(OPAtomTrack, OnePictureTrackIsAnAtomOfOneTrack)
{
    TempFolder folder;
    DnxFrames frames;
    ASSERT_TRUE(frames.ready());
    OPAtomClip clip = pictureAndSound(folder / "single", 0);
    ASSERT_TRUE(clip.start());
    for (int f = 0; f < 3; ++f) {
        const Bytes coded = frames.frame(f);
        ASSERT_TRUE(clip.tracks[0]->writeData(coded.data(), uint32_t(coded.size())));
    }
    ASSERT_TRUE(clip.complete());
    const std::string path = clip.tracks[0]->path();
    // The label differs from that of the clip with sound, which had 10020000 at this place: a clip
    // of a single track announces the simpler pattern.
    EXPECT_THAT(probe(path, "format_tags=operational_pattern_ul"), HasSubstr("0d010201.10000000"));
    EXPECT_EQ(probe(path, "stream=nb_read_frames"), "nb_read_frames=3\n");
}

// While the files grow an editor sees four hours; completion writes what was recorded.
TEST(OPAtomTrack, FilesUsedWhileTheyGrowCarryPresetsUntilCompleted)
{
    TempFolder folder;
    DnxFrames frames;
    ASSERT_TRUE(frames.ready());
    // The last argument asks for files that can be used while they grow. One frame is then written
    // to each track before anything is checked, so the presets must also survive the first write.
    OPAtomClip clip = pictureAndSound(folder / "ewc", 1, true);
    ASSERT_TRUE(clip.start());
    const Bytes coded = frames.frame(0);
    const Bytes samples = noisyTone(kSamplesAt50, 0, 0);
    ASSERT_TRUE(clip.tracks[0]->writeData(coded.data(), uint32_t(coded.size())));
    ASSERT_TRUE(clip.tracks[1]->writeData(samples.data(), uint32_t(samples.size())));

    // Preset and written durations are in units of the track: four hours are 14400 seconds, so 50
    // * 14400 = 720000 frames for the picture and 48000 * 14400 = 691200000 samples for the sound.
    struct Case {
        const char* what;
        int64_t preset;
        int64_t written;
        Key key;
    };
    const Case cases[] = {
        {"picture", 50 * 14400, 1, ulFromText("06.0e.2b.34.01.02.01.01.0e.04.03.01.15.00.06.00")},
        {"sound", 48000 * 14400, kSamplesAt50, ulFromText("06.0e.2b.34.01.02.01.01.0d.01.03.01.16.01.02.01")},
    };
    // The same number picks the row and the track, so the rows must keep the order of the clip,
    // picture first.
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].what);
        const OPAtomTrack& track = *clip.tracks[i];
        const std::string path = track.path();
        // These durations are read from the metadata objects that the track still holds, since the
        // clip is open. After completion the same values are read back from the file.
        EXPECT_EQ(sequenceDuration(track.materialTrack()), cases[i].preset);
        EXPECT_EQ(sequenceDuration(track.fileTrack()), cases[i].preset);
        EXPECT_EQ(setAs<FileDescriptor>(track.fileDescriptor())->getContainerDuration(), cases[i].preset);
        // The tape is not shortened to the preset of four hours: it lasts 432000 seconds' worth of
        // frames at 50, and that rate holds for the sound track too.
        EXPECT_EQ(sequenceDuration(track.tapeTrack()), 50 * 432000);
        // Until completion, the place of the body partition holds the key of a closed but
        // incomplete footer. The loop after completion expects the body key at the same offset.
        EXPECT_EQ(bytesAt(path, OPAtomTrack::kBodyPartitionOffset, 16),
                  keyBytes(partitionPackKey(PartitionKind::Footer, PartitionStatus::ClosedIncomplete)));
        // While the file grows, the last four of the sixteen key bytes are 0xff. The change is
        // made on a copy, because the row's own key is needed again once the clip is complete.
        Key growing = cases[i].key;
        std::fill(growing.bytes + 12, growing.bytes + 16, 0xff);
        EXPECT_EQ(bytesAt(path, 0x5FFE7, 16), keyBytes(growing));
    }

    ASSERT_TRUE(clip.complete());
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].what);
        const std::string path = clip.tracks[i]->path();
        EXPECT_EQ(bytesAt(path, OPAtomTrack::kBodyPartitionOffset, 16),
                  keyBytes(partitionPackKey(PartitionKind::Body, PartitionStatus::ClosedComplete)));
        EXPECT_EQ(bytesAt(path, 0x5FFE7, 16), keyBytes(cases[i].key));
        ReadHeader read(path);
        // The presets must be replaced by what was recorded, one frame of picture and one frame's
        // worth of samples, and not left at four hours.
        EXPECT_EQ(trackDuration(*materialPackageOf(*read.header)->getTracks()[0]), cases[i].written);
        EXPECT_EQ(setAs<FileDescriptor>(topFilePackage(*read.header)->getDescriptor())->getContainerDuration(),
                  cases[i].written);
        EXPECT_EQ(decodeErrors(path), "");
    }
}

TEST(OPAtomTrack, TimecodeTapeLengthAndFileNamesFollowTheTrack)
{
    // The upper fields feed the track. The base, the first frame number and the file suffix are
    // what must come out.
    struct Case {
        const char* what;
        Rational rate;
        OP1ATimecode start;
        bool picture;
        int32_t trackIndex;
        uint16_t base;
        int64_t startFrames;
        const char* suffix;
    };
    auto timecode = [](int h, int m, int s, int f, bool drop) {
        OP1ATimecode tc;
        tc.hours = h;
        tc.minutes = m;
        tc.seconds = s;
        tc.frames = f;
        tc.dropFrame = drop ? 1 : 0;
        return tc;
    };
    // In drop-frame timecode, two numbers are skipped each minute except every tenth, so one hour
    // at 30 is 108000 - 54 * 2 = 107892. Without drop frame it is plain counting: one second at 24
    // gives 24, and ten hours at 25 give 36000 * 25 = 900000.
    const Case cases[] = {
        {"29.97 drop frame", {30000, 1001}, timecode(1, 0, 0, 0, true), true, 1, 30, 107892, "_V01.mxf"},
        {"23.976", {24000, 1001}, timecode(0, 0, 1, 0, false), true, 2, 24, 24, "_V02.mxf"},
        {"25, sound track 12", {25, 1}, timecode(10, 0, 0, 0, false), false, 12, 25, 900000, "_A12.mxf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The track number is 1 in all the rows while the index changes, so the file suffix is
        // shown to follow the index: 12 gives _A12.
        OPAtomTrackParams params = c.picture ? pictureParams("/media/take", 1, c.trackIndex)
                                             : soundParams("/media/take", 1, c.trackIndex);
        params.editRate = c.rate;
        params.startTimecode = c.start;
        std::shared_ptr<OPAtomTrack> track;
        if (c.picture)
            track = OPAtomDNXTrack::create(params, DnxFrames::kCompressionId);
        else
            track = OPAtomPCMTrack::create(params, 3);
        OPAtomClip clip;
        // Only the metadata is created and the file is never started. The path and the timecode
        // must be ready at this stage.
        ASSERT_TRUE(track->createMetadata(clip.created, clip.materialUmid, clip.tapeUmid, kOpAtomSingleTrack,
                                          "TAPE"));
        EXPECT_EQ(track->path(), std::string("/media/take") + c.suffix);
        auto* timecodeSequence = setAs<Sequence>(track->timecodeTrack()->getSequence());
        ASSERT_EQ(timecodeSequence->getStructuralComponents().size(), 1u);
        auto* timecodeComponent = setAs<TimecodeComponent>(timecodeSequence->getStructuralComponents()[0]);
        // The tape length uses the rounded base and not the exact rate: 30 * 432000 = 12960000 for
        // 29.97.
        EXPECT_EQ(timecodeSequence->getDuration(), int64_t{c.base} * 432000);
        EXPECT_EQ(track->timecodeTrack()->getTrackID(), 1001u);
        EXPECT_EQ(timecodeComponent->getRoundedTimecodeBase(), c.base);
        EXPECT_EQ(timecodeComponent->getStartTimecode(), c.startFrames);
        EXPECT_EQ(timecodeComponent->getDropFrame(), c.start.dropFrame != 0);
        EXPECT_EQ(timecodeComponent->getDuration(), int64_t{c.base} * 432000);
        EXPECT_EQ(sequenceDuration(track->tapeTrack()), int64_t{c.base} * 432000);
        EXPECT_EQ(track->tapeTrack()->getEditRate(), c.rate);
        // A sound track runs at the sampling rate in the material package, but its tape track
        // keeps the picture rate checked in the line above.
        EXPECT_EQ(track->materialTrack()->getEditRate(), (c.picture ? c.rate : Rational{48000, 1}));
    }
}

TEST(OPAtomTrack, NamesOutsideAsciiAreWrittenAndTextThatIsNotUtf8IsRefused)
{
    TempFolder folder;
    OPAtomClip clip;
    OPAtomTrackParams params = soundParams(folder / "nordic", 1, 1);
    params.clipName = "Ærø – 東京";
    clip.tapeName = "Bånd 7";
    clip.tracks.push_back(OPAtomPCMTrack::create(params, 3));
    ASSERT_TRUE(clip.start());
    const Bytes samples = noisyTone(4800, 0, 0);
    ASSERT_TRUE(clip.tracks[0]->writeData(samples.data(), uint32_t(samples.size())));
    ASSERT_TRUE(clip.complete());
    ReadHeader read(clip.tracks[0]->path());
    EXPECT_EQ(materialPackageOf(*read.header)->getName(), "Ærø – 東京");
    EXPECT_EQ(findPackage(*read.header, clip.tapeUmid)->getName(), "Bånd 7");
    EXPECT_EQ(decodeErrors(clip.tracks[0]->path()), "");

    // The first name has bytes that never occur in UTF-8. The second ends after the first byte of
    // a two-byte character, so only a check that also looks at the end of the text refuses it.
    const std::string notUtf8[] = {"\xff\xfe", "caf\xc3"};
    for (const std::string& name : notUtf8) {
        OPAtomTrackParams bad = soundParams(folder / "bad", 1, 1);
        bad.clipName = name;
        auto track = OPAtomPCMTrack::create(bad, 3);
        EXPECT_FALSE(track->createMetadata(clip.created, clip.materialUmid, clip.tapeUmid, kOpAtomSingleTrack,
                                           "TAPE"));
        // Once the metadata has been refused, the file must not start either, so a caller that
        // overlooks the first result still gets no file with a damaged name.
        EXPECT_FALSE(track->startFile());
    }
}

// Every file carries all the clip's tracks: 33 tracks still fit below the body partition.
TEST(OPAtomTrack, ClipOfOnePictureAndThirtyTwoSoundTracksIsWrittenWhole)
{
    TempFolder folder;
    DnxFrames frames;
    ASSERT_TRUE(frames.ready());
    OPAtomClip clip = pictureAndSound(folder / "wide", 32);
    ASSERT_TRUE(clip.start());
    const Bytes coded = frames.frame(0);
    ASSERT_TRUE(clip.tracks[0]->writeData(coded.data(), uint32_t(coded.size())));
    // Each track gets its samples from a call with its own number, and one frame is enough, since
    // this test is about the room that the metadata of 33 tracks takes.
    for (size_t t = 1; t < clip.tracks.size(); ++t) {
        const Bytes samples = noisyTone(kSamplesAt50, int(t), 0);
        ASSERT_TRUE(clip.tracks[t]->writeData(samples.data(), uint32_t(samples.size())));
    }
    ASSERT_TRUE(clip.complete());
    // The picture and the last sound track stand for the whole clip. Both must list all 33 tracks,
    // although each file holds the essence of one.
    for (size_t t : {size_t{0}, size_t{32}}) {
        const std::string path = clip.tracks[t]->path();
        SCOPED_TRACE(path);
        ReadHeader read(path);
        EXPECT_EQ(materialPackageOf(*read.header)->getTracks().size(), 33u);
        EXPECT_EQ(decodeErrors(path), "");
        EXPECT_EQ(mediaInfoFormat(path), "MXF OP-Atom Closed / Complete\n");
    }
}

// Header metadata that cannot fit below the body partition fails the start; nothing throws.
TEST(OPAtomTrack, HeaderMetadataTooLargeForItsRoomFailsTheStart)
{
    TempFolder folder;
    OPAtomClip clip;
    OPAtomTrackParams params = soundParams(folder / "long", 1, 1);
    // As UTF-16 the name takes 60000 bytes, which a two-byte length in a local set can still
    // state. It is therefore the room for the header that runs out and not the limit of a single
    // string.
    params.clipName = std::string(30000, 'c');
    clip.tapeName = std::string(30000, 't');
    clip.tracks.push_back(OPAtomPCMTrack::create(params, 3));
    EXPECT_FALSE(clip.start());
    const Bytes samples = noisyTone(100, 0, 0);
    // After a failed start, the track and the clip must answer later calls with false, so a caller
    // that keeps going neither writes data nor gets a clip that claims to be complete.
    EXPECT_FALSE(clip.tracks[0]->writeData(samples.data(), uint32_t(samples.size())));
    EXPECT_FALSE(clip.complete());
}

// Header metadata that has grown past its room by completion is not written over the body
// partition: completion fails, and the file keeps its first header metadata and all its essence.
TEST(OPAtomTrack, HeaderMetadataGrownPastItsRoomIsNotRewrittenOverTheEssence)
{
    TempFolder folder;
    OPAtomClip clip;
    clip.tracks.push_back(OPAtomPCMTrack::create(soundParams(folder / "grown", 1, 1), 3));
    ASSERT_TRUE(clip.start());
    const Bytes samples = noisyTone(48000, 0, 0);
    ASSERT_TRUE(clip.tracks[0]->writeData(samples.data(), uint32_t(samples.size())));
    // Names set after the start stand for metadata that grows while the clip is recorded.
    for (GenericPackage* package : {static_cast<GenericPackage*>(clip.tracks[0]->materialPackage()),
                                    static_cast<GenericPackage*>(clip.tracks[0]->filePackage()),
                                    static_cast<GenericPackage*>(clip.tracks[0]->tapePackage())})
        package->setName(std::string(32000, 'n'));
    // Completion reports the failure, but the checks below still find the final body partition
    // key: the values completion writes in place do not depend on whether the header metadata
    // could be rewritten.
    EXPECT_FALSE(clip.complete());

    const std::string path = clip.tracks[0]->path();
    EXPECT_EQ(bytesAt(path, OPAtomTrack::kBodyPartitionOffset, 16),
              keyBytes(partitionPackKey(PartitionKind::Body, PartitionStatus::ClosedComplete)));
    EXPECT_EQ(bytesAt(path, OPAtomTrack::kEssenceOffset, samples.size()), samples);
    ReadHeader read(path);
    // The name from the parameters is still there, so the header is the one written at the start
    // and was not partly replaced by the longer names.
    EXPECT_EQ(materialPackageOf(*read.header)->getName(), "take");
    // The sound must also decode in full, which shows that the header kept from the start still
    // leads a reader to all of the essence.
    EXPECT_EQ(soundMd5(path), md5(samples));
}

} // namespace
