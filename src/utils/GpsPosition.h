#pragma once
// The latest position the GPS receiver reported, kept process-wide. The receiver's thread
// stores it and any thread reads it; a reader always gets the four values of one fix together.
// Until the first fix the coordinates hold kGpsNoPosition and the fix type 0.

#include <cstdint>

constexpr float kGpsNoPosition = -360;

struct GpsPosition {
    float longitude = 0;
    float latitude = 0;
    float altitude = 0;
    // The receiver's fix type; 0 when it has none.
    int16_t fix = 0;
};

GpsPosition gpsPosition();
void setGpsPosition(const GpsPosition& position);
