#include "sdk/vcard/RigFile.h"

#include <gtest/gtest.h>

TEST(RigKeys, AjaBlockIsReadAndCheckedWithWhereAndWhat)
{
    std::string error;
    const auto rig = vcard::parseRigJson(R"({"boards": [{"maker": "aja", "inputs": [{}], "outputs": [{}],
        "aja": {"deviceId": 4660, "videoFormats": [1, 10], "audioSources": ["ialg"], "aesChannels": 2,
                "upConverters": 1, "downConverters": 2, "multiFormat": false, "bidirectionalSdi": true,
                "audioDelay": false, "can4K": false, "audioStreams": 2, "cscs": 0}}]})",
                                         error);
    ASSERT_TRUE(rig) << error;
    const auto& a = rig->boards[0].aja;
    EXPECT_EQ(a.deviceId, 4660u);
    EXPECT_EQ(a.videoFormats, (std::vector<uint32_t>{1, 10}));
    EXPECT_EQ(a.audioSources, (std::vector<std::string>{"ialg"}));
    EXPECT_EQ(a.aesChannels, 2u);
    EXPECT_EQ(a.upConverters, 1u);
    EXPECT_EQ(a.downConverters, 2u);
    EXPECT_FALSE(a.multiFormat);
    EXPECT_TRUE(a.bidirectionalSdi);
    EXPECT_FALSE(a.audioDelay);
    EXPECT_FALSE(a.can4K);
    EXPECT_EQ(a.audioStreams, 2);
    EXPECT_EQ(a.cscs, 0);

    struct Case {
        const char* aja;
        const char* error;
    };
    const Case cases[] = {
        {R"({"audioSources": ["isdi", "midi"]})", "rig.boards[0].aja.audioSources[1]: unknown audio source 'midi'"},
        {R"({"videoFormats": [1, 2.5]})", "rig.boards[0].aja.videoFormats[1]: must be a whole number from 1 to 1000"},
        {R"({"deviceId": 0})", "rig.boards[0].aja.deviceId: must be a whole number"},
        {R"({"cscs": 9})", "rig.boards[0].aja.cscs: must be a whole number"},
        {R"({"colour": 1})", "rig.boards[0].aja: unknown key 'colour'"},
        {R"(3)", "rig.boards[0].aja: must be an object"},
    };
    for (const auto& c : cases) {
        const std::string text = std::string(R"({"boards": [{"maker": "aja", "inputs": [{}], "aja": )") + c.aja + "}]}";
        error.clear();
        EXPECT_FALSE(vcard::parseRigJson(text, error)) << c.aja;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}
