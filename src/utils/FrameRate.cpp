/*
 * Looks up the numbers of a rate code in one table. The getters hand their code and scan to
 * rateColumn, which turns field-rate codes into frame-rate codes and reads one column.
 * fpsToFrameRateCode goes the other way by thresholds, without the table.
 */
#include "utils/FrameRate.h"

#include "base/TessarayDbg.h"
#include "utils/CodeTable.h"

#include <atomic>
#include <cmath>

namespace {

// The two rate columns differ only for code 0, 23.98 against 23.976. Durations come in two units:
// code 3 lasts 33.37 in durationMs and 0.03337 in timebase.
struct RateRow {
    int32_t code;
    double fps; // as shown and counted by the helpers of the media codes
    int32_t timecodeBase;
    double durationMs;
    double timebase; // exact seconds per frame of a timecode
    double timecodeFps; // frames per second of a timecode
};

// Indexed through frameRateCodeOfFrames, so the interlaced field-rate codes use rows 2 to 4.
constexpr RateRow kRates[] = {
    {0, 23.98, 24, 1001.0 / 24, 1001.0 / 24000, 23.976},
    {1, 24, 24, 1000.0 / 24, 1.0 / 24, 24},
    {2, 25, 25, 40, 1.0 / 25, 25},
    {3, 29.97, 30, 1001.0 / 30, 1001.0 / 30000, 29.97},
    {4, 30, 30, 1000.0 / 30, 1.0 / 30, 30},
    {5, 50, 50, 20, 1.0 / 50, 50},
    {6, 59.94, 60, 1001.0 / 60, 1001.0 / 60000, 59.94},
    {7, 60, 60, 1000.0 / 60, 1.0 / 60, 60},
};

// One column of the rate's row, or `fallback` for an unknown code (logged once through
// `logged` when it is given).
template <typename T>
T rateColumn(TessarayFramerate_t rate, bool interlaced, T RateRow::*column, T fallback,
             std::atomic<bool>* logged = nullptr)
{
    // Code 6 interlaced reads row 3, so its frame lasts 1001/30 ms, not 1001/60.
    if (const RateRow* row = findCodeRow(kRates, frameRateCodeOfFrames(rate, interlaced)))
        return row->*column;
    // exchange sets the flag and returns its old value in one step, so of several threads only one
    // logs.
    if (logged && !logged->exchange(true))
        TSY_LOG("TessarayFramerateToTimebase: Unknown framerate!");
    return fallback;
}

} // namespace

TessarayFramerate_t frameRateCodeOfFrames(TessarayFramerate_t rate, bool interlaced)
{
    const bool fieldRate = rate >= TsyRate::Fps50 && rate <= TsyRate::Fps60;
    return interlaced && fieldRate ? rate - 3 : rate;
}

double frameRateToFps(TessarayFramerate_t rate, bool interlaced)
{
    return rateColumn(rate, interlaced, &RateRow::fps, 1.0);
}

TessarayFramerate_t fpsToFrameRateCode(float fps, bool interlaced)
{
    // Comparisons with NaN are false, so without this test it would fall through to the 60 at the
    // end.
    if (std::isnan(fps) || fps < 24)
        return TsyRate::Fps23_98;
    if (fps < 25)
        return TsyRate::Fps24;
    // Whole-number bounds catch the decimal rates: 29.97 lies between 29 and 30 and gives Fps59_94
    // when interlaced, Fps29_97 otherwise.
    if (fps < 29)
        return interlaced ? TsyRate::Fps50 : TsyRate::Fps25;
    if (fps < 30)
        return interlaced ? TsyRate::Fps59_94 : TsyRate::Fps29_97;
    if (fps < 50)
        return interlaced ? TsyRate::Fps60 : TsyRate::Fps30;
    if (fps < 59)
        return TsyRate::Fps50;
    if (fps < 60)
        return TsyRate::Fps59_94;
    return TsyRate::Fps60;
}

int32_t getTimecodeBase(TessarayFramerate_t rate, bool interlaced)
{
    return rateColumn(rate, interlaced, &RateRow::timecodeBase, 30);
}

double frameDurationMs(TessarayFramerate_t rate, bool interlaced)
{
    return rateColumn(rate, interlaced, &RateRow::durationMs, 0.0);
}

double TessarayFramerateToTimebase(TessarayFramerate_t rate, bool interlaced)
{
    // Each logging function has its own flag, so one does not silence the other.
    static std::atomic<bool> logged{false};
    return rateColumn(rate, interlaced, &RateRow::timebase, 0.0, &logged);
}

int32_t TessarayFramerateToTcBase(TessarayFramerate_t rate, bool interlaced)
{
    static std::atomic<bool> logged{false};
    return rateColumn(rate, interlaced, &RateRow::timecodeBase, 30, &logged);
}

double TessarayFramerateToFps(TessarayFramerate_t rate, bool interlaced)
{
    return rateColumn(rate, interlaced, &RateRow::timecodeFps, 0.0);
}
