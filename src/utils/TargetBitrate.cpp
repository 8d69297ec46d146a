/*
 * Looks up or computes the nominal bit rate, in bits per second, of a quality code. ProRes
 * qualities in SD and HD come from a table by quality, resolution group and rate code; other
 * listed qualities have one fixed rate. ProRes at 2K, 4K and UHD is computed from the frame size
 * in bytes and the exact frame rate. A combination that none of these covers gives 0.
 */
#include "utils/CodecTables.h"

#include "utils/MediaCodes.h"

#include <array>
#include <cstddef>

namespace {

// These bounds guard each index of the form quality - 100 and must match the five entries of the
// ProRes tables.
constexpr int kFirstProResQuality = 100, kLastProResQuality = 104;
constexpr int64_t kMbit = 1000000;

// Resolution groups of the ProRes table.
enum Group { kNtsc, kPal, k720p, k1080i, k1080p, kNoGroup };

// The enumerators returned here are the column order of kProRes, so neither can be reordered
// alone.
Group groupOf(int resolution)
{
    switch (resolution) {
    case TsyResolution::NTSC:
    case TsyResolution::NTSCp:
        return kNtsc;
    case TsyResolution::PAL:
    case TsyResolution::PALp:
        return kPal;
    case TsyResolution::HD720p:
        return k720p;
    case TsyResolution::HD1080i:
        return k1080i;
    case TsyResolution::HD1080p:
        return k1080p;
    default:
        return kNoGroup;
    }
}

using RateRow = std::array<int, 8>; // Mb/s by rate code 0 ... 7

// [quality - 100][group]
constexpr RateRow kProRes[5][5] = {
    {{36, 36, 12, 12, 45, 12, 12, 45},
     {36, 36, 12, 45, 45, 12, 45, 45},
     {36, 36, 38, 45, 45, 38, 45, 45},
     {36, 36, 38, 45, 45, 38, 45, 45},
     {36, 36, 38, 45, 45, 76, 91, 91}},
    {{23, 82, 28, 29, 101, 28, 29, 101},
     {82, 82, 28, 101, 101, 28, 101, 101},
     {82, 82, 84, 101, 101, 84, 101, 101},
     {82, 82, 85, 102, 102, 85, 102, 102},
     {82, 82, 85, 102, 102, 170, 204, 204}},
    {{34, 117, 41, 42, 147, 41, 42, 147},
     {117, 117, 41, 147, 147, 41, 147, 147},
     {117, 117, 122, 147, 147, 122, 147, 147},
     {117, 117, 122, 147, 147, 122, 147, 147},
     {117, 117, 122, 147, 147, 245, 293, 293}},
    {{50, 176, 61, 63, 220, 61, 63, 220},
     {176, 176, 61, 220, 220, 61, 220, 220},
     {176, 176, 184, 220, 220, 184, 220, 220},
     {176, 176, 184, 220, 220, 184, 220, 220},
     {176, 176, 184, 220, 220, 367, 440, 440}},
    {{75, 264, 92, 94, 330, 92, 94, 330},
     {264, 264, 92, 330, 330, 92, 330, 330},
     {264, 264, 275, 330, 330, 275, 330, 330},
     {264, 264, 275, 330, 330, 275, 330, 330},
     {264, 264, 275, 330, 330, 551, 660, 660}},
};

// Qualities with one rate whatever the picture format and codec (unused slots are 0).
struct FixedRate {
    int64_t bitsPerSecond;
    // Six is the longest list in the table; aggregate initialisation fills the shorter ones with
    // 0.
    int qualities[6];
};

// No quality stands in two rows. If one did, the first row would win.
constexpr FixedRate kFixedRates[] = {
    {350000, {1400, 1402}},
    {800000, {1403, 1472, 1473, 1474}},
    {900000, {1401}},
    {1000000, {1411, 1430}},
    {1200000, {1413}},
    {1500000, {1404, 1407, 1477}},
    {2000000, {1431, 1475, 1476}},
    {2500000, {1455, 1460, 1461}},
    {2800000, {1410}},
    {3000000, {1432}},
    {3300000, {1462}},
    {3500000, {1405, 1408}},
    {4000000, {1433, 1440, 1463}},
    {5000000, {1434, 1441, 1456, 1464}},
    {6000000, {1406, 1409, 1435, 1436, 1442, 1465}},
    {7000000, {1443}},
    {7600000, {1466, 1467}},
    {8000000, {1444}},
    {9000000, {1445}},
    {10000000, {1446, 1468}},
    {13000000, {1447}},
    {15000000, {1448, 1469}},
    {20000000, {1449, 1470}},
    {25000000, {1144, 1300, 1450, 1471}},
    {30000000, {1451, 1500}},
    {35000000, {1141, 1142, 1143}},
    {40000000, {1452, 1501}},
    {50000000, {1139, 1140, 1200, 1301, 1502}},
    {100000000, {1201, 1302}},
};

// ProRes frame bytes for qualities 100 ... 104 at 2K, and at 4K and UHD.
constexpr int64_t kFrameBytes2K[5] = {241664, 544768, 786432, 1179648, 1769472};
constexpr int64_t kFrameBytes4K[5] = {1024000, 2310144, 3317760, 4976640, 7462912};

struct Fraction {
    int64_t numerator, denominator;
};
// Indexed by rate code. Keeping the fractions exact avoids rounding 24000/1001 and its like before
// the final division.
constexpr Fraction kRates[8] = {{24000, 1001}, {24000, 1000}, {25000, 1000}, {30000, 1001},
                                {30000, 1000}, {50000, 1000}, {60000, 1001}, {60000, 1000}};

bool isProResQuality(int quality) { return quality >= kFirstProResQuality && quality <= kLastProResQuality; }
bool isRate(int rate) { return rate >= 0 && rate < 8; }

} // namespace

int64_t getTargetBitrate(int resolution, int rate, int quality, int codec)
{
    const Group group = groupOf(resolution);
    // The codec is not consulted here. Quality 102 at HD1080i with rate code 2 reads
    // kProRes[2][3][2] = 122, which gives 122000000. A rate code outside 0 to 7 gives 0 instead of
    // an index past the row.
    if (isProResQuality(quality) && group != kNoGroup)
        return isRate(rate) ? kProRes[quality - kFirstProResQuality][group][static_cast<std::size_t>(rate)] * kMbit : 0;

    for (const FixedRate& row : kFixedRates) {
        for (int q : row.qualities) {
            // Zero is itself a quality code; without the first test it would match an unused slot
            // of the first row and return 350000.
            if (q != 0 && q == quality)
                return row.bitsPerSecond;
        }
    }

    // 2K, 4K and UHD are always progressive, so no rate is halved here.
    const bool large = resolution == TsyResolution::DCI2K || resolution == TsyResolution::DCI4K ||
                       resolution == TsyResolution::UHD;
    if (codec == TsyCodec::ProRes && large && isProResQuality(quality) && isRate(rate)) {
        const int64_t* frameBytes = resolution == TsyResolution::DCI2K ? kFrameBytes2K : kFrameBytes4K;
        const int64_t bytes = frameBytes[quality - kFirstProResQuality];
        const Fraction fps = kRates[rate];
        // Multiplying first loses only the final fraction. Quality 103 at UHD and 25 fps gives
        // 4976640 * 8 * 25000 / 1000 = 995328000. The product before the division can pass 3.5e12,
        // so it needs 64 bits.
        return bytes * 8 * fps.numerator / fps.denominator;
    }
    return 0;
}
