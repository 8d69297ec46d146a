#pragma once
// Fresh identifiers and the current time in MXF form.

#include "mxf/MxfTypes.h"

#include <ctime>

namespace mxf {

// A random version-4 UUID: byte 6's high nibble 4, byte 8's two high bits 1 and 0.
Uuid generateUuid();

// The SMPTE ST 330 basic UMID label 06.0a.2b.34.01.01.01.05.01.01.0f.20.
constexpr uint8_t kBasicUmidLabel[12] = {0x06, 0x0a, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x05, 0x01, 0x01, 0x0f, 0x20};
// A basic UMID: the label, length 0x13, instance number 0, and a fresh version-4 UUID as the
// material number.
Umid generateBasicUmid();

// The current UTC time with quarter milliseconds (milliseconds / 4).
Timestamp timestampNow();
// A UTC calendar time and milliseconds as a timestamp.
Timestamp toTimestamp(const std::tm& utc, int milliseconds);

} // namespace mxf
