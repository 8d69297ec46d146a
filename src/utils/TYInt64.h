#pragma once
// The 64-bit id of a clip-database record as signals and slots spell it. The interface
// registers the name as a Qt metatype, so queued connections that name it can carry it.

#include <cstdint>

using TYInt64 = int64_t;
