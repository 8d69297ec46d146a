#pragma once
// A smooth Cb Y Cr Y (UYVY) picture of waves that move with the frame number, for encoders'
// input.

#include <cstdint>
#include <vector>

std::vector<uint8_t> movingPicture(int width, int height, int pitch, int frame);
