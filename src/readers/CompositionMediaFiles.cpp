#include "readers/CompositionMediaFiles.h"

#include "mxf/AvidHeaderMetadata.h"
#include "mxf/MxfLog.h"
#include "mxf/PackageUtils.h"
#include "mxf/PartitionContents.h"
#include "utils/PathHelpers.h"

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The URL's last path component with its %XX escapes decoded.
std::string urlFileName(const std::string& url)
{
    const std::string encoded = getFileName(url);
    std::string name;
    for (size_t i = 0; i < encoded.size(); ++i) {
        const int high = i + 2 < encoded.size() && encoded[i] == '%' ? hexValue(encoded[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(encoded[i + 2]) : -1;
        if (low >= 0) {
            name += char(high * 16 + low);
            i += 2;
        } else {
            name += encoded[i];
        }
    }
    return name;
}

} // namespace

std::vector<std::string> listCompositionMediaFiles(const std::string& path)
{
    std::vector<std::string> files;
    try {
        std::unique_ptr<mxf::MxfFile> file = mxf::MxfFile::openRead(path);
        mxf::Partition partition;
        int64_t position = 0;
        if (!file || !mxf::readHeaderPartition(*file, &partition) ||
            !mxf::findPartitionContent(*file, partition, &position) || !file->seek(position))
            return {};
        mxf::AvidHeaderMetadataEx header;
        header.readFiltered(*file, partition.headerByteCount);
        const std::string folder = getDirectory(path, false, true);
        for (mxf::GenericPackage* package : mxf::packagesOf(header)) {
            auto* source = dynamic_cast<mxf::SourcePackage*>(package);
            if (!source || !source->haveDescriptor())
                continue;
            const mxf::GenericDescriptor* descriptor = source->getDescriptor();
            if (!dynamic_cast<const mxf::FileDescriptor*>(descriptor))
                continue;
            for (const std::string& url : mxf::locatorUrls(*descriptor)) {
                const std::string name = urlFileName(url);
                // A name that would leave the folder is not a media file of this clip.
                if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
                    continue;
                files.push_back(folder.empty() ? name : folder + "/" + name);
            }
        }
    } catch (const std::exception& error) {
        mxf::mxfLog(mxf::LogLevel::Warning, "The media files of '%s' cannot be listed: %s\n", path.c_str(), error.what());
        return {};
    }
    return files;
}
