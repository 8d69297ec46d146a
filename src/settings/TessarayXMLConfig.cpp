/*
 * Converts playlists between the program's records and their XML file. Writing builds the complete
 * tree in an XmlDocument and saves it; adding a clip loads the file, appends one element and saves
 * the whole document again. Reading checks the root, fills the playlist record first, then
 * collects the entries and sorts each list by position. Both directions share the enum name tables
 * and spell out the same element names, so a name changed on one side must change on the other.
 * Number conversion leaves its target alone on failure, so callers set a default first or drop the
 * entry.
 */
#include "settings/TessarayXMLConfig.h"

#include "settings/EnumNameTables.h"
#include "settings/XmlDocument.h"
#include "settings/XmlNodes.h"

#include "base/TessarayDbg.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

namespace {

// Used both to create the root and to recognise it on loading.
constexpr const char* kRootName = "tessaray";

// The table's name of a code; empty for a code the table does not hold.
std::string enumText(const EnumNameTable& table, int32_t code)
{
    // A code without a name is written as an empty text, which enumCode later reads as -1.
    const std::string* name = table.findByValue(code);
    return name ? *name : std::string();
}

// The code of an element's text: -1 without text, 0 for a name the table does not hold.
int32_t enumCode(const EnumNameTable& table, pugi::xml_node element)
{
    std::string text = xmlText(element);
    if (text.empty())
        return -1;
    // The names are looked up in lower case, so capitals in a file do not matter. The unsigned
    // char parameter is needed because tolower is undefined for negative values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return table.findByName(text).value_or(0);
}

// Converts the whole text at the width of the target type and assigns only at the end, so a failed
// conversion keeps the caller's default.
template <typename Integer>
bool parseInteger(const char* text, Integer& value)
{
    // Null comes from a missing element and "" from an element without text; both end here.
    if (!text || !*text) {
        TSY_LOG("%s: no value string provided", "parseValue");
        return false;
    }
    // "+12" loses its plus and reads as 12. "+-5" keeps it and is refused rather than read as -5,
    // and a lone "+" fails as well.
    const char* first = text;
    const char* last = text + std::strlen(text);
    // from_chars takes a minus sign but not a plus sign.
    if (*first == '+' && first + 1 < last && first[1] != '-')
        ++first;
    Integer parsed = 0;
    const auto [end, error] = std::from_chars(first, last, parsed, 10);
    // The first test catches text without leading digits and overflow, such as 3000000000 for 32
    // bits; the second catches leftovers, as in "12a" or "12 ".
    if (error != std::errc() || end != last)
        return false;
    value = parsed;
    return true;
}

// Keeps a missing element (null) apart from an empty one (""). The pointer refers into the
// document and is valid only while that lives.
const char* textOf(pugi::xml_node element)
{
    return element ? element.child_value() : nullptr;
}

// The document's top element when it is the playlist root; empty otherwise.
pugi::xml_node playlistRoot(const XmlDocument& document)
{
    // The node type test skips an XML declaration or comments ahead of the root. Only the first
    // element counts, even if a later one has the right name.
    const pugi::xml_node top = document.root().find_child([](pugi::xml_node node) {
        return node.type() == pugi::node_element;
    });
    return top && xmlNameEquals(top.name(), kRootName) ? top : pugi::xml_node();
}

// A well-formed file with another root fails just like a broken one, so after true the root can be
// fetched without a further check.
bool parsePlaylistFile(const std::string& path, XmlDocument& document, const char* caller)
{
    if (!document.loadFile(QString::fromStdString(path)) || !playlistRoot(document)) {
        TSY_LOG("%s: error while parsing %s", caller, path.c_str());
        return false;
    }
    return true;
}

// Writes the two values that the boolean parseValue accepts.
void addBool(pugi::xml_node parent, const char* name, bool value)
{
    xmlAddTextChild(parent, name, value ? "1" : "0");
}

void addInt(pugi::xml_node parent, const char* name, int64_t value)
{
    xmlAddTextChild(parent, name, std::to_string(value));
}

// "wrapper", "position", "in" and "out": the tail every clip element ends with.
void addEntryTail(pugi::xml_node clip, int32_t wrapper, const PlaylistEntry& entry)
{
    xmlAddTextChild(clip, "wrapper", enumText(wrapperNames, wrapper));
    xmlAddTextChild(clip, "position", std::to_string(uint64_t(entry.position)));
    addInt(clip, "in", entry.in);
    addInt(clip, "out", entry.out);
}

void addClipElement(pugi::xml_node clips, const PlaylistClipEntry& entry)
{
    pugi::xml_node clip = xmlAddChild(clips, "clip");
    xmlAddTextChild(clip, "filename", entry.fileName);
    addEntryTail(clip, entry.take.wrapper, entry);
}

// Takes the wrapper from the first take, or code -1 when there are no takes. The "img_sequence"
// element is what tells the reader that this clip is a sequence.
void addSequenceElement(pugi::xml_node clips, const PlaylistSequenceEntry& entry)
{
    pugi::xml_node clip = xmlAddChild(clips, "clip");
    pugi::xml_node images = xmlAddChild(clip, "img_sequence");
    for (const std::string& name : entry.fileNames)
        xmlAddTextChild(images, "filename", name);
    addEntryTail(clip, entry.takes.empty() ? -1 : entry.takes.front().wrapper, entry);
}

// Reads "wrapper", "position", "in" and "out" of a clip element; false when one is missing or
// does not convert, which leaves the entry out.
bool readEntryTail(pugi::xml_node clip, int32_t& wrapper, PlaylistEntry& entry)
{
    const pugi::xml_node wrapperElement = xmlChild(clip, "wrapper");
    const pugi::xml_node in = xmlChild(clip, "in");
    const pugi::xml_node out = xmlChild(clip, "out");
    const pugi::xml_node position = xmlChild(clip, "position");
    // The results go into locals first, so the entry is touched only after every element was found
    // and converted.
    int32_t inFrame = -1, outFrame = -1, place = -1;
    if (!wrapperElement || !in || !out || !position || !parseValue(textOf(in), inFrame)
        || !parseValue(textOf(out), outFrame) || !parseValue(textOf(position), place))
        return false;
    // An unknown or empty wrapper name does not reject the entry; it becomes 0 or -1.
    wrapper = enumCode(wrapperNames, wrapperElement);
    entry.in = inFrame;
    entry.out = outFrame;
    entry.position = int64_t(uint32_t(place)); // stored zero-extended
    return true;
}

// The sort is not stable: entries with equal positions may end up in either order.
template <typename Entry>
void sortByPosition(std::vector<Entry>& entries)
{
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.position < b.position; });
}

} // namespace

bool parseValue(const char* text, bool& value)
{
    // Read as a number first, so "01" and "+1" also count as true, while "2" and "true" are
    // refused.
    int64_t number = 0;
    if (!parseInteger(text, number) || (number != 0 && number != 1))
        return false;
    value = number == 1;
    return true;
}

bool parseValue(const char* text, int32_t& value)
{
    return parseInteger(text, value);
}

bool parseValue(const char* text, int64_t& value)
{
    return parseInteger(text, value);
}

TessarayResult makePlaylistXML(XmlDocument& document, const TYDbPlaylistInfo& info,
                               const std::vector<PlaylistClipEntry>& clips,
                               const std::vector<PlaylistSequenceEntry>& sequences)
{
    pugi::xml_node playlist = xmlAddChild(document.addTopElement(kRootName), "playlist");
    xmlAddTextChild(playlist, "name", info.name);
    xmlAddTextChild(playlist, "frame_rate", enumText(frameRateNames, info.frame_rate));
    xmlAddTextChild(playlist, "resolution", enumText(resolutionNames, info.resolution));
    addBool(playlist, "drop", info.drop);
    xmlAddTextChild(playlist, "pixel_format", enumText(pixelFormatNames, info.pixel_format));
    // The unsigned count is written as a signed number, because the reader converts it at 32
    // signed bits and casts back: 3000000000 is written as -1294967296 and returns as 3000000000.
    addInt(playlist, "start_tc_frames", int32_t(info.start_tc_frames));
    addInt(playlist, "duration", int32_t(info.duration));
    addBool(playlist, "in_enabled", info.in_enabled);
    addBool(playlist, "out_enabled", info.out_enabled);
    addInt(playlist, "in_frame", info.in_frame);
    addInt(playlist, "out_frame", info.out_frame);
    addBool(playlist, "soundtrack_on", info.soundtrack_on);
    addBool(playlist, "transitions_on", info.transitions_on);
    addBool(playlist, "use_clips_tc", info.use_clips_tc);
    addBool(playlist, "use_psf", info.use_psf);
    pugi::xml_node list = xmlAddChild(playlist, "clips");
    for (const PlaylistClipEntry& entry : clips)
        addClipElement(list, entry);
    for (const PlaylistSequenceEntry& entry : sequences)
        addSequenceElement(list, entry);
    return TSY_OK;
}

TessarayResult writePlaylistXMLFile(const std::string& path, const TYDbPlaylistInfo& info,
                                    const std::vector<PlaylistClipEntry>& clips,
                                    const std::vector<PlaylistSequenceEntry>& sequences)
{
    XmlDocument document;
    makePlaylistXML(document, info, clips, sequences);
    return document.saveFile(QString::fromStdString(path)) ? TSY_OK : TSY_E_FAIL;
}

TessarayResult addClipToPlaylistXMLFile(const std::string& path, const PlaylistClipEntry& entry)
{
    XmlDocument document;
    if (!parsePlaylistFile(path, document, "addClipToPlaylistXMLFile"))
        return TSY_E_FAIL;
    // A missing "playlist" leads to a missing "clips", so the one check below covers both.
    const pugi::xml_node clips = xmlChild(xmlChild(playlistRoot(document), "playlist"), "clips");
    if (!clips)
        return TSY_E_FAIL;
    // The position is written as given; the clips already in the file are not renumbered.
    addClipElement(clips, entry);
    return document.saveFile(QString::fromStdString(path)) ? TSY_OK : TSY_E_FAIL;
}

TessarayResult loadPlaylistInfoFromXMLNode(pugi::xml_node playlist, TYDbPlaylistInfo& info)
{
    const pugi::xml_node name = xmlChild(playlist, "name");
    // Checked before any field is assigned, which keeps the record unchanged on failure. An
    // element that is present but empty passes and gives an empty name.
    if (!name) {
        TSY_LOG("%s: no playlist name found", "loadPlaylistInfoFromXMLNode");
        return TSY_E_FAIL;
    }
    info.name = xmlText(name);
    const auto field = [playlist](const char* element) { return textOf(xmlChild(playlist, element)); };
    // The value is reset before parsing because parseValue does not touch it on failure; otherwise
    // the record's previous value would survive a missing element.
    const auto readBool = [&field](const char* element, bool& value) {
        value = false;
        parseValue(field(element), value);
    };
    const auto readInt = [&field](const char* element, int32_t& value, int32_t fallback) {
        value = fallback;
        parseValue(field(element), value);
    };
    info.frame_rate = enumCode(frameRateNames, xmlChild(playlist, "frame_rate"));
    info.resolution = enumCode(resolutionNames, xmlChild(playlist, "resolution"));
    readBool("drop", info.drop);
    info.pixel_format = enumCode(pixelFormatNames, xmlChild(playlist, "pixel_format"));
    int32_t startFrames = 0;
    readInt("start_tc_frames", startFrames, 0);
    info.start_tc_frames = uint32_t(startFrames);
    // Read at 64 bits and then narrowed, so the signed and the unsigned spelling both work:
    // -1294967296 and 3000000000 each give 3000000000.
    int64_t duration = 0;
    parseValue(field("duration"), duration);
    info.duration = uint32_t(duration);
    readBool("in_enabled", info.in_enabled);
    readBool("out_enabled", info.out_enabled);
    readInt("in_frame", info.in_frame, -1);
    readInt("out_frame", info.out_frame, -1);
    readBool("soundtrack_on", info.soundtrack_on);
    readBool("transitions_on", info.transitions_on);
    readBool("use_clips_tc", info.use_clips_tc);
    readBool("use_psf", info.use_psf);
    return TSY_OK;
}

TessarayResult loadPlaylistInfoFromXMLFile(const std::string& path, TYDbPlaylistInfo& info)
{
    XmlDocument document;
    if (!parsePlaylistFile(path, document, "loadPlaylistInfoFromXMLFile"))
        return TSY_E_FAIL;
    // Without a "playlist" element the node is empty, no name is found and the call fails.
    return loadPlaylistInfoFromXMLNode(xmlChild(playlistRoot(document), "playlist"), info);
}

TessarayResult loadPlaylistFromXMLFile(const std::string& path, std::vector<PlaylistClipEntry>& clips,
                                       std::vector<PlaylistSequenceEntry>& sequences, TYDbPlaylistInfo& info)
{
    XmlDocument document;
    if (!parsePlaylistFile(path, document, "loadPlaylistFromXMLFile"))
        return TSY_E_FAIL;
    const pugi::xml_node playlist = xmlChild(playlistRoot(document), "playlist");
    // The record is filled before any clip is read, so entries skipped below do not affect it or
    // the result.
    if (loadPlaylistInfoFromXMLNode(playlist, info) < 0)
        return TSY_E_FAIL;
    for (const pugi::xml_node clip : xmlChildren(xmlChild(playlist, "clips"), "clip")) {
        // The presence of "img_sequence" alone decides the kind of entry. A sequence without any
        // "filename" is still kept, with an empty list.
        if (const pugi::xml_node images = xmlChild(clip, "img_sequence")) {
            PlaylistSequenceEntry entry;
            if (!readEntryTail(clip, entry.wrapper, entry))
                continue;
            for (const pugi::xml_node image : xmlChildren(images, "filename"))
                entry.fileNames.push_back(xmlText(image));
            sequences.push_back(std::move(entry));
        } else {
            PlaylistClipEntry entry;
            const pugi::xml_node fileName = xmlChild(clip, "filename");
            if (!fileName || !readEntryTail(clip, entry.take.wrapper, entry))
                continue;
            entry.fileName = xmlText(fileName);
            clips.push_back(std::move(entry));
        }
    }
    // Entries were appended, so the sort also covers whatever the lists held before the call.
    // Positions can interleave between the lists, for example clips at 0 and 2 with a sequence at
    // 1.
    sortByPosition(clips);
    sortByPosition(sequences);
    return TSY_OK;
}
