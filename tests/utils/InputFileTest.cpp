#include "utils/AmtMediaAttributes.h"
#include "utils/InputFile.h"

#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

TEST(InputFile, OpensForReadingAndKnowsTheSize)
{
    TempFolder folder;
    std::ofstream(folder / "clip.bin", std::ios::binary) << std::string(3000, 'a');
    std::ofstream(folder / "empty.bin", std::ios::binary);
    std::filesystem::create_directory(folder / "sub");

    InputFile in;
    ASSERT_TRUE(in.open(folder / "clip.bin"));
    EXPECT_EQ(in.size, 3000);
    EXPECT_EQ(std::fgetc(in.file), 'a');
    ASSERT_TRUE(in.open(folder / "empty.bin"));
    EXPECT_EQ(in.size, 0);

    for (const std::string& missing : {folder / "missing.bin", folder / "sub", std::string()}) {
        EXPECT_FALSE(in.open(missing)) << missing;
        EXPECT_EQ(in.file, nullptr);
        EXPECT_EQ(in.size, 0);
    }
    in.close();
    EXPECT_EQ(in.file, nullptr);
}

TEST(AmtMediaAttributes, TextEndsAfterTheClosingTag)
{
    TempFolder folder;
    const std::string body = "<AmtMediaAttributes>\n  <Codec>DV100</Codec>\n</AmtMediaAttributes>";
    std::ofstream(folder / "tagged.xml") << body << "\r\n\r\ntrailing";
    std::ofstream(folder / "untagged.xml") << "<AmtMediaAttributes>\n";
    std::ofstream(folder / "empty.xml");

    char* text = nullptr;
    ASSERT_EQ(readAmtMediaAttributes(folder / "tagged.xml", &text), 1);
    EXPECT_STREQ(text, body.c_str());
    std::free(text);
    ASSERT_EQ(readAmtMediaAttributes(folder / "untagged.xml", &text), 1);
    EXPECT_STREQ(text, "<AmtMediaAttributes>\n");
    std::free(text);

    char untouched = 0;
    for (const char* name : {"missing.xml", "empty.xml"}) {
        text = &untouched;
        EXPECT_EQ(readAmtMediaAttributes(folder / name, &text), 0) << name;
        EXPECT_EQ(text, &untouched) << name;
    }
    EXPECT_EQ(readAmtMediaAttributes(folder / "tagged.xml", nullptr), 0);
}
