#include "JoinedVectors.h"

#include "decode/captions/CaptionDecoder.h"
#include "decode/captions/CaptionPacket.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Pairs = std::vector<std::pair<uint8_t, uint8_t>>;

// Captions are sent the way a caption encoder sends them at 29.97 frames per second: ATSC user
// data of 20 triplets a frame, made into caption distribution packets by our own builder.
constexpr unsigned kRateCode = 4;
constexpr size_t kTripletsPerPacket = 20;

std::vector<Bytes> packetsOf(const Bytes& triplets)
{
    std::vector<Bytes> packets;
    uint16_t counter = 0;
    for (size_t at = 0; at < triplets.size() || packets.empty(); at += 3 * kTripletsPerPacket) {
        Bytes userData = {'G', 'A', '9', '4', 0x03, uint8_t(0xC0 | kTripletsPerPacket), 0xFF};
        for (size_t i = 0; i < kTripletsPerPacket; ++i) {
            const size_t from = at + 3 * i;
            if (from < triplets.size())
                userData.insert(userData.end(), triplets.begin() + long(from), triplets.begin() + long(from) + 3);
            else
                userData.insert(userData.end(), {0xFA, 0x00, 0x00});
        }
        packets.push_back(makeCaptionPacketFromUserData(userData, kRateCode, counter++));
    }
    return packets;
}

// A 608 byte with its odd-parity bit; a byte that already has bit 7 set is sent as it is.
uint8_t withParity(uint8_t byte)
{
    return byte & 0x80 || std::popcount(byte) % 2 ? byte : uint8_t(byte | 0x80);
}

Pairs textPairs(const std::string& text)
{
    Pairs pairs;
    for (size_t i = 0; i < text.size(); i += 2)
        pairs.emplace_back(uint8_t(text[i]), i + 1 < text.size() ? uint8_t(text[i + 1]) : uint8_t(0));
    return pairs;
}

// Field 1 triplets of the pairs.
Bytes line21Triplets(const Pairs& pairs)
{
    Bytes triplets;
    for (const auto& [first, second] : pairs)
        triplets.insert(triplets.end(), {0xFC, withParity(first), withParity(second)});
    return triplets;
}

// One DTVCC packet carrying `block` for service 1, as triplets: a packet start, then packet
// data. `sizeCode` overrides the header's size code.
Bytes dtvccTriplets(const Bytes& block, int sizeCode = -1)
{
    Bytes packet = {0, uint8_t(1 << 5 | block.size())};
    packet.insert(packet.end(), block.begin(), block.end());
    if (packet.size() % 2)
        packet.push_back(0); // a null block header
    packet[0] = uint8_t(sizeCode >= 0 ? sizeCode : int(packet.size() / 2));
    Bytes triplets;
    for (size_t i = 0; i < packet.size(); i += 2)
        triplets.insert(triplets.end(), {uint8_t(i ? 0xFE : 0xFF), packet[i], packet[i + 1]});
    return triplets;
}

Bytes text708(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Define window 0, visible, 2 rows of 32 columns.
const Bytes kDefineWindow0 = {0x98, 0x20, 0x00, 0x00, 0x01, 0x1F, 0x00};
const Bytes kCarriageReturn = {0x0D};

void feed(CaptionDecoder& decoder, const Bytes& triplets)
{
    for (const Bytes& packet : packetsOf(triplets)) {
        int size = int(packet.size());
        decoder.decodeCaptionPacket(packet.data(), size);
        EXPECT_EQ(size, 0);
    }
}

// Feeds a 708 block, then the start of the next DTVCC packet so that it is decoded.
void feed708(CaptionDecoder& decoder, const Bytes& block)
{
    feed(decoder, dtvccTriplets(block) + dtvccTriplets({}));
}

std::string rowOf(const CaptionChannel& channel, int row)
{
    const auto first = channel.grid.begin() + row * CaptionChannel::kRowBytes;
    return std::string(first, first + CaptionChannel::kColumns);
}

const Pairs kRollUp2 = {{0x14, 0x25}}, kResumeLoading = {{0x14, 0x20}}, kEndOfCaption = {{0x14, 0x2F}};
const Pairs kPreambleRow15 = {{0x14, 0x70}};

} // namespace

TEST(CaptionDecoder, Cea608PairsGiveTheTextOfTheirChannel)
{
    struct Row {
        const char* name;
        Pairs pairs;
        std::string channel1;
        std::string channel2;
    };
    const Row rows[] = {
        {"roll-up", kRollUp2 + kPreambleRow15 + textPairs("HELLO WORLD"), "HELLO WORLD", ""},
        {"pop-on while loading", kResumeLoading + kPreambleRow15 + textPairs("CAPTION"), "CAPTION", ""},
        {"pop-on at its end", kResumeLoading + textPairs("CAPTION") + kEndOfCaption, "", ""},
        {"channel 2", Pairs{{0x1C, 0x25}} + textPairs("SECOND"), "", "SECOND"},
        {"special character", kRollUp2 + textPairs("A") + Pairs{{0x11, 0x30}}, "A\x80", ""},
        {"extended character replaces the one before", kRollUp2 + textPairs("AE") + Pairs{{0x12, 0x21}}, "A\x91", ""},
        {"control pair with bad parity deselects", kRollUp2 + Pairs{{0x94, 0xA5}} + textPairs("LOST"), "", ""},
        {"text without a channel", textPairs("NONE"), "", ""},
        {"erase displayed memory", kRollUp2 + textPairs("GONE") + Pairs{{0x14, 0x2C}}, "", ""},
    };
    for (const Row& row : rows) {
        CaptionDecoder decoder;
        feed(decoder, line21Triplets(row.pairs));
        EXPECT_EQ(decoder.line21().channel(0).text(), row.channel1) << row.name;
        EXPECT_EQ(decoder.line21().channel(1).text(), row.channel2) << row.name;
    }
}

TEST(CaptionDecoder, Cea608RepeatedControlPairIsAppliedOnce)
{
    // Tab offset 2, sent twice as 608 sends control pairs, moves the pen two columns, not four.
    CaptionDecoder decoder;
    feed(decoder, line21Triplets(kRollUp2 + textPairs("AB") + Pairs{{0x17, 0x22}, {0x17, 0x22}} + textPairs("C")));
    EXPECT_EQ(rowOf(decoder.line21().channel(0), 0).substr(0, 5), std::string("AB\0\0C", 5));
}

TEST(CaptionDecoder, Cea708PacketIsDecodedWhenTheNextOneStarts)
{
    CaptionDecoder decoder;
    feed(decoder, dtvccTriplets(kDefineWindow0 + text708("HELLO 708") + kCarriageReturn));
    EXPECT_EQ(decoder.shownWindow().text(), "");
    EXPECT_EQ(decoder.currentWindow(), -1);
    feed(decoder, dtvccTriplets({}));
    EXPECT_EQ(decoder.currentWindow(), 0);
    EXPECT_TRUE(decoder.window(0).visible);
    EXPECT_EQ(decoder.window(0).rowCount, 2);
    EXPECT_EQ(decoder.window(0).columnCount, 32);
    EXPECT_EQ(decoder.shownWindow().text(), "HELLO 708");
}

TEST(CaptionDecoder, Cea708CommandsMoveThePenAndChooseTheWindow)
{
    struct Row {
        const char* name;
        Bytes block;
        int32_t current;
        std::string text;
    };
    const Bytes spl = {0x92, 0x01, 0x02}; // row 1 (taken as 0), column 2
    const Bytes home = {0x92, 0x01, 0x00}; // column 0 also erases
    const Row rows[] = {
        {"no window: default window", text708("NO WINDOW") + kCarriageReturn, -1, "NO WINDOW"},
        {"pen placed in the row", kDefineWindow0 + text708("ABCDE") + spl + text708("Z") + kCarriageReturn, 0, "ABZDE"},
        {"column 0 erases", kDefineWindow0 + text708("ABCDE") + home + text708("X") + kCarriageReturn, 0, "X"},
        {"deleted window", kDefineWindow0 + text708("OLD") + Bytes{0x8C, 0x01} + text708("NEW") + kCarriageReturn, -1,
         "NEW"},
        {"undefined window is not chosen", Bytes{0x81} + text708("DEFAULT") + kCarriageReturn, -1, "DEFAULT"},
        {"truncated command ends the block", kDefineWindow0 + text708("AB") + kCarriageReturn + Bytes{0x98, 0x20},
         0, "AB"},
    };
    for (const Row& row : rows) {
        CaptionDecoder decoder;
        feed708(decoder, row.block);
        EXPECT_EQ(decoder.currentWindow(), row.current) << row.name;
        EXPECT_EQ(decoder.shownWindow().text(), row.text) << row.name;
    }
}

TEST(CaptionDecoder, Cea708PacketOfSizeCodeZeroHolds128Bytes)
{
    for (const size_t filler : {size_t(0), size_t(120)}) {
        // Text and carriage return, then null service blocks up to the packet's size.
        Bytes triplets = dtvccTriplets(text708("LONG") + kCarriageReturn, 0);
        for (size_t i = 0; i < filler / 2; ++i)
            triplets.insert(triplets.end(), {0xFE, 0x00, 0x00});
        CaptionDecoder decoder;
        feed(decoder, triplets + dtvccTriplets({}));
        const bool whole = triplets.size() / 3 * 2 == 128;
        EXPECT_EQ(decoder.shownWindow().text(), whole ? "LONG" : "") << filler;
    }
}

TEST(CaptionDecoder, PenOutsideTheGridWritesNothing)
{
    // Row 15 (taken as 14) and column 63, then a step past the last column from 41: the grid has
    // 15 rows of 42 characters, so nothing may land beyond them.
    CaptionDecoder decoder;
    const Bytes farPen = {0x92, 0x0F, 0x3F};
    const Bytes lastColumn = {0x92, 0x0F, 41};
    feed708(decoder, kDefineWindow0 + farPen + text708("OVERRUN") + kCarriageReturn + lastColumn + text708("XYZ"));
    const CaptionChannel& window = decoder.window(0);
    EXPECT_EQ(window.text(), "");
    // Built by appending: g++ 12 at -O2 takes a + on strings for an overflow and warns.
    EXPECT_EQ(rowOf(window, 14), std::string(41, '\0').append("X"));
    EXPECT_EQ(window.column, CaptionChannel::kColumns);
    EXPECT_EQ(window.grid.size(), size_t(CaptionChannel::kRows * CaptionChannel::kRowBytes));

    // 608 tab offsets carry the pen past the last column too.
    Pairs pairs = kRollUp2;
    for (int i = 0; i < 16; ++i)
        pairs = pairs + Pairs{{0x17, 0x23}} + textPairs("  ");
    feed(decoder, line21Triplets(pairs));
    EXPECT_EQ(decoder.line21().channel(0).column, CaptionChannel::kColumns);
}

TEST(CaptionDecoder, CountsThatDisagreeWithTheBytesAreRefused)
{
    CaptionDecoder decoder;
    // A caption data section that claims more triplets than the packet holds.
    Bytes packet = packetsOf(dtvccTriplets(text708("CUT") + kCarriageReturn)).front();
    packet[8] = 0xFF; // 31 triplets
    int size = int(packet.size());
    decoder.decodeCaptionPacket(packet.data(), size);
    feed(decoder, dtvccTriplets({}));
    EXPECT_EQ(decoder.shownWindow().text(), "");

    // Packet data that runs on past any DTVCC packet's size is not collected past the buffer.
    Bytes endless = dtvccTriplets(text708("RUN") + kCarriageReturn);
    for (int i = 0; i < 200; ++i)
        endless.insert(endless.end(), {0xFE, 0x41, 0x41});
    feed(decoder, endless + dtvccTriplets({}));
    EXPECT_EQ(decoder.shownWindow().text(), "");

    // A packet cut inside its header, or inside the time code section it announces.
    for (const size_t keep : {size_t(3), size_t(9)}) {
        Bytes cut = makeCaptionDistributionPacket(kRateCode, 1);
        cut[4] |= 0x80;
        cut.resize(keep);
        int cutSize = int(cut.size());
        decoder.decodeCaptionPacket(cut.data(), cutSize);
        EXPECT_EQ(cutSize, 0);
    }
}

TEST(CaptionDecoder, ResetKeepsThe608ChannelsAndDropsThe708State)
{
    CaptionDecoder decoder;
    feed(decoder, line21Triplets(kRollUp2 + textPairs("KEPT")));
    feed708(decoder, kDefineWindow0 + text708("DROPPED"));
    decoder.reset();
    EXPECT_EQ(decoder.currentWindow(), -1);
    EXPECT_FALSE(decoder.window(0).defined);
    EXPECT_TRUE(decoder.shownWindow().defined);
    EXPECT_EQ(decoder.line21().channel(0).text(), "KEPT");
    EXPECT_EQ(decoder.line21().currentChannel(), 0);
}
