#pragma once
// The description of a rig of virtual boards, as read from a rig file (see RigFile.h).

#include "sdk/vcard/AjaIdentity.h"
#include "sdk/vcard/InputPort.h"

#include <string>
#include <vector>

namespace vcard {

// Connector bits of video inputs and outputs.
enum Connector : uint32_t {
    kConnectorSdi = 0x1,
    kConnectorHdmi = 0x2,
    kConnectorOpticalSdi = 0x4,
    kConnectorComponent = 0x8,
    kConnectorComposite = 0x10,
    kConnectorSVideo = 0x20,
};

enum class SourceKind { Bars, File, Loopback, None };
enum class SinkKind { Memory, Disk };

struct InputDescription {
    SourceKind source = SourceKind::Bars;
    std::optional<VideoFormat> format; // nothing: the signal follows the input's configuration
    std::string path;                  // media file of a file source
    int loopbackOutput = 0;            // output index of a loopback source
    std::string startTimecode = "01:00:00:00";
    std::vector<ScriptEvent> script;
};

struct OutputDescription {
    SinkKind sink = SinkKind::Memory;
    size_t depth = 4;   // frames a memory sink keeps
    std::string folder; // where a disk sink writes
};

struct BoardDescription {
    std::string maker = "decklink"; // "decklink", "aja" or "bluefish": which facade lists the board
    std::string model = "Tessaray Virtual 4x4";
    bool manualClock = false;
    uint32_t inputConnections = kConnectorSdi | kConnectorHdmi;
    uint32_t outputConnections = kConnectorSdi | kConnectorHdmi;
    int maxAudioChannels = 16;
    bool formatDetection = true;
    bool genlocked = true;
    bool stereo3D = false;
    std::vector<InputDescription> inputs;
    std::vector<OutputDescription> outputs;
    AjaIdentity aja; // boards of maker "aja"
};

struct RigDescription {
    std::vector<BoardDescription> boards;
};

} // namespace vcard
