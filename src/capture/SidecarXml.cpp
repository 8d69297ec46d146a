/*
 * Builds an XML tree in memory from the data of one closed recording and saves it as a file.
 * writeSidecarXml looks up the encoder's mode in a table whose rows pair a top element name with a
 * fill function, and that function hangs its elements under the top node. The fill functions share
 * the helpers for clip names, timecodes and metadata tokens, and add their texts through addText
 * or addAttribute, which strip what XML cannot hold. No state is kept between calls, and the file
 * is saved only after the fill function has returned.
 */
#include "capture/SidecarXml.h"

#include "settings/XmlDocument.h"
#include "settings/XmlNodes.h"
#include "utils/FrameRate.h"
#include "utils/MediaCodeTexts.h"
#include "utils/PathHelpers.h"
#include "utils/QualityTexts.h"
#include "utils/SystemTime.h"

#include <QString>

#include <algorithm>
#include <cstdio>

namespace {

// The file-list entries of OP-Atom folders stand for the files listed beside them.
constexpr TessarayMediaFileType kOpAtomFolderType = 9;
constexpr const char* kVidispineNamespace = "http://xml.vidispine.com/schema/vidispine";

// A token without an entry in the map gives empty text, not an error. The element that asked for
// it is then still written, and in the keywords the token simply disappears.
std::string token(const SidecarSource& source, const std::string& name)
{
    const auto found = source.customMetadata.find(name);
    return found == source.customMetadata.end() ? std::string() : found->second;
}

// Trims a copy, because trimString edits its argument in place and the source is const.
std::string trimmedPath(const SidecarSource& source)
{
    std::string path = source.path;
    trimString(path);
    return path;
}

// The media path without its extension.
std::string clipName(const SidecarSource& source)
{
    std::string path = source.path;
    return removeFileExtension(path);
}

// A frame count of the take as timecode of the take's rate, frames halved at bases 50 and 60.
std::string takeTimecode(const TYDbTakeInfo& take, int64_t frames)
{
    // Drop-frame is passed on only at bases 30 and 60, so a take flagged drop-frame at base 25 is
    // still counted as non-drop.
    const int32_t base = getTimecodeBase(take.fps, take.interlaced != 0);
    const bool dropFrame = take.dropframe != 0 && (base == 30 || base == 60);
    // The count is clamped before the unsigned cast, since a negative one would wrap to a huge
    // frame number: -5 gives the timecode of frame 0.
    return TessarayTimecode(uint32_t(std::max<int64_t>(frames, 0)), dropFrame, base).toString({.halveFrames = true});
}

// XML 1.0 has no form for control characters other than tab, line feed and carriage return,
// not even as character references: they are left out so that the file stays well formed.
std::string xmlSafe(const std::string& text)
{
    std::string safe;
    safe.reserve(text.size());
    for (const char c : text) {
        // Without the unsigned cast, the bytes of UTF-8 letters outside ASCII would be negative
        // where char is signed, compare below 0x20 and be dropped.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r')
            safe += c;
    }
    return safe;
}

// Returns the new element so that a caller can go on to give it attributes, as the clip list does
// for its CustomData entries.
pugi::xml_node addText(pugi::xml_node parent, const char* name, const std::string& text)
{
    return xmlAddTextChild(parent, name, xmlSafe(text));
}

void addAttribute(pugi::xml_node node, const char* name, const std::string& value)
{
    // set_value copies the text into the document, so the temporary string may end with this
    // statement.
    node.append_attribute(name).set_value(xmlSafe(value).c_str());
}

// UID, Title, FileName and the custom "title" entry all carry the same clip name; a change to
// clipName changes the four together.
void addMarquisClipList(pugi::xml_node top, const SidecarSource& source)
{
    const TYDbTakeInfo& take = source.take;
    const std::string name = clipName(source);
    addAttribute(top, "Version", "1.1");
    pugi::xml_node clip = xmlAddChild(xmlAddChild(top, "ClipList"), "Clip");
    addText(clip, "UID", name);
    addText(clip, "Title", name);
    addText(clip, "FileName", name);
    pugi::xml_node custom = xmlAddChild(clip, "CustomMetadata");
    // Each pair holds the name attribute first and the element's text second. Entries with empty
    // text are written too, so the five CustomData elements are there for every clip.
    const std::pair<const char*, std::string> customData[] = {
        {"fuse_fin_full", take.tapeId}, {"notes", ""}, {"operator", "Tessaray"}, {"restricted", ""}, {"title", name}};
    for (const auto& [key, text] : customData)
        addAttribute(addText(custom, "CustomData", text), "name", key);
    addText(clip, "FrameRate", take.dropframe ? "DF" : "NDF");
    addText(clip, "Start", takeTimecode(take, take.startTimecodeFrames));
    addText(clip, "End", takeTimecode(take, take.endTimecodeFrames));
    addText(clip, "NumberVideoTracks", "1");
    addText(clip, "NumberAudioTracks", std::to_string(take.audioChannels));
}

void addTessarayDescription(pugi::xml_node top, const SidecarSource& source)
{
    const TYDbTakeInfo& take = source.take;
    addAttribute(top, "Version", "0.1");
    addText(top, "filename", clipName(source));
    // The list element is written even when no file entry ends up inside it.
    pugi::xml_node list = xmlAddChild(top, "filelist");
    for (const WriterFileEntry& entry : source.files) {
        if (entry.type == kOpAtomFolderType)
            continue;
        pugi::xml_node file = xmlAddChild(list, "file");
        addAttribute(file, "name", entry.path);
        addAttribute(file, "type", mediaFileTypeToString(entry.type));
    }
    addText(top, "tapeId", take.tapeId);
    addText(top, "encoder", token(source, "%E"));
    addText(top, "input", token(source, "%I"));
    addText(top, "inputLabel", token(source, "%i"));
    addText(top, "startTimecode", takeTimecode(take, take.startTimecodeFrames));
    addText(top, "endTimecode", takeTimecode(take, take.endTimecodeFrames));
    // The duration is a frame count like the two marks and takes the same route: 50 frames at base
    // 25 become two seconds.
    addText(top, "duration", takeTimecode(take, take.durationFrames));
    // The encoder parameters' spare flag marks a recording with two video tracks.
    addText(top, "videoTracks", source.encoder.auxFlag ? "2" : "1");
    addText(top, "audioTracks", std::to_string(take.audioChannels));
    addText(top, "resolution", resolutionToString(take.resolution));
    addText(top, "framerate", frameRateToString(take.fps));
    addText(top, "pixelFormat", pixelFormatToShortString(take.pixelFormat));
    addText(top, "codec", codecToString(take.codec));
    addText(top, "quality", qualityToShortString(take.quality));
    addText(top, "wrapper", wrapperToString(take.wrapper));
}

// The fields sit in one timespan from -INF to +INF, which in Vidispine means metadata for the
// whole item rather than for a stretch of it.
void addVidispineDocument(pugi::xml_node top, const SidecarSource& source)
{
    const TYDbTakeInfo& take = source.take;
    const std::string path = trimmedPath(source);
    addAttribute(top, "xmlns", kVidispineNamespace);
    addText(top, "group", "VizuzoreSimulation");
    pugi::xml_node timespan = xmlAddChild(top, "timespan");
    addAttribute(timespan, "start", "-INF");
    addAttribute(timespan, "end", "+INF");
    // Adds one field element with a name child and a value child; an empty value still produces
    // both.
    auto field = [&](const char* name, const std::string& value) {
        pugi::xml_node node = xmlAddChild(timespan, "field");
        addText(node, "name", name);
        addText(node, "value", value);
    };
    // A mark that was not taken leaves its field out altogether, unlike a missing token, whose
    // field is written with an empty value.
    auto optionalField = [&](const char* name, const std::optional<TessarayTimecode>& timecode) {
        if (timecode)
            field(name, timecode->toString());
    };
    field("mt_prodnum", token(source, "%A"));
    field("mt_testnum", token(source, "%B"));
    field("mt_rolling_testnum", token(source, "%t"));
    field("mt_camera_num", token(source, "%i"));
    optionalField("mt_trigger_start", source.triggerStart);
    optionalField("mt_trigger_end", source.triggerEnd);
    optionalField("mt_trigger_timer_value_in", source.triggerTimerIn);
    optionalField("mt_trigger_timer_value_out", source.triggerTimerOut);
    field("mt_filename", getFileName(path));
    field("mt_filepath", getDirectory(path));
    field("mt_resolution", resolutionToString(take.resolution));
    field("mt_format", pixelFormatToString(take.pixelFormat));
    field("mt_frame_rate", frameRateToString(take.fps));
    field("mt_codec", codecToString(take.codec) + " " + qualityToShortString(take.quality) + " " +
                          wrapperToLongString(take.wrapper));
    // These three come from the file's own timecodes in their default format, whereas the clip
    // list and our own description format the take's frame counts through takeTimecode.
    field("mt_tc_start", source.start.toString());
    field("mt_tc_end", source.end.toString());
    field("mt_tc_duration", source.duration.toString());
}

// The keyword text with the first occurrence of each token filled in, in a fixed order.
std::string archiveKeywords(const SidecarSource& source)
{
    // The search is case-sensitive, so "%I" and "%i" are separate tokens. Each must stay two
    // characters long, the length that the replacement below cuts out.
    static constexpr const char* kTokens[] = {"%P", "%S", "%u", "%I", "%i", "%1", "%2", "%3"};
    std::string keywords = source.encoder.keywords;
    for (const char* name : kTokens) {
        const size_t at = keywords.find(name);
        // Only one occurrence is replaced: with "%P" standing for "Alpha", the keywords "%P, %P"
        // become "Alpha, %P".
        if (at != std::string::npos)
            keywords.replace(at, 2, token(source, name));
    }
    return keywords;
}

void addArchiveRecord(pugi::xml_node top, const SidecarSource& source)
{
    const TYDbTakeInfo& take = source.take;
    // DateTaken is the local day on which the sidecar is written, not a value from the take. Zero
    // padding keeps it at eight digits, so month 3 and day 7 end it with "0307".
    const SystemTime today = systemTimeLocalNow();
    char date[32];
    std::snprintf(date, sizeof date, "%04d%02d%02d", today.year, today.month, today.day);
    addAttribute(top, "Version", "0.1");
    addText(top, "Copyright", token(source, "%A"));
    addText(top, "Creator", token(source, "%B"));
    addText(top, "DateTaken", date);
    addText(top, "Description", token(source, "%F"));
    addText(top, "Disposition", token(source, "%J"));
    addText(top, "FileFormat", codecToString(take.codec) + " " + qualityToShortString(take.quality));
    addText(top, "ImageRecordID", take.name);
    addText(top, "Location", token(source, "%K"));
    addText(top, "MediaType", "Moving Image: digital file");
    addText(top, "Title", token(source, "%P"));
    addText(top, "UseRestrictions", token(source, "%L"));
    addText(top, "Keywords", archiveKeywords(source));
}

// One row for each mode that writes a file. A new layout needs a fill function of this signature
// and a row in kLayouts; writeSidecarXml itself can stay as it is.
struct Layout {
    int32_t mode;
    const char* top;
    void (*fill)(pugi::xml_node, const SidecarSource&);
};

constexpr Layout kLayouts[] = {
    {TsyXmlMode::Msg, "MarquisEDL", addMarquisClipList},
    {TsyXmlMode::Tessaray, "TessarayXML", addTessarayDescription},
    {TsyXmlMode::Vizuzore, "MetadataDocument", addVidispineDocument},
    {TsyXmlMode::Doze, "NASAKSC", addArchiveRecord},
};

// The pointer refers to the constant table, so nobody frees it. Null means that the mode has no
// row, as with 0 and 3.
const Layout* layoutFor(int32_t mode)
{
    const auto found = std::find_if(std::begin(kLayouts), std::end(kLayouts),
                                    [mode](const Layout& layout) { return layout.mode == mode; });
    return found == std::end(kLayouts) ? nullptr : found;
}

} // namespace

// The extension is swapped before the folder, so the override takes over a finished file name:
// "/media/A.mov" becomes "/media/A.xml", and with XMLPath "/xml" it ends as "/xml/A.xml".
std::string sidecarXmlPath(const std::string& mediaPath, const TessarayEncoderParams& encoder)
{
    std::string path = mediaPath;
    trimString(path);
    removeFileExtension(path);
    path += ".xml";
    // An override without a folder would put the file wherever the program happens to run.
    if (encoder.overrideXMLPath && !encoder.XMLPath.empty()) {
        std::string folder = encoder.XMLPath;
        // back() needs a string that is not empty, which the condition above ensures. Either kind
        // of slash counts as a separator, so none is doubled.
        if (folder.back() != '/' && folder.back() != '\\')
            folder += '/';
        path = folder + getFileName(path);
    }
    normalizePath(path, {.stripTrailingSeparators = true});
    return path;
}

bool writeSidecarXml(const SidecarSource& source)
{
    const Layout* layout = layoutFor(source.encoder.generateXML);
    if (!layout)
        return true;
    XmlDocument document;
    // The node passed on is a light handle into the document, so what the fill function adds is in
    // the tree when saveFile writes it.
    layout->fill(document.addTopElement(layout->top), source);
    return document.saveFile(QString::fromStdString(sidecarXmlPath(source.path, source.encoder)));
}
