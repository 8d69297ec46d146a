#pragma once
// The role of one encoder of a channel in the hardware mode: its names, whether it is a master
// or a proxy, whether it records H.264 only (and on the GPU), the picture size class of a
// scaled encoder and the eye of a 3D pair. The project chooses it; the encoder keeps a copy.

#include <string>

struct EncoderDescriptor {
    std::string profile; // long role name, the encoder's name while the operator gives none
    std::string shortProfile;
    std::string tag; // what file naming puts for "%x": "proxy" for proxy encoders
    bool isMaster = false; // only a master offers or keeps "avcintra" and "xavc"
    bool isProxy = false;
    bool isH264Only = false;
    bool useGpu = false; // with isH264Only: the GPU H.264 encoder
    int frameSizeScale = 0; // 4 (4K, UHD), 2 (2K, HD), 1 (H.264 proxy of 4K work), 0 follows the input
    int eye = 0; // 0 none, 1 left, 2 right
};
