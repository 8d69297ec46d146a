#pragma once
// The driver of the AEC LTC boards. Their vendor library has no Linux counterpart, so the
// driver never finds it: init() reports the missing library and the program runs without an
// LTC board, as it does on a machine that has none.

#include "system/TessarayTimecodeHw.h"

constexpr TessarayResult TSY_E_LTC_DLL_MISSING = tsyCode(0xE0008095);

class TessarayAdrienneLTCHw final : public TessarayTimecodeHw {
public:
    int getType() const override { return 1; }
    // TSY_E_LTC_DLL_MISSING, with one log line; the pool stays empty.
    TessarayResult init() override;
    // Nothing was loaded, so nothing is given back.
    void shutdown() override {}
};
