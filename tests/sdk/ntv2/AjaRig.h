#pragma once
// Installing a rig of AJA-shaped boards for the NTV2 library's tests.

#include "sdk/vcard/Rig.h"

#include <gtest/gtest.h>

namespace ntv2test {

// A board of maker "aja" with a manual clock, n bars inputs and m memory outputs.
inline vcard::BoardDescription ajaBoard(int inputs = 4, int outputs = 8)
{
    vcard::BoardDescription b;
    b.maker = "aja";
    b.manualClock = true;
    b.inputs.resize(size_t(inputs));
    b.outputs.resize(size_t(outputs));
    return b;
}

class ActiveRig {
public:
    explicit ActiveRig(std::vector<vcard::BoardDescription> boards)
    {
        std::string error;
        rig_ = vcard::Rig::create(vcard::RigDescription{std::move(boards)}, error);
        EXPECT_TRUE(rig_) << error;
        vcard::setActiveRig(rig_);
    }
    explicit ActiveRig(vcard::BoardDescription board) : ActiveRig(std::vector{std::move(board)}) {}
    ~ActiveRig() { vcard::setActiveRig(nullptr); }
    vcard::Board& board(size_t i = 0) const { return *rig_->boards().at(i); }

private:
    std::shared_ptr<vcard::Rig> rig_;
};

} // namespace ntv2test
