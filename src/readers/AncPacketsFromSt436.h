#pragma once
// The ancillary packets of an SMPTE ST 436 ANC data element, as pictures carry them
// (FrameBufferMetadata): per packet DID, SDID, the line number as stored, the data count and the
// user data words.

#include "buffers/TessarayFrameBuffer.h"

#include <cstdint>
#include <span>
#include <vector>

// The packets, in element order, while each lies whole in the element and the result stays
// within `limit` bytes; a packet whose stated sizes run past the element ends the run.
std::vector<uint8_t> unpackAncPacketsSt436(std::span<const uint8_t> element, size_t limit);

// Gives `picture` the packets of its frame's element as its ancillary data (a block of
// kAncillaryBlockSize bytes); an element without whole packets leaves the picture as it is.
void attachAncPacketsSt436(std::span<const uint8_t> element, TessarayFrameBuffer& picture);
