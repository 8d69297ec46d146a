#pragma once
// Helpers of the MXF tests: a key-length pair read in one call, and damaged copies of good bytes.

#include "mxf/Klv.h"
#include "mxf/MxfFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct ReadKl {
    mxf::Key key{};
    uint8_t llen = 0;
    uint64_t length = 0;
};

// The KL at the file's position; a test failure when there is none.
inline ReadKl readKlOrFail(mxf::MxfFile& file)
{
    ReadKl kl;
    EXPECT_TRUE(mxf::readKl(file, &kl.key, &kl.llen, &kl.length));
    return kl;
}

// One byte of a good file set to another value.
struct ByteDamage {
    const char* what;
    size_t at;
    uint8_t value;
};

inline std::unique_ptr<mxf::MxfFile> damagedCopy(std::vector<uint8_t> bytes, const ByteDamage& damage)
{
    bytes.at(damage.at) = damage.value;
    return mxf::MxfFile::openMemory(std::move(bytes));
}
