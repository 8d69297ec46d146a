// The small OP1a file of WrittenOp1aFile.h, whose header metadata is made with our set classes:
// ffprobe and mediainfo must open it without complaint and report what we wrote, and our
// reader must read back the same header.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "WrittenOp1aFile.h"

#include "mxf/PackageUtils.h"

#include <gtest/gtest.h>

using namespace mxf;
using namespace written_op1a;

TEST(MxfWrittenHeader, FfprobeAndMediainfoReportTheValuesWritten)
{
    TempFolder folder;
    const std::string path = folder / "op1a.mxf";
    HeaderMetadata header;
    const Umid materialUmid = generateBasicUmid();
    const Umid fileUmid = generateBasicUmid();
    buildHeader(header, materialUmid, fileUmid);
    writeFile(path, header);

    // Opens without a word on the error level, and decodes every frame.
    EXPECT_EQ(runTool("ffprobe -v error " + shellQuote(path) + " 2>&1"), "");
    EXPECT_EQ(runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -f null - 2>&1"), "");
    EXPECT_EQ(ffprobe(path, "-select_streams v -show_entries stream=codec_type,width,height,time_base,duration_ts"),
              "codec_type=video\nwidth=64\nheight=48\ntime_base=1/25\nduration_ts=3\n");
    EXPECT_EQ(ffprobe(path, "-select_streams a -show_entries stream=codec_type,sample_rate,channels,bits_per_sample"),
              "codec_type=audio\nsample_rate=48000\nchannels=2\nbits_per_sample=16\n");
    EXPECT_EQ(ffprobe(path, "-show_entries format_tags=timecode,operational_pattern_ul"),
              "TAG:operational_pattern_ul=060e2b34.04010101.0d010201.01010900\nTAG:timecode=10:00:00:12\n");
    EXPECT_EQ(runTool("ffprobe -v error -show_entries format=nb_streams -of default=nw=1:nk=1 " + shellQuote(path)),
              "2\n");

    const std::string general = runTool(
        "mediainfo --Inform='General;%Format%|%Format_Profile%|%Duration%|%Encoded_Application_CompanyName%' " +
        shellQuote(path));
    EXPECT_EQ(general, "MXF|OP-1a|120|Tessaray\n");
    EXPECT_EQ(runTool("mediainfo --Inform='Video;%Width%x%Height%|%FrameRate%' " + shellQuote(path)),
              "64x48|25.000\n");
    EXPECT_EQ(runTool("mediainfo --Inform='Other;%Type%|%TimeCode_FirstFrame%|%TimeCode_Settings%' " +
                      shellQuote(path)),
              "Time code|10:00:00:12|Material Package\n");
    EXPECT_EQ(runTool("mediainfo --Inform='Audio;%Channel(s)%|%SamplingRate%|%BitDepth%' " + shellQuote(path)),
              "2|48000|16\n");

    // Our reader gets back what was written.
    auto file = MxfFile::openRead(path);
    Partition partition;
    ASSERT_TRUE(readHeaderPartition(*file, &partition));
    EXPECT_TRUE(partition.isClosed() && partition.isComplete());
    HeaderMetadata read;
    read.read(*file, partition.headerByteCount);
    EXPECT_EQ(read.sets().size(), header.sets().size());
    MaterialPackage* material = materialPackageOf(read);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getPackageUID(), materialUmid);
    EXPECT_EQ(firstTimecodeComponent(*material, TimecodeSearch::DirectOnly), nullptr);
    EXPECT_EQ(firstTimecodeComponent(*material, TimecodeSearch::InsideSequences)->getStartTimecode(), kStartTimecode);
    SourcePackage* top = topFilePackage(read);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getPackageUID(), fileUmid);
    GenericTrack* sourceSound = referencedTrack(read, *material->getTracks().at(2));
    ASSERT_NE(sourceSound, nullptr);
    auto* wave = dynamic_cast<WaveAudioDescriptor*>(trackDescriptor(*top, *sourceSound));
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->getBlockAlign(), 4);
    EXPECT_EQ(trackDuration(*sourceSound), kFrames);
}
