#pragma once
// Float-to-integer conversions of the codec round to nearest, ties to even, whatever mode the
// caller has set: this guard sets that mode for its scope (for scalar and vector conversions
// alike) and gives the caller's mode back.

#include <cfenv>

class RoundToNearest {
public:
    RoundToNearest() : saved_(std::fegetround()) { std::fesetround(FE_TONEAREST); }
    ~RoundToNearest() { std::fesetround(saved_); }
    RoundToNearest(const RoundToNearest&) = delete;
    RoundToNearest& operator=(const RoundToNearest&) = delete;

private:
    int saved_;
};
