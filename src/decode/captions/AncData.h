#pragma once
// The ancillary (SMPTE 291) packets of one frame in their packed form, as frames carry them
// from inputs and readers to writers and outputs: packets back to back, each DID, SDID, line
// number (two bytes, high first), data count and the data bytes (the low eight bits of each
// word). The packet checksum word is not kept.
//
// `AncData` is the working record that fills such a stream: from the ancillary lines of a
// 10-bit picture, and with the time packet that carries a time of day to the millisecond and
// the day of the year.

#include <cstddef>
#include <cstdint>

struct AncData {
    static constexpr int32_t kFormatV210 = 3; // 16 bytes per six pixels; the only format scanned
    static constexpr int32_t kCaptionLine = 18;

    uint8_t* buffer = nullptr; // the packed stream
    int32_t length = 0;        // bytes of it in use
    int32_t lineFormat = 0;    // kFormatV210, or 1 for 8-bit lines
    int32_t lineCount = 0;     // ancillary lines handed in
    int32_t lineNumber = 0;    // recorded with the next packet written
    int32_t capacity = 0;      // bytes of `buffer`
    int32_t lineBytes = 0;     // from one line to the next
    int32_t firstLine = 0;     // line number of the first line of the first field
    int32_t fieldShift = 0;    // 1 when the lines of the two fields alternate
    int32_t secondFieldOffset = 0; // added to the line numbers of the second field

    // Appends the packets of the lines whose luma starts with an ancillary data flag, each
    // numbered by its line (or line 18 with `forceCaptionLine`), and returns `length`. A line
    // ends at the first gap between packets or at a packet cut by the line's end; the scan ends
    // at the first packet that the buffer cannot take whole. 0 for lines that are not 10-bit.
    int32_t parseFromLines(const uint8_t* lines, bool forceCaptionLine);

    // Writes the time packet (on `lineNumber`) over the first one among the packets before
    // `end`, or at `end`, and cuts the stream after it; returns the new `length`, or the old one
    // when the 22 bytes do not fit in the buffer.
    int32_t setTimePacket(int32_t end, int hours, int minutes, int seconds, int milliseconds, int dayOfYear);
};

constexpr int32_t kTimePacketBytes = 22;

struct AncTime {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int milliseconds = 0;
    int dayOfYear = 0;
};

// The time of the first time packet of a packed stream; all zeros when there is none or it is
// cut short.
AncTime readTimePacket(const uint8_t* stream, int32_t size);

// The CRC of a time packet: MSB first, polynomial 0x1021, register from 0xFFFF, with 16 zero
// bits shifted in after the message.
uint16_t timePacketCrc(const uint8_t* bytes, size_t count);

// Where a packet's data is in a packed stream.
struct AncPacketSpan {
    int32_t offset = 0;
    int32_t count = 0;
};

// The data of the first caption packet (DID 0x61 with SDID 1 or 2, or DID 0x80).
bool findCaptionPacket(const uint8_t* stream, int32_t size, AncPacketSpan& found);
// The first packet with DID 0xF0: its start, and its data count plus 3.
bool findPacketWithDidF0(const uint8_t* stream, int32_t size, AncPacketSpan& found);
