#pragma once
// Signal routes inside the card: each input crosspoint (a destination: a frame store's input,
// a colour converter's input, an SDI output...) takes one output crosspoint (a source: an SDI
// input, a frame store's output...). A router collects connections; CNTV2Card::ApplySignalRoute
// puts them on the card, where they decide what each SDI output shows: the frames of the frame
// store it is reached from (through colour converters and the 4K down-converter too), or black
// when no route leads back to a frame store. Inputs reach their frame stores whatever the routes.

#include "sdk/ntv2/NTV2Types.h"

#include <vector>

class CNTV2SignalRouter {
public:
    struct Connection {
        NTV2InputCrosspointID input;
        NTV2OutputCrosspointID output;
        bool operator==(const Connection&) const = default;
    };

    // A later connection to the same input replaces the earlier one.
    bool AddConnection(NTV2InputCrosspointID input, NTV2OutputCrosspointID output);
    void Reset() { connections_.clear(); }
    const std::vector<Connection>& connections() const { return connections_; }

private:
    std::vector<Connection> connections_;
};

// Output crosspoints (sources), channel c = 0-7.
NTV2OutputCrosspointID ntv2SdiInputCrosspoint(NTV2Channel c);         // 1, 2, 48, 49, 69, 70, 73, 74
NTV2OutputCrosspointID ntv2FrameStoreCrosspoint(NTV2Channel c, bool rgb); // YUV 8, 15, 36, 37, 81-84; RGB +128
NTV2OutputCrosspointID ntv2CscCrosspoint(NTV2Channel c, bool rgb);    // YUV 5, 16, 58, 60, 44, 89, 91, 93; RGB +128
constexpr NTV2OutputCrosspointID kNTV2Xpt4KDownConverterOut = 68;
constexpr NTV2OutputCrosspointID kNTV2XptBlack = 0;

// Input crosspoints (destinations).
NTV2InputCrosspointID GetFrameBuffer1InputSelectEntry();
NTV2InputCrosspointID GetFrameBuffer2InputSelectEntry();
NTV2InputCrosspointID GetFrameBuffer3InputSelectEntry();
NTV2InputCrosspointID GetFrameBuffer4InputSelectEntry();
NTV2InputCrosspointID GetFrameBuffer5InputSelectEntry();
NTV2InputCrosspointID GetFrameBuffer6InputSelectEntry();
NTV2InputCrosspointID GetFrameBuffer7InputSelectEntry();
NTV2InputCrosspointID GetFrameBuffer8InputSelectEntry();
NTV2InputCrosspointID GetCSC1VidInputSelectEntry();
NTV2InputCrosspointID GetCSC2VidInputSelectEntry();
NTV2InputCrosspointID GetCSC3VidInputSelectEntry();
NTV2InputCrosspointID GetCSC4VidInputSelectEntry();
NTV2InputCrosspointID GetCSC5VidInputSelectEntry();
NTV2InputCrosspointID GetCSC6VidInputSelectEntry();
NTV2InputCrosspointID GetCSC7VidInputSelectEntry();
NTV2InputCrosspointID GetCSC8VidInputSelectEntry();
// SDI output k takes input crosspoint 43 + 2k: 45, 47, ..., 59.
NTV2InputCrosspointID GetSDIOut1InputSelectEntry();
NTV2InputCrosspointID GetSDIOut2InputSelectEntry();
NTV2InputCrosspointID GetSDIOut3InputSelectEntry();
NTV2InputCrosspointID GetSDIOut4InputSelectEntry();
NTV2InputCrosspointID GetSDIOut5InputSelectEntry();
NTV2InputCrosspointID GetSDIOut6InputSelectEntry();
NTV2InputCrosspointID GetSDIOut7InputSelectEntry();
NTV2InputCrosspointID GetSDIOut8InputSelectEntry();
NTV2InputCrosspointID GetXpt4KDCQ1InputSelectEntry();
NTV2InputCrosspointID GetXpt4KDCQ2InputSelectEntry();
NTV2InputCrosspointID GetXpt4KDCQ3InputSelectEntry();
NTV2InputCrosspointID GetXpt4KDCQ4InputSelectEntry();
NTV2InputCrosspointID GetHDMIOutInputSelectEntry();   // 101
NTV2InputCrosspointID GetAnalogOutInputSelectEntry(); // 118
