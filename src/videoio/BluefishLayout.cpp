/*
 * Chooses a rule set by machine class and fills one plan with device specs, log lines and an ok
 * flag. On a VL3g machine only the first card gets a device. On a VJ machine planVjLeading handles
 * the leading cards as a group, through tables for fewer than four cards and a direct check for
 * four or more, and reports in `used` how many it took; planVj then looks at the rest one by one.
 */
#include "videoio/BluefishLayout.h"

#include "base/SystemInfo.h"
#include "utils/Syscfg.h"

#include <algorithm>

namespace {

using Kind = BluefishDeviceKind;

// The index counts from 0 and the card number from 1, so index 2 gives card number 3.
BluefishDeviceSpec plain(uint64_t index, int32_t mode)
{
    return {Kind::Modes, index, int32_t(index) + 1, int32_t(index), mode};
}

// The mode stays 0 because only the plain device has one.
BluefishDeviceSpec variant(uint64_t index, Kind kind)
{
    return {kind, index, int32_t(index) + 1, int32_t(index), 0};
}

// Card-mode pairs of the first two cards of a VJ machine; syscfg "" matches any name.
struct PairRow {
    int32_t first, second;
    const char* syscfg;
    Kind kind;
    int32_t firstMode, secondMode; // -1: no second device
};

// Rows are tried from the top and the first match wins, so the row with an empty name must stay
// below the named rows of the same pair. The order of the two cards counts: {1, 4} gives modes 2
// and 6, {4, 1} gives 6 and 2.
constexpr PairRow kPairs[] = {
    {4, 4, kSyscfg8Inputs, Kind::Modes, 2, 2}, {4, 4, "", Kind::Modes, 0, 0},
    {1, 1, kSyscfg3d, Kind::Stereo3D, 0, 0},   {1, 1, kSyscfgRaw, Kind::Arri, 0, 0},
    {1, 1, kSyscfg4k, Kind::Modes, 0, -1},     {1, 1, kSyscfg2i2o3gRgb, Kind::Modes, 4, 4},
    {1, 1, kSyscfgHighFps, Kind::Modes, 2, 2}, {1, 1, kSyscfgDualLink, Kind::Modes, 3, 3},
    {1, 1, kSyscfg3GRgb, Kind::Modes, 4, 4},   {1, 1, "", Kind::Modes, 2, 2},
    {1, 3, "", Kind::Modes, 2, 0},             {1, 4, "", Kind::Modes, 2, 6},
    {4, 1, "", Kind::Modes, 6, 2},             {4, 3, "", Kind::Modes, 0, 0},
    {3, 4, "", Kind::Modes, 0, 0},
};

// The single card of a VJ machine.
struct SingleRow {
    int32_t mode;
    std::vector<std::string> syscfgs; // empty: any name
    Kind kind;
    int32_t deviceMode;
};

// The first match wins here too, so a mode's row without names must come after its named rows.
const std::vector<SingleRow>& singleRows()
{
    static const std::vector<SingleRow> rows{
        {4, {kSyscfg4i1oH264}, Kind::Modes, 5},
        {4, {kSyscfg4k}, Kind::Modes, 0},
        {4, {}, Kind::Modes, 2},
        {3, {}, Kind::Modes, 0},
        {1, {kSyscfg3d}, Kind::Stereo3D, 0},
        {1, {kSyscfgRaw}, Kind::Arri, 0},
        {1, {kSyscfgDualLink}, Kind::Modes, 3},
        {1, {kSyscfgHighFps, kSyscfg3GRgb, kSyscfg2i2o3gRgb}, Kind::Modes, 4},
        {1, {}, Kind::Modes, 2},
    };
    return rows;
}

BluefishDeviceSpec device(Kind kind, uint64_t index, int32_t mode)
{
    return kind == Kind::Modes ? plain(index, mode) : variant(index, kind);
}

void planVl3g(const std::vector<BluefishCardInfo>& cards, const std::string& syscfg, BluefishLayout& plan)
{
    if (cards.empty()) {
        plan.lines.emplace_back("Bad VL3g config: needs at least 1 bluefish device, found none");
        plan.ok = false;
        return;
    }
    plan.lines.push_back("VL3g Bluefish config: found " + std::to_string(cards.size()) + " device(s)");
    switch (cards[0].cardMode) {
    case 4:
        if (syscfg != kSyscfg4i1oH264)
            plan.lines.emplace_back("VL3g Bluefish config: 4i0o firmware found - will set up as 4K input channel");
        // The 4i1o H264 name selects device mode 5; any other name gives mode 0, the 4K input
        // set-up.
        plan.devices.push_back(plain(0, syscfg == kSyscfg4i1oH264 ? 5 : 0));
        return;
    case 3:
        plan.lines.emplace_back("VL3g Bluefish config: 0i4o firmware found - will set up as 4K output channel");
        plan.devices.push_back(plain(0, 0));
        return;
    case 1:
        plan.lines.emplace_back("VL3g Bluefish config: 2i2o firmware found");
        if (syscfg == kSyscfg3d) {
            plan.lines.emplace_back("VL3g Bluefish config: setting up as 3D channel");
            plan.devices.push_back(variant(0, Kind::Stereo3D));
        } else if (syscfg == kSyscfgDualLink) {
            plan.lines.emplace_back("VL3g Bluefish config: setting up as a dual link channel");
            plan.devices.push_back(plain(0, 3));
        } else if (syscfg == kSyscfg2i2o3gRgb) {
            plan.devices.push_back(plain(0, 4));
        } else {
            plan.lines.emplace_back("VL3g Bluefish config: setting up as a normal HD channel");
            plan.devices.push_back(plain(0, 2));
        }
        return;
    default:
        plan.lines.emplace_back("bad VL3g configuration");
        plan.ok = false;
    }
}

// The leading cards that the VJ rules lay out together; false for a combination they refuse.
bool planVjLeading(const std::vector<BluefishCardInfo>& cards, const std::string& syscfg, BluefishLayout& plan,
                   size_t& used)
{
    const size_t n = cards.size();
    used = 0;
    if (n >= 4) {
        // Only four leading cards of mode 1 with the 4K name are combined, into one device of mode
        // 1. Otherwise `used` stays 0 and the caller looks at all the cards one by one.
        const bool fourHd = std::all_of(cards.begin(), cards.begin() + 4, [](const auto& c) { return c.cardMode == 1; });
        if (fourHd && syscfg == kSyscfg4k) {
            plan.devices.push_back(plain(0, 1));
            used = 4;
        }
        return true;
    }
    if (n >= 2) {
        // With three cards the third is left for the caller.
        used = 2;
        for (const PairRow& row : kPairs) {
            if (row.first != cards[0].cardMode || row.second != cards[1].cardMode
                || (*row.syscfg && syscfg != row.syscfg))
                continue;
            plan.devices.push_back(device(row.kind, 0, row.firstMode));
            // The stereo 3D and ARRI kinds get a second device whatever secondMode says; for the
            // plain kind -1 leaves it out, so two cards of mode 1 with the 4K name make one device
            // although both count as used.
            if (row.kind != Kind::Modes || row.secondMode >= 0)
                plan.devices.push_back(device(row.kind, 1, row.secondMode));
            return true;
        }
        return false;
    }
    if (n == 1) {
        used = 1;
        for (const SingleRow& row : singleRows()) {
            if (row.mode == cards[0].cardMode
                && (row.syscfgs.empty() || std::ranges::find(row.syscfgs, syscfg) != row.syscfgs.end())) {
                plan.devices.push_back(device(row.kind, 0, row.deviceMode));
                return true;
            }
        }
        return false;
    }
    // Having no cards is not a refusal, so the plan stays ok with no devices.
    return true;
}

void planVj(const std::vector<BluefishCardInfo>& cards, const std::string& syscfg, BluefishLayout& plan)
{
    if (cards.empty())
        plan.lines.emplace_back("Bad VJ config: no bluefish devices found");
    size_t used = 0;
    if (!planVjLeading(cards, syscfg, plan, used)) {
        plan.lines.emplace_back("bad VJ configuration");
        plan.ok = false;
        return;
    }
    // Each remaining card drives its own device; the card number is its own (j + 1), so that a
    // device always attaches to the card whose information it was given.
    for (size_t j = used; j < cards.size(); ++j) {
        // A card that is neither mode 5 nor type 34 gets no device. At j = 2 a mode 5 card becomes
        // device index 2 on card number 3.
        if (cards[j].cardMode == 5)
            plan.devices.push_back(plain(j, 0));
        else if (cards[j].cardType == 34)
            plan.devices.push_back(plain(j, 2));
    }
}

} // namespace

void bluefishCardDirections(int32_t cardMode, int32_t& inputs, int32_t& outputs)
{
    // Indexed by card mode minus 1, each pair being inputs then outputs: mode 2 reads {1, 3}. The
    // range check guards the indexing.
    static constexpr int32_t kDirections[][2] = {{2, 2}, {1, 3}, {0, 4}, {4, 0}, {0, 1}};
    const bool known = cardMode >= 1 && cardMode <= 5;
    inputs = known ? kDirections[cardMode - 1][0] : 0;
    outputs = known ? kDirections[cardMode - 1][1] : 0;
}

BluefishLayout planBluefishLayout(const std::vector<BluefishCardInfo>& cards, int logicalProcessors,
                                  const std::string& syscfg)
{
    BluefishLayout plan;
    if (hardwareFamilyOf(logicalProcessors) == HardwareFamily::VJ)
        planVj(cards, syscfg, plan);
    else
        planVl3g(cards, syscfg, plan);
    return plan;
}
