/*
 * Maps connector numbers to names and channel positions, with a range check before the table
 * lookup or the arithmetic.
 */
#include "videoio/RouteConnectors.h"

namespace {

constexpr const char* kNames[] = {"invalid",  "input_a",  "input_b",  "input_c",  "input_d", "input_e",
                                  "output_a", "output_b", "output_c", "output_d", "output_e"};

bool isValidConnector(int32_t connector)
{
    return connector >= kFirstInputConnector && connector < kFirstOutputConnector + kConnectorsPerGroup;
}

} // namespace

const char* connectorName(int32_t connector)
{
    return kNames[isValidConnector(connector) ? connector : 0];
}

int32_t connectorChannel(int32_t connector)
{
    // Both groups have five entries, so one remainder serves: 6 gives 5 % 5 = 0 and 10 gives 9 % 5
    // = 4.
    return isValidConnector(connector) ? (connector - 1) % kConnectorsPerGroup : 0;
}

bool isInputConnector(int32_t connector)
{
    return connector >= kFirstInputConnector && connector < kFirstOutputConnector;
}
