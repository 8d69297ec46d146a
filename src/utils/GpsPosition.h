#pragma once
// The latest position the GPS receiver reported, kept process-wide. The receiver's thread
// stores it and any thread reads it as it stands, without a lock; all zero until a receiver
// reports.

struct GpsPosition {
    float longitude = 0;
    float latitude = 0;
    float altitude = 0;
};

GpsPosition gpsPosition();
void setGpsPosition(const GpsPosition& position);
