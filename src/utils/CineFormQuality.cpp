/*
 * Maps a quality code to a CineForm encoding quality through a table of inclusive ranges, with a
 * logged fallback for codes in no range.
 */
#include "utils/CodecTables.h"

#include "base/TessarayDbg.h"

namespace {

struct QualityRange {
    int first, last;
    int value;
};

constexpr int kFilmScan2 = 5;

// The ranges don't overlap, so their order is free. 1446 gives 1 although its neighbours 1445 and
// 1447 give 2.
constexpr QualityRange kRanges[] = {
    {0, 0, 1},       {200, 207, 1},   {1400, 1402, 1}, {1412, 1421, 1}, {1430, 1430, 1},
    {1446, 1446, 1}, {1462, 1462, 1}, {1466, 1466, 1}, {1472, 1477, 1}, {1, 1, 2},
    {1302, 1302, 2}, {1440, 1445, 2}, {1447, 1447, 2}, {2, 2, 3},       {3, 3, 4},
    {4, 4, kFilmScan2}, {5, 5, 0x4000005},
};

} // namespace

int getCFHDEncodingQuality(int quality)
{
    for (const QualityRange& range : kRanges) {
        if (quality >= range.first && quality <= range.last)
            return range.value;
    }
    TSY_LOG("getCFHDEncodingQuality - invalid quality %d passed, returning FILMSCAN2", quality);
    return kFilmScan2;
}
