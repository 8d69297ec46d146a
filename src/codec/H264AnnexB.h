#pragma once
// The H.264 byte forms the decoders take in: a movie track's 'avcC' record and its
// length-prefixed samples are turned into the Annex B byte stream (4-byte start codes) that
// every engine below parses. Every length is checked against the bytes really there.

#include <cstddef>
#include <cstdint>
#include <vector>

// Appends the parameter sets of an 'avcC' body to `out`, each behind 00 00 00 01. False when the
// record's version is not 1, a set or a count runs past the end of the record, or no set is
// there. A record with sequence parameter sets and no picture parameter set is accepted.
bool avcConfigToAnnexB(const uint8_t* config, int configSize, std::vector<uint8_t>& out);

// Appends a sample of 4-byte-length-prefixed NAL units to `out` with each length turned into a
// start code. Where a length runs past the sample, or fewer than 5 bytes are left, the rest is
// appended as it is and the engine's parser judges it.
void lengthPrefixedToAnnexB(const uint8_t* data, size_t size, std::vector<uint8_t>& out);

// The parameter-set bytes a decoder restarts from. Length-prefixed input: the sets of `config`,
// unless `header` already holds bytes (given by setHeader). Annex B input: the sequence and
// picture parameter sets found in `firstFrame` are appended. Either way an access unit
// delimiter closes the header. False when the record gives no set.
bool buildH264Header(bool annexB, const uint8_t* config, int configSize, const uint8_t* firstFrame,
                     int firstFrameSize, std::vector<uint8_t>& header);
