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
    // Square division: 0-3 makes the input carry that quadrant (top left, top right, bottom
    // left, bottom right) of a source of twice the width and height; `format` stays the
    // quadrant's format. -1: the whole picture.
    int quadrant = -1;
    // What a Bluefish-shaped card answers for the input's link: 1 single link, 2 3G, 3 dual
    // link; 0 follows the input's memory format and the signal (3 for RGB, 2 for 1080 and 2K
    // at 50 fps and above, else 1).
    int linkType = 0;
};

struct OutputDescription {
    SinkKind sink = SinkKind::Memory;
    size_t depth = 4;   // frames a memory sink keeps
    std::string folder; // where a disk sink writes
};

// The identity and health a Bluefish-shaped board reports; a 2-input 2-output card at normal
// temperature unless the rig says otherwise.
struct CardIdentity {
    int32_t cardType = 33;
    int32_t hdSubType = 0;
    int32_t cardMode = 1; // firmware variant: 1 2i2o, 2 1i3o, 3 0i4o, 4 4i0o, 5 0i1o, 6 none
    int32_t firmwareVersion = 30;
    std::vector<uint32_t> videoModes;    // empty: every mode 0-41 but 14, 15 and 32
    std::vector<uint32_t> memoryFormats; // empty: 3, 5, 8, 11
    int32_t aesChannels = 8;
    int32_t sdiAudioInput = 1; // -1: no SDI input with embedded audio
    int32_t svideoInput = -1;
    int32_t componentInput = 0;
    uint32_t coreTemperature = 45; // degrees, 0-255
    uint32_t boardTemperature = 35;
    uint32_t fan = 4; // the fan byte of the health word; readers take (word x 60) >> 24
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
    CardIdentity identity; // boards of maker "bluefish"
    std::vector<InputDescription> inputs;
    std::vector<OutputDescription> outputs;
    AjaIdentity aja; // boards of maker "aja"
};

struct RigDescription {
    std::vector<BoardDescription> boards;
};

} // namespace vcard
