/*
 * Maps three numberings of the card, its input channels, output channels and connector ids, onto a
 * common port number from 0 to 3, with -1 for values that have no port.
 */
#include "sdk/bluefish/BlueTypes.h"

int blueInputPort(uint32_t inputChannel)
{
    return inputChannel >= 2 && inputChannel <= 5 ? static_cast<int>(inputChannel - 2) : -1;
}

int blueOutputPort(uint32_t outputChannel)
{
    switch (outputChannel) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 6:
        return 2;
    case 7:
        return 3;
    default:
        return -1;
    }
}

int blueConnectorPort(uint32_t connectorId)
{
    switch (connectorId) {
    case 202:
        return 0;
    case 203:
        return 1;
    case 303:
        return 2;
    case 304:
        return 3;
    default:
        return -1;
    }
}
