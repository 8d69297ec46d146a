#pragma once
// The image scaler the standard-definition toolkit encoders call: one conversion between two
// 8-bit 4:2:2 ('UYVY') pictures of any sizes, answering non-zero on success. Other four-character
// codes, a null picture or a size below one pixel give 0.

#include <cstdint>

constexpr uint32_t kFourCcUyvy = 0x59565955; // 'UYVY' as it lies in memory
constexpr uint32_t kImageScalerFlags = 0x12000001;

int imageScalerConvert(int32_t context, uint32_t sourceFourCc, const uint8_t* source, int32_t sourcePitch,
                       int32_t sourceWidth, int32_t sourceHeight, uint32_t destinationFourCc, uint8_t* destination,
                       int32_t destinationPitch, int32_t destinationWidth, int32_t destinationHeight, int32_t reserved,
                       uint32_t flags);
