#include "sdk/ntv2/NTV2SignalRouter.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<NTV2OutputCrosspointID, 8> kSdiInputs{1, 2, 48, 49, 69, 70, 73, 74};
constexpr std::array<NTV2OutputCrosspointID, 8> kFrameStores{8, 15, 36, 37, 81, 82, 83, 84};
constexpr std::array<NTV2OutputCrosspointID, 8> kCscs{5, 16, 58, 60, 44, 89, 91, 93};
constexpr NTV2OutputCrosspointID kRgbBit = 0x80;

// Input crosspoints of this library's own numbering; SDI outputs are 45 + 2k.
constexpr NTV2InputCrosspointID kFrameBufferInput1 = 1; // frame buffers 1-8: 1-8
constexpr NTV2InputCrosspointID kCscInput1 = 10;        // colour converters 1-8: 10-17
constexpr NTV2InputCrosspointID k4KDCInput1 = 20;       // down-converter quadrants 1-4: 20-23
constexpr NTV2InputCrosspointID kSdiOutInput1 = 45;

NTV2OutputCrosspointID pick(const std::array<NTV2OutputCrosspointID, 8>& table, NTV2Channel c)
{
    return c < table.size() ? table[c] : kNTV2XptBlack;
}

} // namespace

bool CNTV2SignalRouter::AddConnection(NTV2InputCrosspointID input, NTV2OutputCrosspointID output)
{
    std::erase_if(connections_, [&](const Connection& c) { return c.input == input; });
    connections_.push_back({input, output});
    return true;
}

NTV2OutputCrosspointID ntv2SdiInputCrosspoint(NTV2Channel c)
{
    return pick(kSdiInputs, c);
}

NTV2OutputCrosspointID ntv2FrameStoreCrosspoint(NTV2Channel c, bool rgb)
{
    return pick(kFrameStores, c) | (rgb && c < 8 ? kRgbBit : 0);
}

NTV2OutputCrosspointID ntv2CscCrosspoint(NTV2Channel c, bool rgb)
{
    return pick(kCscs, c) | (rgb && c < 8 ? kRgbBit : 0);
}

// clang-format off
NTV2InputCrosspointID GetFrameBuffer1InputSelectEntry() { return kFrameBufferInput1; }
NTV2InputCrosspointID GetFrameBuffer2InputSelectEntry() { return kFrameBufferInput1 + 1; }
NTV2InputCrosspointID GetFrameBuffer3InputSelectEntry() { return kFrameBufferInput1 + 2; }
NTV2InputCrosspointID GetFrameBuffer4InputSelectEntry() { return kFrameBufferInput1 + 3; }
NTV2InputCrosspointID GetFrameBuffer5InputSelectEntry() { return kFrameBufferInput1 + 4; }
NTV2InputCrosspointID GetFrameBuffer6InputSelectEntry() { return kFrameBufferInput1 + 5; }
NTV2InputCrosspointID GetFrameBuffer7InputSelectEntry() { return kFrameBufferInput1 + 6; }
NTV2InputCrosspointID GetFrameBuffer8InputSelectEntry() { return kFrameBufferInput1 + 7; }
NTV2InputCrosspointID GetCSC1VidInputSelectEntry() { return kCscInput1; }
NTV2InputCrosspointID GetCSC2VidInputSelectEntry() { return kCscInput1 + 1; }
NTV2InputCrosspointID GetCSC3VidInputSelectEntry() { return kCscInput1 + 2; }
NTV2InputCrosspointID GetCSC4VidInputSelectEntry() { return kCscInput1 + 3; }
NTV2InputCrosspointID GetCSC5VidInputSelectEntry() { return kCscInput1 + 4; }
NTV2InputCrosspointID GetCSC6VidInputSelectEntry() { return kCscInput1 + 5; }
NTV2InputCrosspointID GetCSC7VidInputSelectEntry() { return kCscInput1 + 6; }
NTV2InputCrosspointID GetCSC8VidInputSelectEntry() { return kCscInput1 + 7; }
NTV2InputCrosspointID GetSDIOut1InputSelectEntry() { return kSdiOutInput1; }
NTV2InputCrosspointID GetSDIOut2InputSelectEntry() { return kSdiOutInput1 + 2; }
NTV2InputCrosspointID GetSDIOut3InputSelectEntry() { return kSdiOutInput1 + 4; }
NTV2InputCrosspointID GetSDIOut4InputSelectEntry() { return kSdiOutInput1 + 6; }
NTV2InputCrosspointID GetSDIOut5InputSelectEntry() { return kSdiOutInput1 + 8; }
NTV2InputCrosspointID GetSDIOut6InputSelectEntry() { return kSdiOutInput1 + 10; }
NTV2InputCrosspointID GetSDIOut7InputSelectEntry() { return kSdiOutInput1 + 12; }
NTV2InputCrosspointID GetSDIOut8InputSelectEntry() { return kSdiOutInput1 + 14; }
NTV2InputCrosspointID GetXpt4KDCQ1InputSelectEntry() { return k4KDCInput1; }
NTV2InputCrosspointID GetXpt4KDCQ2InputSelectEntry() { return k4KDCInput1 + 1; }
NTV2InputCrosspointID GetXpt4KDCQ3InputSelectEntry() { return k4KDCInput1 + 2; }
NTV2InputCrosspointID GetXpt4KDCQ4InputSelectEntry() { return k4KDCInput1 + 3; }
NTV2InputCrosspointID GetHDMIOutInputSelectEntry() { return 101; }
NTV2InputCrosspointID GetAnalogOutInputSelectEntry() { return 118; }
// clang-format on
