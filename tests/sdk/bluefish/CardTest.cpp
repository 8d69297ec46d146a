/*
 * Checks what a card object reports about its board and which settings it accepts, mostly without
 * any tick of the clock. A rig describes the boards, card objects attach to them by number, and
 * answers come from the board's identity, its input signals or property values written earlier.
 * Those values are kept by the card and not by the object, so objects on the same channel share
 * them, and the rig offers a record of the writes for checking. Attaching through the helper is
 * itself a write, of the default input channel, and shows up in that record.
 */
#include "CardRig.h"

#include "sdk/vcard/RigFile.h"

using bftest::attached;
using bftest::CardRig;
using bftest::query;
using bftest::set;

TEST(Card, ListsTheBluefishBoardsAndAttachesByNumber)
{
    auto other = bftest::cardBoard();
    other.maker = "decklink";
    auto second = bftest::cardBoard();
    second.identity.cardType = 35;
    // Numbers count only the Bluefish boards, from 1: the board of the other maker is passed over,
    // so card 2 is the third board of the rig.
    CardRig rig({bftest::cardBoard(), other, second});

    bftest::Card card(BlueVelvetFactory4(), BlueVelvetDestroy);
    int32_t count = 0;
    EXPECT_EQ(card->Enumerate(count), BLUE_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(card->Attach(3, 0), BLUE_NO_CARD);
    EXPECT_EQ(card->Attach(0, 0), BLUE_NO_CARD);
    // Without a card there is nothing to hold the property, so the write fails whatever its value.
    EXPECT_EQ(set(*card, bpOutputVideoMode, 11), BLUE_FAIL); // not attached
    EXPECT_EQ(card->Attach(2, 0), BLUE_OK);
    EXPECT_EQ(card->Attach(1, 0), BLUE_FAIL); // one card at a time
    EXPECT_EQ(card->QueryCardType(), 35);
    // A number asks about that card, although the object is attached to card 2; without one, the
    // attached card answers. 33 is the type of a board whose identity names none.
    EXPECT_EQ(card->QueryCardType(1), 33);
    EXPECT_EQ(card->Detach(), BLUE_OK);
    EXPECT_EQ(card->Detach(), BLUE_FAIL);

    // The handle form.
    const BfcHandle handle = bfcFactory();
    // The same operations through plain functions. The type comes back through a pointer, so the
    // return value is free for the status, and a null handle is refused as a bad argument.
    EXPECT_EQ(bfcAttach(handle, 1), BLUE_OK);
    int32_t type = 0;
    EXPECT_EQ(bfcQueryCardType(handle, &type, 1), BLUE_OK);
    EXPECT_EQ(type, 33);
    EXPECT_EQ(bfcQueryCardType(handle, &type, 9), BLUE_NO_CARD);
    EXPECT_EQ(bfcDetach(handle), BLUE_OK);
    bfcDestroy(handle);
    EXPECT_EQ(bfcAttach(nullptr, 1), BLUE_INVALID_ARG);
}

TEST(Card, IdentityAndHealthComeFromTheRig)
{
    auto board = bftest::cardBoard();
    board.identity.cardMode = 4;
    board.identity.firmwareVersion = 7;
    board.identity.videoModes = {8, 11, 36};
    board.identity.memoryFormats = {3, 8};
    board.identity.aesChannels = 4;
    board.identity.coreTemperature = 55;
    board.identity.boardTemperature = 18;
    board.identity.fan = 4;
    board.genlocked = false;
    CardRig rig(board);
    auto card = attached();
    EXPECT_EQ(card->QueryFirmwareVersion(), 7);
    ASSERT_EQ(card->VideoModeCount(), 3);
    EXPECT_EQ(card->VideoModeAt(2), 36u);
    // One past the last of the three modes: the answer is the invalid mode, not an error code.
    EXPECT_EQ(card->VideoModeAt(3), kBlueInvalidMode);
    ASSERT_EQ(card->MemoryFormatCount(), 2);
    EXPECT_EQ(card->MemoryFormatAt(0), 3u);
    EXPECT_EQ(card->QueryFeature(bfeAesAudio), 4);
    EXPECT_EQ(card->QueryFeature(bfeSVideoInput), -1);
    EXPECT_EQ(query(*card, bpFirmwareVariant), 4u); // a 4-input card
    // The word packs fan 4 in the top byte, board temperature 18 (0x12) in the next and core
    // temperature 55 (0x37) at the low end.
    EXPECT_EQ(query(*card, bpCardHealth), 0x04120037u);
    EXPECT_EQ(query(*card, bpGenlockStatus), 0u);
    EXPECT_EQ(query(*card, bpModeBound), kBlueInvalidMode);

    // The arguments are core, board and fan, and the card is already attached: the next query must
    // show the new values, 70 being 0x46, and not those read at attachment.
    bluefish::setCardHealth(rig.board(), 90, 70, 2);
    EXPECT_EQ(query(*card, bpCardHealth), 0x02460000u | 90);
}

TEST(Card, FirmwareVariantFollowsTheCardMode)
{
    // Pairs of card mode and reported variant. The two numberings agree only at 4, so the variant
    // cannot simply be the mode passed through.
    const std::pair<int32_t, uint32_t> cases[] = {{1, 0}, {2, 8}, {3, 5}, {4, 4}, {5, 23}, {6, 15}};
    for (const auto& [mode, variant] : cases) {
        auto board = bftest::cardBoard();
        board.identity.cardMode = mode;
        CardRig rig(board);
        // The card object is a temporary that is gone when the statement ends, before this round's
        // rig is taken down and the next one installed.
        EXPECT_EQ(query(*attached(), bpFirmwareVariant), variant) << mode;
    }
}

TEST(Card, PropertiesLiveOnTheCardPerChannelAndEveryObjectSeesThem)
{
    CardRig rig;
    auto a = attached(1, 2); // input A
    auto b = attached(1, 3); // input B
    EXPECT_EQ(set(*a, bpInputMemoryFormat, bmfV210), BLUE_OK);
    EXPECT_EQ(set(*b, bpInputMemoryFormat, bmfYuv422_8), BLUE_OK);
    EXPECT_EQ(query(*a, bpInputMemoryFormat), bmfV210);
    EXPECT_EQ(query(*b, bpInputMemoryFormat), bmfYuv422_8);

    // Output properties follow the output channel; a new object on output A sees A's value.
    EXPECT_EQ(set(*a, bpDefaultOutputChannel, 1), BLUE_OK);
    EXPECT_EQ(set(*a, bpOutputVideoMode, 8), BLUE_OK);
    EXPECT_EQ(query(*a, bpDefaultOutputChannel), 1u);
    // The choice of channel belongs to the object: c begins on output A and reads 0 although the
    // card already holds 8 for channel 1. It sees the 8 only after choosing that channel itself.
    auto c = attached(1, 2);
    EXPECT_EQ(query(*c, bpOutputVideoMode), 0u); // output A: never set
    EXPECT_EQ(set(*c, bpDefaultOutputChannel, 1), BLUE_OK);
    EXPECT_EQ(query(*c, bpOutputVideoMode), 8u);
    EXPECT_EQ(query(*c, bpInputMemoryFormat), bmfV210); // input A, set through a

    // Crosspoints are card-wide; the query with a destination reads back the route to it.
    EXPECT_EQ(set(*a, bpCrosspoint, 0x3000090D), BLUE_OK);
    EXPECT_EQ(set(*b, bpCrosspoint, 0x30000A0E), BLUE_OK);
    // The query passes the destination with an empty low byte and gets the source filled in:
    // 0x30000900 comes back as 0x3000090D. It goes through c, though a made the route.
    EXPECT_EQ(query(*c, bpCrosspoint, 0x30000900), 0x3000090Du);
    VARIANT none;
    none.ulVal = 0x30000B00;
    // Nothing was routed to this destination, so the query fails. It is called directly because
    // the query helper expects success.
    EXPECT_EQ(c->QueryCardProperty(bpCrosspoint, none), BLUE_FAIL);

    // Values the card refuses, and read-only properties.
    EXPECT_EQ(set(*a, bpInputMemoryFormat, 27), BLUE_FAIL);
    EXPECT_EQ(set(*a, bpOutputVideoMode, 44), BLUE_FAIL);
    EXPECT_EQ(set(*a, bpInputUpdateFormat, 2), BLUE_FAIL);
    EXPECT_EQ(set(*a, bpCardHealth, 1), BLUE_FAIL);
    VARIANT wrongType;
    // A value of the wrong type is a bad argument, unlike the values above, which have the right
    // type but are refused.
    wrongType.vt = 3;
    EXPECT_EQ(a->SetCardProperty(bpOutputBlackGenerator, wrongType), BLUE_INVALID_ARG);

    // Every successful write is recorded with its channel, in order.
    const auto writes = bluefish::propertyWrites(rig.board());
    // The refused writes above leave no entry. Channel choices and crosspoints are card-wide,
    // while the rest carry the channel they applied to: 2 and 3 for the inputs, 1 for the second
    // output. The third default input entry comes from attaching c.
    const std::vector<bluefish::PropertyWrite> expected{
        {bluefish::kCardWide, bpDefaultInputChannel, 2}, {bluefish::kCardWide, bpDefaultInputChannel, 3},
        {2, bpInputMemoryFormat, bmfV210},           {3, bpInputMemoryFormat, bmfYuv422_8},
        {bluefish::kCardWide, bpDefaultOutputChannel, 1}, {1, bpOutputVideoMode, 8},
        {bluefish::kCardWide, bpDefaultInputChannel, 2}, {bluefish::kCardWide, bpDefaultOutputChannel, 1},
        {bluefish::kCardWide, bpCrosspoint, 0x3000090D}, {bluefish::kCardWide, bpCrosspoint, 0x30000A0E},
    };
    EXPECT_EQ(writes, expected);
    EXPECT_EQ(bluefish::crosspointWrites(rig.board()), (std::vector<uint32_t>{0x3000090D, 0x30000A0E}));
    EXPECT_EQ(bluefish::propertyValue(rig.board(), 1, bpOutputVideoMode), 8u);
    // Output A was never written, so there is no value at all, although querying the card gave 0.
    EXPECT_FALSE(bluefish::propertyValue(rig.board(), 0, bpOutputVideoMode));
}

TEST(Card, InputModeAndLinkTypeComeFromTheSignal)
{
    auto board = bftest::cardBoard("1080i50", 4, 0);
    board.inputs[1].format = vcard::parseVideoFormat("1080p50");
    board.inputs[2].source = vcard::SourceKind::None;
    board.inputs[3].format = vcard::parseVideoFormat("1080psf25");
    board.inputs[3].linkType = 3;
    CardRig rig(board);
    struct Case {
        uint32_t channel;
        uint32_t connector;
        uint32_t mode;
        uint32_t link;
    };
    // Inputs are channels 2 to 5. Without a link type in the rig it follows the signal: 1 for
    // 1080i50, 2 for 1080p50, and 1 with no signal, whose mode is invalid. The last input has its
    // link type set to 3.
    const Case cases[] = {{2, 202, 8, 1}, {3, 203, 26, 2}, {4, 303, kBlueInvalidMode, 1}, {5, 304, 23, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        auto card = attached(1, c.channel);
        EXPECT_EQ(query(*card, bpInputVideoMode), c.mode);
        EXPECT_EQ(query(*card, bpInputLinkType, c.connector), c.link);
    }
    // RGB on input A takes both links of its pair.
    auto rgb = attached(1, 2);
    // The signal is still the 1080i50 that gave link type 1 above; only the memory format changed.
    // This has to follow the loop, because the card keeps the format and the first case would then
    // read 3.
    ASSERT_EQ(set(*rgb, bpInputMemoryFormat, bmfRgb10), BLUE_OK);
    EXPECT_EQ(query(*rgb, bpInputLinkType, 202), 3u);
}

TEST(Card, RigFileNamesTheCardsIdentityAndTheQuadrantInputs)
{
    const std::string text = R"({"boards": [{"maker": "bluefish",
        "identity": {"cardType": 35, "cardMode": 2, "firmwareVersion": 26, "videoModes": [8, 11],
                     "memoryFormats": [3], "aesChannels": 16, "coreTemperature": 60, "fan": 3},
        "inputs": [{"quadrant": 3, "link": 2, "format": "2048x1080p25"}]}]})";
    std::string error;
    // The text is only parsed into a description; no rig is installed and no card attached.
    const auto rig = vcard::parseRigJson(text, error);
    ASSERT_TRUE(rig) << error;
    const auto& b = rig->boards.at(0);
    EXPECT_EQ(b.identity.cardType, 35);
    EXPECT_EQ(b.identity.cardMode, 2);
    EXPECT_EQ(b.identity.firmwareVersion, 26);
    EXPECT_EQ(b.identity.videoModes, (std::vector<uint32_t>{8, 11}));
    EXPECT_EQ(b.identity.memoryFormats, (std::vector<uint32_t>{3}));
    EXPECT_EQ(b.identity.aesChannels, 16);
    EXPECT_EQ(b.identity.coreTemperature, 60u);
    EXPECT_EQ(b.identity.boardTemperature, 35u); // the default
    EXPECT_EQ(b.identity.fan, 3u);
    EXPECT_EQ(b.inputs.at(0).quadrant, 3);
    EXPECT_EQ(b.inputs.at(0).linkType, 2);

    // Each text departs in one place: a card mode of 7, an unknown video mode, an unknown key, an
    // identity that is no object, a quadrant past 3 and a link past 3.
    const char* refused[] = {
        R"({"boards": [{"maker": "bluefish", "identity": {"cardMode": 7}, "inputs": [{}]}]})",
        R"({"boards": [{"maker": "bluefish", "identity": {"videoModes": [42]}, "inputs": [{}]}]})",
        R"({"boards": [{"maker": "bluefish", "identity": {"colour": 1}, "inputs": [{}]}]})",
        R"({"boards": [{"maker": "bluefish", "identity": 5, "inputs": [{}]}]})",
        R"({"boards": [{"maker": "bluefish", "inputs": [{"quadrant": 4}]}]})",
        R"({"boards": [{"maker": "bluefish", "inputs": [{"link": 4}]}]})",
    };
    for (const char* r : refused) {
        // Declared inside the loop so that a message left by one text cannot pass for the next
        // one's.
        std::string why;
        EXPECT_FALSE(vcard::parseRigJson(r, why)) << r;
        EXPECT_FALSE(why.empty());
    }
}

TEST(Card, TheRecordOfWritesKeepsTheLatestOnly)
{
    CardRig rig;
    auto card = attached();
    // The written value is its own sequence number, and 20000 writes are well above the 8192
    // entries allowed below, so old entries must have been dropped.
    for (uint32_t i = 0; i < 20000; ++i)
        ASSERT_EQ(set(*card, bpFifoRestart, i), BLUE_OK);
    const auto writes = bluefish::propertyWrites(rig.board());
    ASSERT_FALSE(writes.empty());
    EXPECT_LE(writes.size(), 8192u);
    EXPECT_EQ(writes.back().value, 19999u);
    // Consecutive values make the first plus the count minus one equal the last. With 8192 entries
    // kept, the first would be 11808, and 11808 + 8191 = 19999.
    EXPECT_EQ(writes.front().value + writes.size() - 1, 19999u); // the latest, without gaps
}
