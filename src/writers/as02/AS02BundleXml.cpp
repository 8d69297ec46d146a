/*
 * Formats identifiers, dates and sizes as text and places them in pugixml documents. The shim is
 * built and saved within one call, whereas a manifest is an object that grows: its constructor
 * writes the bundle's own data and an empty file list, each add method appends one entry to that
 * list in call order, and write saves the document as it stands. Both documents begin in
 * startDocument and end in save, so they share one declaration and one layout.
 */
#include "writers/as02/AS02BundleXml.h"

#include "mxf/MxfIdentifiers.h"

#include <cstdio>
#include <filesystem>

namespace {

constexpr const char* kManifestNamespace = "http://www.amwa.tv/as-02/1.0/manifest";
constexpr const char* kShimNamespace = "http://www.amwa.tv/as-02/1.0/shim";
constexpr const char* kSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kCreator = "Tessaray";

// The byte pointer runs on across the groups, so the group sizes must add up to no more than the
// bytes behind it. Sizes 4, 2, 2, 2, 6 read 16 bytes and give 32 digits with 4 separators, 36
// characters.
std::string hexGroups(const uint8_t* bytes, const int* groupSizes, int groupCount, char separator)
{
    std::string text;
    for (int g = 0; g < groupCount; ++g) {
        if (g > 0)
            text += separator;
        for (int i = 0; i < groupSizes[g]; ++i, ++bytes) {
            // Two hex digits and the terminating null.
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02x", *bytes);
            text += digits;
        }
    }
    return text;
}

pugi::xml_node startDocument(pugi::xml_document& document, const char* top)
{
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    return document.append_child(top);
}

// pugixml escapes markup characters when it saves, so a name holding "&" or "<" is passed as it
// is.
void addText(pugi::xml_node parent, const char* name, const std::string& text)
{
    parent.append_child(name).text().set(text.c_str());
}

bool save(const pugi::xml_document& document, const std::string& path)
{
    return document.save_file(path.c_str(), "\t", pugi::format_indent | pugi::format_write_bom, pugi::encoding_utf8);
}

std::string newUuidText() { return as02UuidText(mxf::generateUuid()); }

} // namespace

std::string as02UuidText(const mxf::Uuid& uuid)
{
    static constexpr int kGroups[] = {4, 2, 2, 2, 6};
    return "urn:uuid:" + hexGroups(uuid.bytes, kGroups, 5, '-');
}

std::string as02UmidText(const mxf::Umid& umid)
{
    static constexpr int kGroups[] = {4, 4, 4, 4, 4, 4, 4, 4};
    return "urn:smpte:umid:" + hexGroups(umid.bytes, kGroups, 8, '.');
}

std::string as02DateText(const mxf::Timestamp& utc)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02u:%02u:%02u", utc.year, utc.month, utc.day, utc.hour, utc.minute,
                  utc.second);
    return text;
}

std::string as02SizeText(const std::string& path)
{
    // With an error code the query reports a missing file instead of throwing, and the returned
    // size is then ignored.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? "0" : std::to_string(size);
}

bool writeAS02Shim(const std::string& path)
{
    pugi::xml_document document;
    pugi::xml_node shim = startDocument(document, "Shim");
    shim.append_attribute("xmlns") = kShimNamespace;
    shim.append_attribute("xmlns:xsi") = kSchemaInstanceNamespace;
    // The attribute pairs the namespace with its schema file, separated by a space.
    shim.append_attribute("xsi:schemaLocation") = (std::string(kShimNamespace) + " AS-02Shim.xsd").c_str();
    addText(shim, "ShimName", kCreator);
    addText(shim, "ShimID", newUuidText());
    addText(shim, "ApplicationSpec", "AS-02");
    return save(document, path);
}

AS02Manifest::AS02Manifest(const std::string& bundleName)
{
    pugi::xml_node manifest = startDocument(m_document, "Manifest");
    manifest.append_attribute("xmlns") = kManifestNamespace;
    addText(manifest, "BundleName", bundleName);
    addText(manifest, "BundleID", newUuidText());
    addText(manifest, "Creator", kCreator);
    addText(manifest, "CreationDate", as02DateText(mxf::timestampNow()));
    // The node is only a handle into m_document, which owns the list.
    m_fileList = manifest.append_child("FileList");
}

void AS02Manifest::addFile(const std::string& identifier, const char* role, const std::string& size, const std::string& path)
{
    pugi::xml_node file = m_fileList.append_child("File");
    addText(file, "FileID", identifier);
    addText(file, "Role", role);
    addText(file, "Size", size);
    addText(file, "Path", path);
}

// The size is read during this call, so the shim must already be on disk to be listed with its
// real size.
void AS02Manifest::addShim(const std::string& sizePath) { addFile(newUuidText(), "shim", as02SizeText(sizePath), "shim.xml"); }

void AS02Manifest::addFolder(const std::string& folderName) { addFile(newUuidText(), "folder", "0", folderName); }

void AS02Manifest::addEssenceComponent(const std::string& path, const std::string& identifier, const std::string& sizePath)
{
    addFile(identifier, "essencecomponent", as02SizeText(sizePath), path);
}

void AS02Manifest::addVersion(const std::string& path, const std::string& identifier, const std::string& sizePath)
{
    addFile(identifier, "version", as02SizeText(sizePath), path);
}

// Saving leaves the document unchanged, so entries can still be added and the manifest written
// again.
bool AS02Manifest::write(const std::string& path) const { return save(m_document, path); }
