/*
 * Writes the files of a take as XML text, one element per encoder, with the first and second
 * copies in separate lists. Encoders without files are passed over, and addFiles() does the same
 * for an empty list, so no empty elements appear.
 */
#include "qtui/ui/record/RecordFileListXml.h"

#include "utils/MediaCodeTexts.h"

#include <pugixml.hpp>

#include <sstream>

namespace {

constexpr int32_t kRolloverMode = 2;
constexpr size_t kLetters = 26;

void addFiles(pugi::xml_node parent, const char* name, const std::vector<WriterFileEntry>& files)
{
    if (files.empty())
        return;
    pugi::xml_node list = parent.append_child(name);
    for (const WriterFileEntry& file : files) {
        pugi::xml_node element = list.append_child("File");
        element.append_attribute("type").set_value(mediaFileTypeToString(file.type).c_str());
        // The path is stored raw; pugixml escapes characters such as "&" when the document is
        // saved.
        element.text().set(file.path.c_str());
    }
}

} // namespace

std::string recordFileListXml(const std::vector<EncoderFileLists>& encoders)
{
    pugi::xml_document document;
    pugi::xml_node root;
    for (const EncoderFileLists& encoder : encoders) {
        // One letter names the encoder; there is none past "Z".
        if ((encoder.primary.empty() && encoder.secondary.empty()) || encoder.index >= kLetters)
            continue;
        // The root is made for the first encoder that has something to list, so a null root after
        // the loop means there were no files to write.
        if (!root)
            root = document.append_child("RecFileList");
        // Index 2 gives "EncoderC". The letter follows the encoder's index and not its place in
        // the list, so skipped encoders leave gaps.
        const std::string name = std::string("Encoder") + char('A' + encoder.index);
        pugi::xml_node element = root.append_child(name.c_str());
        addFiles(element, "Primary", encoder.primary);
        addFiles(element, encoder.writeMode == kRolloverMode ? "Rollover" : "Redundant", encoder.secondary);
    }
    if (!root)
        return {};
    std::ostringstream text;
    document.save(text);
    return text.str();
}
