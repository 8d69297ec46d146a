#pragma once
// The two XML files that describe an AS-02 bundle: "shim.xml", written when the bundle opens,
// names the application specification; "manifest.xml", written at close, lists every file and
// folder of the bundle with an identifier, a role, a size and a path inside the bundle. Both
// are UTF-8 with a byte-order mark, one element per line, indented by tabs.

#include "mxf/MxfTypes.h"

#include <pugixml.hpp>

#include <string>

// "urn:uuid:" and the 16 bytes grouped 8-4-4-4-12, lowercase.
std::string as02UuidText(const mxf::Uuid& uuid);
// "urn:smpte:umid:" and the 32 bytes in eight dot-separated groups of four, lowercase.
std::string as02UmidText(const mxf::Umid& umid);
// "YYYY-MM-DDThh:mm:ss" of a UTC time.
std::string as02DateText(const mxf::Timestamp& utc);
// The byte size of a file as decimal text; "0" when it cannot be read.
std::string as02SizeText(const std::string& path);

// Writes the shim; false when the file cannot be written.
bool writeAS02Shim(const std::string& path);

class AS02Manifest {
public:
    explicit AS02Manifest(const std::string& bundleName);

    // `path` is the file's path inside the bundle ("/" between folders); `sizePath` where its
    // size is read.
    void addShim(const std::string& sizePath);
    void addFolder(const std::string& folderName);
    void addEssenceComponent(const std::string& path, const std::string& identifier, const std::string& sizePath);
    void addVersion(const std::string& path, const std::string& identifier, const std::string& sizePath);
    bool write(const std::string& path) const;

private:
    void addFile(const std::string& identifier, const char* role, const std::string& size, const std::string& path);

    pugi::xml_document m_document;
    pugi::xml_node m_fileList;
};
