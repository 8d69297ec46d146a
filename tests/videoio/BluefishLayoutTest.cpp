/*
 * Checks how planBluefishLayout turns a list of cards, a machine code and a syscfg string into the
 * devices to create, the lines to log and an ok flag. Each machine code has its own table of
 * cases, and small helpers build the card lists and the expected devices so that whole lists can
 * be compared. An empty device list and a failed plan are separate results: a plan can be ok and
 * still create nothing.
 */
#include "videoio/BluefishLayout.h"

#include <gtest/gtest.h>

namespace {

using Kind = BluefishDeviceKind;

// All the cards get the same type, 0 unless given. A test that needs mixed types changes the list
// afterwards.
std::vector<BluefishCardInfo> cardsOfModes(std::initializer_list<int32_t> modes, int32_t cardType = 0)
{
    std::vector<BluefishCardInfo> cards;
    for (int32_t mode : modes)
        cards.push_back({"card", mode, cardType, 1});
    return cards;
}

// Builds the expected device for a card counted from 0. The third field is the card number counted
// from 1, so D(2, 2, 2) carries number 3 next to card 2.
BluefishDeviceSpec D(uint64_t index, int32_t card, int32_t mode)
{
    return {Kind::Modes, index, card + 1, card, mode};
}

// Card and card number both follow from the index, so this fits only layouts where device n sits
// on card n. The mode is 0 for these kinds.
BluefishDeviceSpec V(Kind kind, uint64_t index)
{
    return {kind, index, int32_t(index) + 1, int32_t(index), 0};
}

// These machine codes select the rules. A single mode 4 card with "normal" becomes a device in
// mode 0 under kVl3g, but in mode 2 under kVj.
constexpr int kVl3g = 8;
constexpr int kVj = 24;

} // namespace

TEST(BluefishLayout, CardModesGiveTheDirections)
{
    // Indexed by card mode, each row giving inputs and then outputs: mode 2 has 1 in and 3 out.
    // Modes 0 and 6 have neither.
    const int32_t expected[][2] = {{0, 0}, {2, 2}, {1, 3}, {0, 4}, {4, 0}, {0, 1}, {0, 0}};
    for (int32_t mode = 0; mode <= 6; ++mode) {
        // Starting from -1 shows whether the function writes both values for every mode, since 0
        // is itself a valid count.
        int32_t in = -1, out = -1;
        bluefishCardDirections(mode, in, out);
        EXPECT_EQ(in, expected[mode][0]) << mode;
        EXPECT_EQ(out, expected[mode][1]) << mode;
    }
}

TEST(BluefishLayout, Vl3gMachinesLayOutCardZeroOnly)
{
    struct Case {
        std::vector<BluefishCardInfo> cards;
        std::string syscfg;
        std::vector<BluefishDeviceSpec> devices;
        // Only the end of the log is compared, so a case lists just the lines that its own rule
        // adds last.
        std::vector<std::string> lastLines;
        bool ok;
    };
    const std::string found2 = "VL3g Bluefish config: 2i2o firmware found";
    // The first card alone decides. A second mode 1 card changes nothing, and {5, 1} fails on its
    // first card although a mode 1 card in that place would be accepted.
    const Case cases[] = {
        {cardsOfModes({1}), "normal", {D(0, 0, 2)}, {found2, "VL3g Bluefish config: setting up as a normal HD channel"}, true},
        {cardsOfModes({1, 1}), "normal", {D(0, 0, 2)}, {found2, "VL3g Bluefish config: setting up as a normal HD channel"}, true},
        {cardsOfModes({1}), "3d", {V(Kind::Stereo3D, 0)}, {found2, "VL3g Bluefish config: setting up as 3D channel"}, true},
        {cardsOfModes({1}), "duallink", {D(0, 0, 3)}, {found2, "VL3g Bluefish config: setting up as a dual link channel"}, true},
        {cardsOfModes({1}), "2i2o_3g_rgb", {D(0, 0, 4)}, {found2}, true},
        {cardsOfModes({4}), "4i1o_h264", {D(0, 0, 5)}, {"VL3g Bluefish config: found 1 device(s)"}, true},
        {cardsOfModes({4}), "normal", {D(0, 0, 0)}, {"VL3g Bluefish config: 4i0o firmware found - will set up as 4K input channel"}, true},
        {cardsOfModes({3}), "4k", {D(0, 0, 0)}, {"VL3g Bluefish config: 0i4o firmware found - will set up as 4K output channel"}, true},
        {cardsOfModes({2}), "normal", {}, {"bad VL3g configuration"}, false},
        {cardsOfModes({5, 1}), "normal", {}, {"bad VL3g configuration"}, false},
        {{}, "normal", {}, {"Bad VL3g config: needs at least 1 bluefish device, found none"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cards.size() << " card(s), mode " << (c.cards.empty() ? 0 : c.cards[0].cardMode)
                                        << ", " << c.syscfg);
        const BluefishLayout plan = planBluefishLayout(c.cards, kVl3g, c.syscfg);
        EXPECT_EQ(plan.devices, c.devices);
        EXPECT_EQ(plan.ok, c.ok);
        // This has to stop the test, because stepping back over more lines than the plan holds
        // would move the iterator before the start of the vector.
        ASSERT_GE(plan.lines.size(), c.lastLines.size());
        EXPECT_EQ(std::vector<std::string>(plan.lines.end() - ptrdiff_t(c.lastLines.size()), plan.lines.end()), c.lastLines);
    }
    // The line counts all the cards found, even though only the first one is given a device.
    EXPECT_EQ(planBluefishLayout(cardsOfModes({1, 1}), kVl3g, "normal").lines.front(),
              "VL3g Bluefish config: found 2 device(s)");
}

TEST(BluefishLayout, VjMachinesByCardCountModesAndSyscfg)
{
    struct Case {
        std::vector<BluefishCardInfo> cards;
        std::string syscfg;
        std::vector<BluefishDeviceSpec> devices;
        bool ok;
    };
    // The same syscfg can mean different things for different card counts: "high_fps" gives mode 2
    // devices on two mode 1 cards, but mode 4 on one. "4k" joins two or four mode 1 cards into a
    // single device, in mode 0 or 1. Card type counts too: four mode 1 cards with "normal" get no
    // device as type 0, but one each as type 34.
    const Case cases[] = {
        {cardsOfModes({1, 1, 1, 1}), "4k", {D(0, 0, 1)}, true},
        {cardsOfModes({1, 1, 1, 1}), "normal", {}, true},              // step 8 finds nothing to make
        {cardsOfModes({1, 1, 1, 1}, 34), "normal", {D(0, 0, 2), D(1, 1, 2), D(2, 2, 2), D(3, 3, 2)}, true},
        {cardsOfModes({4, 4}), "8_inputs", {D(0, 0, 2), D(1, 1, 2)}, true},
        {cardsOfModes({4, 4}), "normal", {D(0, 0, 0), D(1, 1, 0)}, true},
        {cardsOfModes({1, 1}), "3d", {V(Kind::Stereo3D, 0), V(Kind::Stereo3D, 1)}, true},
        {cardsOfModes({1, 1}), "raw", {V(Kind::Arri, 0), V(Kind::Arri, 1)}, true},
        {cardsOfModes({1, 1}), "4k", {D(0, 0, 0)}, true},
        {cardsOfModes({1, 1}), "2i2o_3g_rgb", {D(0, 0, 4), D(1, 1, 4)}, true},
        {cardsOfModes({1, 1}), "3G_rgb", {D(0, 0, 4), D(1, 1, 4)}, true},
        {cardsOfModes({1, 1}), "duallink", {D(0, 0, 3), D(1, 1, 3)}, true},
        {cardsOfModes({1, 1}), "high_fps", {D(0, 0, 2), D(1, 1, 2)}, true},
        {cardsOfModes({1, 1, 5}), "normal", {D(0, 0, 2), D(1, 1, 2), D(2, 2, 0)}, true},
        {cardsOfModes({1, 3}), "4k", {D(0, 0, 2), D(1, 1, 0)}, true},
        {cardsOfModes({1, 4}), "normal", {D(0, 0, 2), D(1, 1, 6)}, true},
        {cardsOfModes({4, 1}), "normal", {D(0, 0, 6), D(1, 1, 2)}, true},
        {cardsOfModes({4, 3}), "normal", {D(0, 0, 0), D(1, 1, 0)}, true},
        {cardsOfModes({3, 4}), "normal", {D(0, 0, 0), D(1, 1, 0)}, true},
        {cardsOfModes({5, 5}), "normal", {}, false},
        {cardsOfModes({2, 1}), "normal", {}, false},
        {cardsOfModes({4}), "4i1o_h264", {D(0, 0, 5)}, true},
        {cardsOfModes({4}), "4k", {D(0, 0, 0)}, true},
        {cardsOfModes({4}), "normal", {D(0, 0, 2)}, true},
        {cardsOfModes({3}), "normal", {D(0, 0, 0)}, true},
        {cardsOfModes({1}), "3d", {V(Kind::Stereo3D, 0)}, true},
        {cardsOfModes({1}), "raw", {V(Kind::Arri, 0)}, true},
        {cardsOfModes({1}), "duallink", {D(0, 0, 3)}, true},
        {cardsOfModes({1}), "high_fps", {D(0, 0, 4)}, true},
        {cardsOfModes({1}), "normal", {D(0, 0, 2)}, true},
        {cardsOfModes({2}), "normal", {}, false},
        {{}, "normal", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cards.size() << " card(s), first mode "
                                        << (c.cards.empty() ? 0 : c.cards[0].cardMode) << ", " << c.syscfg);
        const BluefishLayout plan = planBluefishLayout(c.cards, kVj, c.syscfg);
        EXPECT_EQ(plan.devices, c.devices);
        EXPECT_EQ(plan.ok, c.ok);
        // The last line is checked only for failed plans. This also keeps back() away from plans
        // that are ok, which need not have logged anything.
        if (!c.ok) {
            EXPECT_EQ(plan.lines.back(), "bad VJ configuration");
        }
    }
    // A machine without cards is ok under this code, unlike under kVl3g, so the log line is what
    // reports the lack of cards.
    EXPECT_EQ(planBluefishLayout({}, kVj, "normal").lines,
              std::vector<std::string>{"Bad VJ config: no bluefish devices found"});
}

TEST(BluefishLayout, EveryRemainingCardDrivesItsOwnCardNumber)
{
    // Five cards that no leading rule takes: cards 0 and 1 get no device, card 2 (type 34) one
    // in mode 2, card 4 (mode 5) one in mode 0; each attaches to the card whose information it
    // holds (numbers 3 and 5), not to a number counted from the devices made before it.
    auto cards = cardsOfModes({1, 1, 2, 1, 5});
    // Without this type, card 2 would have only its mode 2 to go by, and a lone mode 2 card is
    // refused in the table above.
    cards[2].cardType = 34;
    const BluefishLayout plan = planBluefishLayout(cards, kVj, "normal");
    // The device index keeps the gaps as well: the two devices have indexes 2 and 4, not 0 and 1.
    EXPECT_EQ(plan.devices, (std::vector<BluefishDeviceSpec>{D(2, 2, 2), D(4, 4, 0)}));
}
