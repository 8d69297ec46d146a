/*
 * Tells interlaced rasters from progressive ones and looks up a take's edit rate in a table,
 * halving field rates.
 */
#include "writers/op1a/TakeEditRate.h"

bool isInterlacedRaster(int32_t resolution, int32_t frameRate)
{
    return (resolution == 0 && frameRate != 0 && frameRate != 1) || resolution == 1 || resolution == 4;
}

bool editRateOfTake(int32_t frameRate, bool interlaced, mxf::Rational* editRate)
{
    static constexpr mxf::Rational kRates[] = {{24000, 1001}, {24000, 1000}, {25000, 1000}, {30000, 1001},
                                               {30000, 1000}, {50000, 1000}, {60000, 1001}, {60000, 1000}};
    // The code indexes the table, so it is checked first; a refused code leaves `*editRate`
    // untouched.
    if (frameRate < 0 || frameRate > 7)
        return false;
    *editRate = kRates[frameRate];
    // Interlaced code 6 turns 60000/1001 into 30000/1001; codes 0 to 4 keep their table rate.
    if (interlaced && frameRate >= 5)
        *editRate = frameRate == 5 ? mxf::Rational{25000, 1000}
                    : frameRate == 6 ? mxf::Rational{30000, 1001}
                                     : mxf::Rational{30000, 1000};
    return true;
}
