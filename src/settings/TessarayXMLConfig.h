#pragma once
// The playlist file (".cpl"): an XML tree under the root "tessaray" holding one "playlist"
// element with the playlist record's fields, then a "clips" element with one "clip" per entry,
// first the single media files, then the still-image sequences. Every value is an element's
// text; enumerations are written by their lower-case names. The order of the entries in the
// playlist is carried by each entry's "position", not by the order of the elements.

#include "base/TessarayResult.h"
#include "utils/PlaylistEntry.h"
#include "utils/TYDbPlaylistInfo.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

class XmlDocument;

// Builds the playlist tree as the document's top element; always 0.
TessarayResult makePlaylistXML(XmlDocument& document, const TYDbPlaylistInfo& info,
                               const std::vector<PlaylistClipEntry>& clips,
                               const std::vector<PlaylistSequenceEntry>& sequences);
// Writes the playlist file (atomically); TSY_E_FAIL when it cannot be written.
TessarayResult writePlaylistXMLFile(const std::string& path, const TYDbPlaylistInfo& info,
                                    const std::vector<PlaylistClipEntry>& clips,
                                    const std::vector<PlaylistSequenceEntry>& sequences);
// Appends one single-file clip to an existing playlist file; TSY_E_FAIL, and the file
// unchanged, when it cannot be parsed or has no "playlist"/"clips" element.
TessarayResult addClipToPlaylistXMLFile(const std::string& path, const PlaylistClipEntry& entry);

// Reads the record from a "playlist" element; TSY_E_FAIL, the record unchanged, without a
// "name". A missing or unreadable field takes its file default; `id` and `path_id` are kept.
TessarayResult loadPlaylistInfoFromXMLNode(pugi::xml_node playlist, TYDbPlaylistInfo& info);
TessarayResult loadPlaylistInfoFromXMLFile(const std::string& path, TYDbPlaylistInfo& info);
// Reads the record and both entry lists, each sorted by position. An entry without one of its
// required elements is left out; a file that cannot be parsed leaves every output unchanged.
TessarayResult loadPlaylistFromXMLFile(const std::string& path, std::vector<PlaylistClipEntry>& clips,
                                       std::vector<PlaylistSequenceEntry>& sequences, TYDbPlaylistInfo& info);

// Strict conversions of a whole text (an optional sign and decimal digits, nothing else; a
// boolean must be 0 or 1). No text logs a line; either failure returns false and leaves `value`.
bool parseValue(const char* text, bool& value);
bool parseValue(const char* text, int32_t& value);
bool parseValue(const char* text, int64_t& value);
