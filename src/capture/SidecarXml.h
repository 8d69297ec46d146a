#pragma once
// The XML description written beside each closed media file for archives and asset systems
// that ingest one. The encoder's XML mode picks the layout: a Marquis clip list (1), our own
// description (2), a Vidispine metadata document (4) or an archive record (5); modes 0 and 3
// (AS-11, whose metadata goes into the MXF file) write none.
//
// Every value goes through the XML writer as text, so names and metadata holding "&", "<" or
// quotes are escaped, and control characters XML cannot hold are left out, so the file stays
// well formed. Files start with a UTF-8 byte-order mark
// and the declaration, one element a line, indented by tabs.

#include "encode/TessarayEncoderParams.h"
#include "utils/TYDbTakeInfo.h"
#include "utils/TessarayTimecode.h"
#include "writers/TessarayMediaFileWriter.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// The values of the encoder parameters' generateXML.
namespace TsyXmlMode {
constexpr int32_t Off = 0;
constexpr int32_t Msg = 1; // Marquis clip list
constexpr int32_t Tessaray = 2; // our own description
constexpr int32_t As11 = 3; // in the MXF file, no sidecar
constexpr int32_t Vizuzore = 4; // Vidispine metadata document
constexpr int32_t Doze = 5; // archive record
} // namespace TsyXmlMode

// One closed media file as its write manager knows it.
struct SidecarSource {
    std::string path; // the media file (the folder, for folder formats)
    TYDbTakeInfo take;
    TessarayTimecode start; // the file's own start, end and duration
    TessarayTimecode end;
    TessarayTimecode duration;
    // The trigger timer's marks, when taken during the recording.
    std::optional<TessarayTimecode> triggerStart;
    std::optional<TessarayTimecode> triggerEnd;
    std::optional<TessarayTimecode> triggerTimerIn;
    std::optional<TessarayTimecode> triggerTimerOut;
    std::vector<WriterFileEntry> files;
    std::map<std::string, std::string> customMetadata; // template token -> text
    TessarayEncoderParams encoder;
};

// Where the sidecar of a media file goes: the media path with the extension "xml", in the
// encoder's XMLPath folder instead when overrideXMLPath is set and XMLPath is not empty.
std::string sidecarXmlPath(const std::string& mediaPath, const TessarayEncoderParams& encoder);

// Writes (or replaces) the sidecar of the source's XML mode. True when written or when the
// mode asks for none; false when the file could not be written.
bool writeSidecarXml(const SidecarSource& source);
