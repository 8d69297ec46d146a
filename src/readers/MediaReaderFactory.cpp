#include "readers/MediaReaderFactory.h"

#include "base/TessarayDbg.h"
#include "readers/ReaderCreatorList.h"
#include "utils/PathHelpers.h"

#include <cctype>
#include <filesystem>

namespace {

// The text after the last "." of the file name; empty when the name has none or ends with it.
std::string extensionOfFileName(const std::string& path)
{
    const size_t separator = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return {};
    return path.substr(dot + 1);
}

bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace

MediaReaderFactory::AbstractReaderCreator::AbstractReaderCreator(std::string extension, bool folders)
    : m_extension(std::move(extension)), m_folders(folders)
{
}

bool MediaReaderFactory::AbstractReaderCreator::accepts(const std::string& path, bool isFolder) const
{
    if (isFolder)
        return m_folders;
    return equalsIgnoringCase(extensionOfFileName(path), m_extension);
}

ReaderMatch MediaReaderFactory::AbstractReaderCreator::openWith(std::shared_ptr<TessarayMediaFileReader> reader,
                                                                const std::string& path, int32_t code)
{
    std::string shortened = path;
    normalizePath(shortened, {.stripTrailingSeparators = true});
    if (!reader->open(shortened))
        return {};
    return {std::move(reader), code};
}

MediaReaderFactory::MediaReaderFactory(Creators creators) : m_creators(std::move(creators)) {}

ReaderMatch MediaReaderFactory::findAppropriateReader(const std::string& path, int32_t formatHint) const
{
    std::string trimmed = path;
    trimString(trimmed);
    // The path as the caller passed it decides whether the clip exists.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        TSY_LOG("%s: clip %s not found!", "MediaReaderFactory::findAppropriateReader", path.c_str());
        return {};
    }
    const bool isFolder = std::filesystem::is_directory(status);
    for (const auto& creator : m_creators) {
        if (formatHint != -1 && creator->formatCode() != formatHint)
            continue;
        ReaderMatch match = creator->create(trimmed, isFolder);
        if (match.reader)
            return match;
    }
    return {};
}

const MediaReaderFactory& MediaReaderFactory::instance()
{
    // Built on first use, so that no other start-up object can find it unbuilt, and kept to exit.
    static const MediaReaderFactory factory(makeReaderCreators());
    return factory;
}

namespace {
// Asked once during start-up, so the factory exists before main runs and before any thread.
[[maybe_unused]] const MediaReaderFactory& g_builtAtStart = MediaReaderFactory::instance();
} // namespace
