#include "utils/FileSystemFlush.h"

#include "../support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(FileSystemFlush, AFolderIsFlushedAndAMissingOrPlainFileIsNotOpened)
{
    TempFolder folder;
    std::ofstream(folder / "take.mov") << "frames";
    EXPECT_EQ(flushFileSystem(folder.path()), FileSystemFlush::Done);
    EXPECT_EQ(flushFileSystem(folder / "missing"), FileSystemFlush::CannotOpen);
    EXPECT_EQ(flushFileSystem(folder / "take.mov"), FileSystemFlush::CannotOpen);
}

} // namespace
