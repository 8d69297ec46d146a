#include "sdk/vcard/Rig.h"
#include "sdk/vcard/RigFile.h"

#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace vcard;

TEST(RigFile, DefaultRigIsOneDeckLinkBoardWithFourInputsAndOutputs)
{
    const auto spec = defaultRigDescription();
    ASSERT_EQ(spec.boards.size(), 1u);
    EXPECT_EQ(spec.boards[0].maker, "decklink");
    EXPECT_EQ(spec.boards[0].inputs.size(), 4u);
    EXPECT_EQ(spec.boards[0].outputs.size(), 4u);
    EXPECT_EQ(spec.boards[0].inputs[0].source, SourceKind::Bars);
    std::string error;
    const auto rig = Rig::create(spec, error);
    ASSERT_TRUE(rig) << error;
    EXPECT_EQ(rig->boardsOf("decklink").size(), 1u);
    EXPECT_TRUE(rig->boardsOf("aja").empty());
}

TEST(RigFile, EveryKeyIsRead)
{
    const char* text = R"({"boards": [{
        "maker": "decklink", "model": "Test Board", "clock": "manual",
        "inputConnections": ["sdi", "optical-sdi"], "outputConnections": ["hdmi"],
        "maxAudioChannels": 8, "formatDetection": false, "genlocked": false, "stereo3D": true,
        "inputs": [
            {"source": "bars", "format": "1080i50", "timecode": "10:00:00:00",
             "script": [{"at": 5, "event": "loss", "ticks": 3}, {"at": 9, "event": "format", "format": "720p50"},
                        {"at": 12, "event": "skip"}]},
            {"source": "loopback", "output": 1},
            {"source": "none"}],
        "outputs": [{"sink": "memory", "depth": 2}, {"sink": "disk", "folder": "/tmp/x"}]}]})";
    std::string error;
    const auto spec = parseRigJson(text, error);
    ASSERT_TRUE(spec) << error;
    const auto& b = spec->boards.at(0);
    EXPECT_EQ(b.model, "Test Board");
    EXPECT_TRUE(b.manualClock);
    EXPECT_EQ(b.inputConnections, kConnectorSdi | kConnectorOpticalSdi);
    EXPECT_EQ(b.outputConnections, kConnectorHdmi);
    EXPECT_EQ(b.maxAudioChannels, 8);
    EXPECT_FALSE(b.formatDetection);
    EXPECT_FALSE(b.genlocked);
    EXPECT_TRUE(b.stereo3D);
    ASSERT_EQ(b.inputs.size(), 3u);
    EXPECT_EQ(b.inputs[0].format, parseVideoFormat("1080i50"));
    EXPECT_EQ(b.inputs[0].startTimecode, "10:00:00:00");
    ASSERT_EQ(b.inputs[0].script.size(), 3u);
    EXPECT_EQ(b.inputs[0].script[1].kind, ScriptEvent::Kind::Format);
    EXPECT_EQ(b.inputs[0].script[1].format, parseVideoFormat("720p50"));
    EXPECT_EQ(b.inputs[0].script[2].ticks, 1u);
    EXPECT_EQ(b.inputs[1].source, SourceKind::Loopback);
    EXPECT_EQ(b.inputs[1].loopbackOutput, 1);
    EXPECT_EQ(b.inputs[2].source, SourceKind::None);
    EXPECT_EQ(b.outputs[0].depth, 2u);
    EXPECT_EQ(b.outputs[1].sink, SinkKind::Disk);
    EXPECT_EQ(b.outputs[1].folder, "/tmp/x");
}

TEST(RigFile, BadRigsAreRefusedWithWhereAndWhat)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"{\"boards\": [", "not valid JSON at offset"},
        {"[]", "rig: must be an object"},
        {"{}", "rig.boards: must list 1 to 16 boards"},
        {R"({"boards": [{"inputs": [{}]}], "extra": 1})", "rig: unknown key 'extra'"},
        {R"({"boards": [{"inputs": [{"sorce": "bars"}]}]})", "rig.boards[0].inputs[0]: unknown key 'sorce'"},
        {R"({"boards": [{"inputs": [{"source": "barz"}]}]})",
         "rig.boards[0].inputs[0].source: unknown value 'barz' (bars, file, loopback, none)"},
        {R"({"boards": [{"inputs": [{"source": 3}]}]})", "rig.boards[0].inputs[0].source: must be a string"},
        {R"({"boards": [{"inputs": [{"format": "1080p27"}]}]})",
         "rig.boards[0].inputs[0].format: unknown video format '1080p27'"},
        {R"({"boards": [{"inputs": [{"source": "file"}]}]})", "rig.boards[0].inputs[0].path: a file source needs a path"},
        {R"({"boards": [{"inputs": [{"source": "loopback", "output": 2}], "outputs": [{}]}]})",
         "rig.boards[0].inputs[0].output: the board has no output 2"},
        {R"({"boards": [{"maxAudioChannels": 5, "inputs": [{}]}]})", "rig.boards[0].maxAudioChannels: must be 2, 8 or 16"},
        {R"({"boards": [{"outputs": [{"depth": 1.5}]}]})", "rig.boards[0].outputs[0].depth: must be a whole number"},
        {R"({"boards": [{"inputs": [{"script": [{"event": "skip", "ticks": 0}]}]}]})",
         "rig.boards[0].inputs[0].script[0].ticks: must be a whole number from 1"},
        {R"({"boards": [{"inputs": [{"script": [{"event": "skip", "at": 1e300}]}]}]})",
         "rig.boards[0].inputs[0].script[0].at: must be a whole number from 0 to 1000000000000"},
        {R"({"boards": [{"outputs": [{"depth": -1e300}]}]})", "rig.boards[0].outputs[0].depth: must be a whole number"},
        {R"({"boards": [{"inputs": [{"timecode": "25:00:00:00"}]}]})", "rig.boards[0].inputs[0].timecode: must be hh:mm:ss:ff"},
        {R"({"boards": [{"inputConnections": ["sdi", "dvi"], "inputs": [{}]}]})",
         "rig.boards[0].inputConnections[1]: unknown connector 'dvi'"},
        {R"({"boards": [{}]})", "rig.boards[0]: a board needs at least one input or output"},
        {R"({"boards": [{"inputs": [{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}]}]})",
         "rig.boards[0].inputs: more than 16 entries"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(parseRigJson(c.text, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(RigFile, LoadingNamesTheFileInEveryError)
{
    TempFolder temp;
    const auto missing = temp / "missing.json";
    std::string error;
    EXPECT_FALSE(loadRig(missing, error));
    EXPECT_NE(error.find("rig file '" + missing + "': cannot be opened"), std::string::npos) << error;

    const auto badMedia = temp / "media.json";
    std::ofstream(badMedia) << R"({"boards": [{"inputs": [{"source": "file", "path": "/nonexistent/clip.mov"}]}]})";
    EXPECT_FALSE(loadRig(badMedia, error));
    EXPECT_NE(error.find("board 0 input 0: media file '/nonexistent/clip.mov'"), std::string::npos) << error;

    const auto good = temp / "good.json";
    std::ofstream(good) << R"({"boards": [{"clock": "manual", "inputs": [{}], "outputs": [{}, {}]}]})";
    const auto rig = loadRig(good, error);
    ASSERT_TRUE(rig) << error;
    EXPECT_EQ(rig->boards().at(0)->inputCount(), 1);
    EXPECT_EQ(rig->boards().at(0)->outputCount(), 2);
    EXPECT_TRUE(rig->boards().at(0)->isManual());
}
