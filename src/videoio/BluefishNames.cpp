/*
 * Turns numeric ids into text by lookup and gives a fixed text when there is no entry, so a caller
 * gets a printable string for any number. Routing elements and links come from two maps held here;
 * video mode names come from the table behind findBluefishVideoMode. The results are copies, so a
 * caller may keep them.
 */
#include "videoio/BluefishNames.h"

#include "videoio/BluefishConversions.h"
#include "videoio/BluefishVideoModes.h"

#include <map>

namespace {

using BluefishNameMap = std::map<uint32_t, std::string>;

// Built on first use and never changed afterwards, so readers on any thread share it.
const BluefishNameMap& routingElementNames()
{
    // The keys are the element numbers that go into crosspoint words, so a new entry must use the
    // number a connection is written with.
    static const BluefishNameMap names = {
        {1, "EPOCH_SRC_DEST_SCALER_0"},
        {2, "EPOCH_SRC_DEST_SCALER_1"},
        {3, "EPOCH_SRC_DEST_SCALER_2"},
        {4, "EPOCH_SRC_DEST_SCALER_3"},
        {5, "EPOCH_SRC_SDI_INPUT_A"},
        {6, "EPOCH_SRC_SDI_INPUT_B"},
        {7, "EPOCH_SRC_SDI_INPUT_C"},
        {8, "EPOCH_SRC_SDI_INPUT_D"},
        {9, "EPOCH_DEST_SDI_OUTPUT_A"},
        {10, "EPOCH_DEST_SDI_OUTPUT_B"},
        {11, "EPOCH_DEST_SDI_OUTPUT_C"},
        {12, "EPOCH_DEST_SDI_OUTPUT_D"},
        {13, "EPOCH_SRC_OUTPUT_MEM_INTERFACE_CHA"},
        {14, "EPOCH_SRC_OUTPUT_MEM_INTERFACE_CHB"},
        {15, "EPOCH_DEST_INPUT_MEM_INTERFACE_CHA"},
        {16, "EPOCH_DEST_INPUT_MEM_INTERFACE_CHB"},
        {17, "EPOCH_DEST_AES_ANALOG_AUDIO_OUTPUT"},
        {18, "EPOCH_SRC_AV_SIGNAL_GEN"},
        {19, "EPOCH_SRC_DEST_VPIO_SCALER_0"},
        {20, "EPOCH_SRC_DEST_VPIO_SCALER_1"},
        {21, "EPOCH_DEST_VARIVUE_HDMI"},
        {22, "EPOCH_DEST_INPUT_MEM_INTERFACE_CHC"},
        {23, "EPOCH_DEST_INPUT_MEM_INTERFACE_CHD"},
        {24, "EPOCH_SRC_OUTPUT_MEM_INTERFACE_CHC"},
        {25, "EPOCH_SRC_OUTPUT_MEM_INTERFACE_CHD"},
    };
    return names;
}

const BluefishNameMap& linkNames()
{
    static const BluefishNameMap names = {
        {BluefishLink::Single, "SINGLE_LINK"},
        {BluefishLink::DualLink1, "DUALLINK_LINK_1"},
        {BluefishLink::DualLink2, "DUALLINK_LINK_2"},
        {BluefishLink::DualLink, "DUALLINK_LINK"},
    };
    return names;
}

// Uses find because the map is const and an unknown key must not add an entry.
std::string lookUpName(const BluefishNameMap& names, uint32_t key)
{
    const auto found = names.find(key);
    return found != names.end() ? found->second : "UNKNOWN";
}

} // namespace

std::string getBluefishVideoModeName(uint32_t mode)
{
    // The row pointer is null for an unknown id and must be tested before its name is read.
    const BluefishVideoModeRow* row = findBluefishVideoMode(mode);
    return row ? row->name : "Invalid video mode";
}

std::string getBluefishRoutingElementName(uint32_t element) { return lookUpName(routingElementNames(), element); }

std::string getBluefishLinkName(uint32_t link) { return lookUpName(linkNames(), link); }
