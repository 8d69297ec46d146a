#include "writers/op1a/DppPictureShape.h"

#include <iterator>

namespace {

struct Ratio {
    uint16_t numerator;
    uint16_t denominator;
};
constexpr Ratio kRatios[] = {{16, 9}, {4, 3}, {14, 9}, {5, 3}, {37, 20}, {7, 3}, {12, 5}};

} // namespace

uint32_t dppAspectRatioToRational(uint32_t code)
{
    if (code >= std::size(kRatios))
        return code;
    return static_cast<uint32_t>(kRatios[code].numerator) << 16 | kRatios[code].denominator;
}
