/*
 * Builds, restamps and parses caption distribution packets. New packets take their triplet count
 * from the rate table, and the builder lays out header, triplets, footer and checksum in that
 * order. The fixed-size form then gets a rewritten tail plus a filler section that accounts for
 * the rest of the block. The counter stands in both header and footer and the checksum covers
 * both, so the checksum has to be computed after them.
 */
#include "decode/captions/CaptionPacket.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <numeric>

namespace {

// One frame rate's packet shape. The counts keep about 600 triplets a second: 20 at 30 frames, 10
// at 60.
struct CaptionRate {
    unsigned code;
    int32_t timeScale;
    int32_t frameDuration;
    unsigned ccCount;    // triplets per packet
    unsigned nullPairs;  // CEA-608 null triplets among them; the rest is DTVCC padding
};

constexpr CaptionRate kCaptionRates[] = {
    {1, 24000, 1001, 25, 2}, {2, 24000, 1000, 25, 2}, {3, 25000, 1000, 24, 2}, {4, 30000, 1001, 20, 2},
    {5, 30000, 1000, 20, 2}, {6, 50000, 1000, 12, 1}, {7, 60000, 1001, 10, 1}, {8, 60000, 1000, 10, 1},
};

constexpr uint8_t kFooterId = 0x74;
constexpr uint8_t kFillerId = 0x75;
constexpr uint8_t kTimeCodePresent = 0x80;
constexpr size_t kHeaderBytes = 7;
constexpr size_t kUserDataTriplets = 7; // "GA94", type, flags and count, em_data

CaptionRate rateOf(unsigned code)
{
    const auto row = std::find_if(std::begin(kCaptionRates), std::end(kCaptionRates),
                                  [code](const CaptionRate& r) { return r.code == code; });
    // An unknown code yields no triplets, so `buildPacket` returns only 9 + 3 + 1 = 13 bytes for
    // it.
    return row == std::end(kCaptionRates) ? CaptionRate{code, 0, 0, 0, 0} : *row;
}

uint8_t checksumOf(const uint8_t* bytes, size_t count)
{
    const auto sum = std::accumulate(bytes, bytes + count, 0u);
    // Makes the summed bytes and the checksum add up to 0 modulo 256: a sum of 0x1A0 gives 0x60,
    // and a sum of 0 wraps to 0.
    return uint8_t(0x100 - (sum & 0xFF));
}

// Builds the packet around `triplets` (3 x cc_count bytes); the length byte is `length`, or
// the packet's own size when 0.
std::vector<uint8_t> buildPacket(const CaptionRate& rate, const uint8_t* triplets, uint16_t counter, uint8_t length)
{
    const auto high = uint8_t(counter >> 8), low = uint8_t(counter);
    // 0x43 sets the caption data, service active and reserved flags and leaves the time code flag
    // clear, so the caption section directly follows the seven header bytes.
    const uint8_t header[] = {0x96, 0x69, 0, uint8_t(rate.code << 4 | 0x0F), 0x43, high, low, 0x72,
                              uint8_t(0xE0 | rate.ccCount)};
    const uint8_t footer[] = {kFooterId, high, low};
    // Sized once and copied into: g++ 12 at -O3 misjudges inserts into a vector this short.
    std::vector<uint8_t> packet(sizeof header + 3 * rate.ccCount + sizeof footer);
    auto end = std::copy(std::begin(header), std::end(header), packet.begin());
    end = std::copy(triplets, triplets + 3 * rate.ccCount, end);
    std::copy(std::begin(footer), std::end(footer), end);
    // The checksum byte is not there yet, hence the 1: 20 triplets give 9 + 60 + 3 + 1 = 73. The
    // length must be set first because the checksum covers it.
    packet[2] = length ? length : uint8_t(packet.size() + 1);
    packet.push_back(checksumOf(packet.data(), packet.size()));
    return packet;
}

std::vector<uint8_t> emptyTriplets(const CaptionRate& rate)
{
    std::vector<uint8_t> triplets;
    for (unsigned i = 0; i < rate.ccCount; ++i) {
        // 0xFC and 0xFD mark valid 608 pairs for the first and second field; 0xFA marks DTVCC data
        // as not valid, so `CaptionDecoder` skips it.
        if (i < rate.nullPairs)
            triplets.insert(triplets.end(), {uint8_t(0xFC | i), 0x80, 0x80});
        else
            triplets.insert(triplets.end(), {0xFA, 0x00, 0x00});
    }
    return triplets;
}

// The footer (74 and the counter bytes) of a packet, searched after the header and the time
// code section; `packet.size()` when it holds none.
size_t footerOf(std::span<const uint8_t> packet, uint8_t high, uint8_t low)
{
    // Seven header bytes and the section id make 8; a five-byte time code makes it 13.
    const size_t from = packet.size() > 4 && (packet[4] & kTimeCodePresent) ? 13 : 8;
    for (size_t at = from; at + 2 < packet.size(); ++at) {
        if (packet[at] == kFooterId && packet[at + 1] == high && packet[at + 2] == low)
            return at;
    }
    return packet.size();
}

// Counter, checksum and filler section from the footer at `footer` on; false when they do not
// fit in the block.
bool finishFixedPacket(FixedCaptionPacket block, size_t footer, uint16_t counter)
{
    if (footer + 6 > block.size())
        return false;
    block[2] = uint8_t(kFixedCaptionPacketBytes);
    block[footer + 1] = uint8_t(counter >> 8);
    block[footer + 2] = uint8_t(counter);
    block[footer + 3] = checksumOf(block.data(), footer + 3);
    block[footer + 4] = kFillerId;
    // Counts the bytes left after the six written from the footer on: a footer at 69 leaves the
    // block size less 75.
    block[footer + 5] = uint8_t(kFixedCaptionPacketBytes - 6 - footer);
    return true;
}

} // namespace

unsigned captionPacketRateCode(int32_t timeScale, int32_t frameDuration)
{
    const auto row = std::find_if(std::begin(kCaptionRates), std::end(kCaptionRates), [&](const CaptionRate& r) {
        return r.timeScale == timeScale && r.frameDuration == frameDuration;
    });
    return row == std::end(kCaptionRates) ? 0 : row->code;
}

std::vector<uint8_t> makeCaptionDistributionPacket(unsigned rateCode, uint16_t counter)
{
    const CaptionRate rate = rateOf(rateCode);
    return buildPacket(rate, emptyTriplets(rate).data(), counter, 0);
}

std::vector<uint8_t> makeCaptionPacketFromUserData(std::span<const uint8_t> userData, unsigned rateCode,
                                                   uint16_t counter)
{
    static constexpr uint8_t kAtsc[] = {'G', 'A', '9', '4', 0x03};
    const CaptionRate rate = rateOf(rateCode);
    // The size is tested first so that the comparison has its five bytes; rate code 4 needs 7 + 60
    // = 67.
    if (userData.size() < kUserDataTriplets + 3 * rate.ccCount ||
        !std::equal(std::begin(kAtsc), std::end(kAtsc), userData.begin()))
        return {};
    return buildPacket(rate, userData.data() + kUserDataTriplets, counter, 0);
}

void makeFixedCaptionPacket(FixedCaptionPacket block, unsigned rateCode, uint16_t counter)
{
    const CaptionRate rate = rateOf(rateCode);
    const std::vector<uint8_t> packet =
        buildPacket(rate, emptyTriplets(rate).data(), counter, uint8_t(kFixedCaptionPacketBytes));
    std::fill(block.begin(), block.end(), uint8_t(0));
    std::copy(packet.begin(), packet.end(), block.begin());
    // The footer starts four bytes before the packet's end, checksum included: 73 - 4 = 69. The
    // builder's checksum is replaced.
    finishFixedPacket(block, packet.size() - 4, counter);
}

bool restampCaptionPacket(FixedCaptionPacket block, std::span<const uint8_t> packet, uint16_t counter)
{
    // Clearing first means that `packet` must not lie in `block`, and that a refusal leaves zeros.
    std::fill(block.begin(), block.end(), uint8_t(0));
    if (packet.size() < kHeaderBytes || packet.size() > block.size())
        return false;
    std::copy(packet.begin(), packet.end(), block.begin());
    // The search compares with the old counter, so it must run before the new one is written.
    const size_t footer = footerOf(packet, block[5], block[6]);
    block[5] = uint8_t(counter >> 8);
    block[6] = uint8_t(counter);
    if (finishFixedPacket(block, footer, counter))
        return true;
    std::fill(block.begin(), block.end(), uint8_t(0));
    return false;
}

size_t fixCaptionPacketChecksum(std::span<uint8_t> packet)
{
    if (packet.size() < kHeaderBytes)
        return packet.size();
    const size_t footer = footerOf(packet, packet[5], packet[6]);
    // Also true when no footer was found; nothing is changed then, and the packet's size is
    // returned.
    if (footer + 3 >= packet.size())
        return packet.size();
    packet[footer + 3] = checksumOf(packet.data(), footer + 3);
    return footer;
}

bool readCaptionPacketHeader(const uint8_t*& cursor, int& remaining, CaptionPacketHeader& header)
{
    if (remaining < int(kHeaderBytes))
        return false;
    const uint8_t* b = cursor;
    header.identifier = uint16_t(b[0] << 8 | b[1]);
    header.length = b[2];
    header.frameRateCode = b[3] >> 4;
    header.reserved = b[3] & 0x0F;
    bool* const flags[] = {&header.timeCodePresent, &header.ccDataPresent,        &header.svcInfoPresent,
                           &header.svcInfoStart,    &header.svcInfoChange,        &header.svcInfoComplete,
                           &header.captionServiceActive, &header.reservedFlag};
    for (int bit = 0; bit < 8; ++bit)
        *flags[bit] = b[4] & (0x80 >> bit);
    header.sequenceCounter = uint16_t(b[5] << 8 | b[6]);
    // Advances even when the header is then rejected; only a packet that is too short leaves the
    // cursor in place.
    cursor += kHeaderBytes;
    remaining -= int(kHeaderBytes);
    return header.identifier == 0x9669 && header.reserved == 0x0F && header.reservedFlag;
}
