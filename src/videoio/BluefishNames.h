#pragma once
// Names of the card library's video modes, routing elements and crosspoint link types, for log
// lines only.

#include <cstdint>
#include <string>

// "Invalid video mode" for an unknown id.
std::string getBluefishVideoModeName(uint32_t mode);
// "UNKNOWN" for an element or link type without a name.
std::string getBluefishRoutingElementName(uint32_t element);
std::string getBluefishLinkName(uint32_t link);
