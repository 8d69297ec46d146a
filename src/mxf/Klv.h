#pragma once
// KLV coding: BER lengths, reading and writing key-length pairs, and fill items.
//
// A BER length is either the short form (one byte below 0x80) or the long form: 0x80 + n and
// n big-endian bytes (n up to 8). "llen" is the size of the whole length field, 1 to 9 bytes.
// Writers use at least the file's minimum llen (MxfFile::minLlen) so that lengths can be
// patched in place later.

#include "mxf/MxfFile.h"
#include "mxf/MxfTypes.h"

#include <cstdint>

namespace mxf {

constexpr uint8_t kMaxLlen = 9;

// The smallest llen that holds `length`.
uint8_t minBerLlen(uint64_t length);
// Encodes `length` in exactly `llen` bytes into `out`; false when it does not fit.
bool encodeBer(uint64_t length, uint8_t llen, uint8_t* out);
// Decodes a length from `available` bytes; false when malformed (indefinite form 0x80, more
// than 8 length bytes, a value of 2^63 or more) or cut short.
bool decodeBer(const uint8_t* data, size_t available, uint64_t* length, uint8_t* llen);

// A key and its length from `available` bytes in memory; false when cut short or malformed.
bool decodeKl(const uint8_t* data, size_t available, Key* key, uint8_t* llen, uint64_t* length);
// Reads a key and its length. The value is not checked against the file: see valueFits.
bool readKl(MxfFile& file, Key* key, uint8_t* llen, uint64_t* length);
// Reads KLs, skipping fill items (either fill key version), up to the first other one.
bool readNextNonFillerKl(MxfFile& file, Key* key, uint8_t* llen, uint64_t* length);
// Skips a value by seeking over it.
bool skipValue(MxfFile& file, uint64_t length);
// Whether `length` bytes from the current position lie inside the file.
bool valueFits(MxfFile& file, uint64_t length);

// The llen a writer uses for `length` in this file: at least its minimum.
uint8_t writeLlen(const MxfFile& file, uint64_t length);
bool writeBer(MxfFile& file, uint64_t length, uint8_t llen);
// Key and length with the file's minimum llen (longer when the length needs it).
bool writeKl(MxfFile& file, const Key& key, uint64_t length);
// Key and length in exactly `llen` bytes, for lengths patched later.
bool writeFixedKl(MxfFile& file, const Key& key, uint8_t llen, uint64_t length);

// One fill item of `totalSize` bytes, key and length included; it must be at least
// 16 + the file's minimum llen.
bool writeFill(MxfFile& file, uint64_t totalSize);
// Pads with one fill item so that the position, counted from `partitionStart` (the file
// position of the current partition pack), reaches the next multiple of `kagSize`. A gap
// too small for a fill item grows by whole KAGs. KAG 0 or 1 writes nothing.
bool fillToKag(MxfFile& file, int64_t partitionStart, uint32_t kagSize);
// Pads with one fill item up to the file position `position`; false when already past it or
// when the gap is too small for a fill item.
bool fillToPosition(MxfFile& file, int64_t position);
// Reserves at least `size` bytes with one fill item that ends on a KAG boundary (counted
// from `partitionStart`); with KAG 1 the item is exactly `size` bytes.
bool allocateSpaceToKag(MxfFile& file, int64_t partitionStart, uint32_t kagSize, uint64_t size);

} // namespace mxf
