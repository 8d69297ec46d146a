// The machine classes that the processor count, the first two video devices and the hardware
// mode make, and the device counts beside them.

#include "MachineProfile.h"

#include "videoio/MachineDevices.h"

#include <gtest/gtest.h>

using namespace videoiotest;

namespace {

struct NamedPredicate {
    const char* name;
    bool (*holds)(const VideoIOManager&);
};

const NamedPredicate kPredicates[] = {
    {"Vj4k", isVj4k},
    {"VjHd4k", isVjHd4k},
    {"Vj8Input", isVj8Input},
    {"Vlb", isVlb},
    {"Vl3g", isVl3g},
    {"Vl3g4k", isVl3g4k},
    {"Vl3g3d", isVl3g3d},
    {"VlDualSingleInput", isVlDualSingleInput},
    {"VlDualOr6700K", isVlDualOr6700K},
    {"VlSingleDeckLink", isVlSingleDeckLink},
    {"Uhd1i1oCapable", isUhd1i1oCapable},
};

std::string predicatesHolding(const VideoIOManager& devices)
{
    std::string names;
    for (const NamedPredicate& predicate : kPredicates) {
        if (predicate.holds(devices))
            names += names.empty() ? predicate.name : std::string(" ") + predicate.name;
    }
    return names;
}

constexpr int kVlProcessors = 8;
constexpr int kVjProcessors = 24;
constexpr int kKjProcessors = 16;
const Card kDeckLink{kVendorDeckLink, kModelDeckLinkSdi};
const Card kBf2i2o{kVendorBluefish, kModelBluefish2i2o};
const Card kBf4i{kVendorBluefish, kModelBluefish4i};
const Card kBf4o{kVendorBluefish, kModelBluefish4o};
const Card kAja4i{kVendorAja, kModelBluefish4i}; // another vendor's card reporting model 6

} // namespace

TEST(MachineDevices, PredicatesFollowTheProcessorCountTheFirstTwoDevicesAndTheMode)
{
    const struct {
        int processors;
        std::vector<Card> cards;
        const char* syscfg;
        const char* processorName;
        const char* holding;
    } rows[] = {
        {kVlProcessors, {kDeckLink, kDeckLink}, "", "Xeon", "Vlb VlDualOr6700K"},
        {kVlProcessors, {kDeckLink, kDeckLink}, "single", "Xeon", "Vlb VlDualSingleInput VlDualOr6700K"},
        {kVlProcessors, {kDeckLink}, "single", "Xeon", "VlSingleDeckLink"},
        {kVlProcessors, {kBf2i2o}, "3d", "Xeon", "Vl3g Vl3g3d VlDualOr6700K"},
        {kVlProcessors, {kBf2i2o}, "3D", "Xeon", "Vl3g VlDualOr6700K"},
        {kVlProcessors, {kBf4i, kBf4o}, "", "Xeon", "Vl3g4k Uhd1i1oCapable"},
        {kVlProcessors, {kBf4o}, "", "Xeon", "Vl3g4k"},
        {kVlProcessors, {}, "4k", "Xeon", ""},
        {kVjProcessors, {}, "4k", "Xeon", "Vj4k"},
        {kVjProcessors, {}, "4K", "Xeon", ""},
        {kVjProcessors, {kBf4i, kBf4i}, "", "Xeon", "Vj4k"},
        {kVjProcessors, {kBf4i, kBf4i}, "8_inputs", "Xeon", "Vj4k Vj8Input"},
        {kVjProcessors, {kAja4i, kAja4i}, "8_inputs", "Xeon", "Vj8Input"},
        {kVjProcessors, {kBf4i}, "8_inputs", "Xeon", ""},
        {kVjProcessors, {kBf2i2o, kBf4o}, "", "Xeon", "VjHd4k"},
        {kVjProcessors, {kBf4o, kBf4i}, "", "Xeon", "Uhd1i1oCapable"},
        {kKjProcessors, {kBf4i, kBf4o}, "", "Xeon", "Uhd1i1oCapable"},
        {kKjProcessors, {kDeckLink, kDeckLink}, "single", "Xeon", ""},
        {kKjProcessors, {}, "", "Intel(R) Core(TM) i7-6700K CPU @ 4.00GHz", "VlDualOr6700K"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.processors << " processors, " << row.cards.size() << " devices, mode \""
                                        << row.syscfg << "\", " << row.processorName);
        MachineProfile machine(machineWith(row.processors, row.cards, row.syscfg, row.processorName));
        EXPECT_EQ(predicatesHolding(machine.devices()), row.holding);
    }
}

TEST(MachineDevices, CountsBluefishDevicesAndTheInputsOfAllDevices)
{
    const struct {
        std::vector<Card> cards;
        int bluefish, inputs;
    } rows[] = {
        {{}, 0, 0},
        {{{kVendorDeckLink, kModelDeckLinkSdi, 1}, {kVendorBluefish, kModelBluefish4i, 4}}, 1, 5},
        {{{kVendorBluefish, kModelBluefish2i2o, 2}, {kVendorAja, kModelAja, 4}, {kVendorBluefish, kModelBluefish4o}},
         2,
         6},
    };
    for (const auto& row : rows) {
        MachineProfile machine(machineWith(kKjProcessors, row.cards));
        EXPECT_EQ(getBluefishDeviceCount(machine.devices()), row.bluefish) << row.cards.size();
        EXPECT_EQ(getInputSourceCount(machine.devices()), row.inputs) << row.cards.size();
    }
}
