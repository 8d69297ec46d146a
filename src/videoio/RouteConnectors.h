#pragma once
// The connectors that routes join: 1 to 5 the inputs "input_a" to "input_e", 6 to 10 the
// outputs "output_a" to "output_e". The names appear in stored preference keys and in log
// lines, so they never change.

#include <cstdint>

constexpr int32_t kFirstInputConnector = 1;
constexpr int32_t kFirstOutputConnector = 6;
constexpr int32_t kConnectorsPerGroup = 5;

// "invalid" for 0 and any number outside 1 to 10.
const char* connectorName(int32_t connector);
// The position within its group (0 to 4); 0 for an invalid connector.
int32_t connectorChannel(int32_t connector);
bool isInputConnector(int32_t connector);
