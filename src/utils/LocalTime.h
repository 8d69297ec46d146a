#pragma once
// A UTC calendar time as the machine's local clock shows it.

#include "utils/SystemTime.h"

// The UTC time in the machine's time zone, milliseconds kept; the UTC time itself when the C
// library cannot convert it.
SystemTime toLocalTime(const SystemTime& utc);
