#pragma once
// Rig files: the JSON description of the virtual boards, named by the prefs.ini key
// "vcard_rig" (no key: the built-in default rig of one DeckLink-shaped board with four
// inputs fed by test signals and four outputs captured to memory).
//
//   {
//     "boards": [
//       {
//         "maker": "decklink",                 // "decklink" (default), "aja" or "bluefish"
//         "model": "Tessaray Virtual 4x4",     // the model name the facade reports
//         "clock": "realtime",                 // or "manual" (tests advance it)
//         "inputConnections": ["sdi", "hdmi"], // sdi, hdmi, optical-sdi, component, composite, s-video
//         "outputConnections": ["sdi", "hdmi"],
//         "maxAudioChannels": 16,              // 2, 8 or 16
//         "formatDetection": true,             // the board reports format changes
//         "genlocked": true,                   // the reference input is locked
//         "stereo3D": false,                   // inputs can carry a right eye
//         "identity": { "cardType": 33, "cardMode": 1, "firmwareVersion": 30,   // maker "bluefish":
//                       "videoModes": [8, 11], "memoryFormats": [3, 8],       // what the card reports
//                       "aesChannels": 8, "sdiAudioInput": 1, "svideoInput": -1, "componentInput": 0,
//                       "coreTemperature": 45, "boardTemperature": 35, "fan": 4 },
//         "inputs": [
//           { "source": "bars", "timecode": "01:00:00:00", "format": "auto",
//             "script": [ { "at": 100, "event": "loss", "ticks": 20 },
//                         { "at": 200, "event": "format", "format": "1080i50" },
//                         { "at": 300, "event": "skip", "ticks": 2 } ] },
//           { "source": "file", "path": "/media/clip.mov" },
//           { "source": "loopback", "output": 0 },
//           { "source": "none" },
//           { "source": "bars", "format": "2048x1080p25", "quadrant": 1, "link": 2 }  // square division;
//                                               // "link": the link type a Bluefish-shaped card reports
//         ],
//         "outputs": [ { "sink": "memory", "depth": 4 }, { "sink": "disk", "folder": "/tmp/aired" } ],
//         "aja": { "deviceId": 274093057, "videoFormats": [1, 10, 18], "audioSources": ["isdi", "iaes"],
//                  "aesChannels": 8, "upConverters": 0, "downConverters": 0, "multiFormat": true,
//                  "bidirectionalSdi": false, "audioDelay": true, "can4K": true,
//                  "audioStreams": -1, "cscs": -1 }   // what an "aja" board reports (AjaIdentity.h)
//       }
//     ]
//   }
//
// Every key is optional except the sources' own ("path", "output"); "format" names a format as
// VideoFormat.h does ("auto": the signal follows what the input is set to). Unknown keys and
// values of the wrong type are refused, naming where they are ("boards[0].inputs[2].source").

#include "sdk/vcard/RigDescription.h"

#include <optional>
#include <string>

namespace vcard {

constexpr const char* kRigPrefsKey = "vcard_rig";
constexpr int kMaxBoards = 16;
constexpr int kMaxPorts = 16;

RigDescription defaultRigDescription();
std::optional<RigDescription> parseRigJson(const std::string& text, std::string& error);
std::optional<RigDescription> readRigFile(const std::string& path, std::string& error);

} // namespace vcard
