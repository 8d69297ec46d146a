/*
 * Turns the path of a clip XML into the paths of its essence files. p2ClipFiles reads the whole
 * XML, parseP2EssenceList finds whether there is a picture and how many sound files, and entryOf
 * fits each expected name to what is on disk. The XML's content gives only presence and count; the
 * names are built from the XML's own file name.
 */
#include "readers/P2ClipFiles.h"

#include "utils/PathHelpers.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// At most this many audio files: more channels than a card records means the XML is not one.
constexpr int kMaxAudioFiles = 64;

bool equalIgnoringCase(const std::string& a, const std::string& b)
{
    // Sizes are compared first because std::equal reads `b` for the whole length of `a`. The casts
    // matter because tolower does not accept negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// `folder`/`name`, with the entry of the folder whose name equals `name` in any case.
std::string entryOf(const std::string& folder, const std::string& name)
{
    const std::string exact = folder.empty() ? name : folder + "/" + name;
    std::error_code error;
    if (std::filesystem::exists(exact, error))
        return exact;
    // With `error` passed, a folder that cannot be opened yields no entries instead of throwing,
    // and the exact name is returned.
    for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, error)) {
        const std::string entryName = entry.path().filename().string();
        if (equalIgnoringCase(entryName, name))
            return folder.empty() ? entryName : folder + "/" + entryName;
    }
    return exact;
}

std::string twoDigits(int n)
{
    // Holds for 0 to 99, and kMaxAudioFiles keeps n at 63 or less; 7 gives "07".
    return {char('0' + n / 10), char('0' + n % 10)};
}

} // namespace

P2EssenceList parseP2EssenceList(const char* text, size_t size)
{
    pugi::xml_document document;
    if (!document.load_buffer(text, size))
        return {};
    // pugixml answers a null node for a missing child, so the chain needs no checks and an
    // unrelated document lists nothing.
    const pugi::xml_node list = document.child("P2Main").child("ClipContent").child("EssenceList");
    P2EssenceList essence;
    const pugi::xml_node video = list.child("Video");
    essence.hasVideo = video && video.find_child([](const pugi::xml_node& node) {
                           return node.type() == pugi::node_element;
                       });
    for (pugi::xml_node audio = list.child("Audio"); audio && essence.audioFiles < kMaxAudioFiles;
         audio = audio.next_sibling("Audio"))
        ++essence.audioFiles;
    return essence;
}

std::vector<std::string> p2ClipFiles(const std::string& xmlPath)
{
    std::string path = xmlPath;
    trimString(path);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const P2EssenceList essence = parseP2EssenceList(text.data(), text.size());

    const std::string name = getFileName(path, true);
    // The folder above the one holding the XML; either separator counts.
    const std::string contents = getDirectory(getDirectory(path, false, true), false, true);
    std::vector<std::string> files;
    // The folder is resolved first, so that the file is looked up under the folder's actual
    // spelling.
    if (essence.hasVideo)
        files.push_back(entryOf(entryOf(contents, "VIDEO"), name + ".mxf"));
    const std::string audioFolder = entryOf(contents, "AUDIO");
    for (int i = 0; i < essence.audioFiles; ++i)
        files.push_back(entryOf(audioFolder, name + twoDigits(i) + ".mxf"));
    return files;
}
