#include "decode/captions/V210Luma.h"

#include <cstring>

namespace {

constexpr int32_t kGroupBytes = 16;
constexpr int32_t kLumaPerGroup = 6;
// Word and 10-bit slot of each luma sample of a group.
constexpr int kPlaces[kLumaPerGroup][2] = {{0, 1}, {1, 0}, {1, 2}, {2, 1}, {3, 0}, {3, 2}};

} // namespace

void unpackV210Luma(const uint8_t* row, int32_t rowBytes, std::vector<uint16_t>& luma)
{
    luma.clear();
    for (int32_t group = 0; group + kGroupBytes <= rowBytes; group += kGroupBytes) {
        uint32_t w[4];
        std::memcpy(w, row + group, sizeof w);
        for (const auto& [word, slot] : kPlaces)
            luma.push_back(uint16_t(w[word] >> (10 * slot) & 0x3FF));
    }
}

void packV210Luma(const std::vector<uint16_t>& luma, uint8_t* row, int32_t rowBytes)
{
    size_t k = 0;
    for (int32_t group = 0; group + kGroupBytes <= rowBytes && k + kLumaPerGroup <= luma.size(); group += kGroupBytes) {
        uint32_t w[4];
        std::memcpy(w, row + group, sizeof w);
        for (const auto& [word, slot] : kPlaces) {
            const int shift = 10 * slot;
            w[word] = (w[word] & ~(0x3FFu << shift)) | uint32_t(luma[k++] & 0x3FF) << shift;
        }
        std::memcpy(row + group, w, sizeof w);
    }
}
