#include "sdk/amt/AmtDescription.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <sstream>

namespace {

// A size that is not a number, or beyond any raster the toolkit codes, reads as not given (0):
// the coders double a field's lines and multiply sizes out.
int toSize(const char* text)
{
    constexpr int kLargestSize = 16384;
    int value = 0;
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), value);
    return error == std::errc() && *end == '\0' && value > 0 && value <= kLargestSize ? value : 0;
}

} // namespace

bool parseAmtDescription(const char* text, AmtDescription& description)
{
    if (!text)
        return false;
    pugi::xml_document document;
    if (!document.load_string(text))
        return false;
    const pugi::xml_node root = document.child("AmtMediaAttributes");
    const pugi::xml_node format = root.child("format");
    if (!format)
        return false;
    description.mediaFormat = format.child_value("mediaFormat");
    description.signalStandard = format.child_value("signalStandard");
    description.colorSpace = format.child_value("colorSpace");
    description.componentDataFormat = format.child_value("componentDataFormat");
    description.bufferFieldOrder = format.child_value("bufferFieldOrder");
    description.compressionType = format.child_value("compressionType");
    description.framesPerSecond = root.child_value("framesPerSecond");
    description.timecode = root.child_value("timecode");
    description.tapeName = root.child_value("tapeName");
    description.storedWidth = toSize(root.child_value("storedWidth"));
    description.storedHeight = toSize(root.child_value("storedHeight"));
    return true;
}

std::string writeAmtDescription(const AmtDescriptionText& description)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("AmtMediaAttributes");
    pugi::xml_node format = root.append_child("format");
    for (const auto& [name, value] : description.format)
        format.append_child(name.c_str()).text().set(value.c_str());
    for (const auto& [name, value] : description.root)
        root.append_child(name.c_str()).text().set(value.c_str());
    for (const auto& [name, children] : description.groups) {
        pugi::xml_node group = root.append_child(name.c_str());
        for (const auto& [child, value] : children)
            group.append_child(child.c_str()).text().set(value.c_str());
    }
    std::ostringstream text;
    document.save(text, "  ");
    return text.str();
}

std::string amtFramesPerSecond(int32_t rateCode, bool interlaced)
{
    switch (rateCode) {
    case 0: return "23.976";
    case 1: return "24";
    case 2: return "25";
    case 3: return "29.97";
    case 4: return "30";
    case 5: return interlaced ? "25" : "50";
    case 6: return interlaced ? "29.97" : "59.94";
    case 7: return interlaced ? "30" : "60";
    default: return "";
    }
}
