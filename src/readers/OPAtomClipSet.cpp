/*
 * Opens a set of OP-Atom files as one clip, with one reader for the picture and one for each sound
 * file, and hands out their essence step by step. After build, seek places all readers on the same
 * frame, and each nextPicture or nextSound call then advances only its own reader.
 */
#include "readers/OPAtomClipSet.h"

#include "base/TessarayDbg.h"
#include "readers/AvidEssenceType.h"
#include "readers/mxf_reader/OPAtomClipReader.h"

OPAtomClipSet::OPAtomClipSet() = default;
OPAtomClipSet::~OPAtomClipSet() = default;

bool OPAtomClipSet::build(const std::vector<std::string>& paths, bool passOverOthers)
{
    bool complete = true;
    for (const std::string& path : paths) {
        AvidMXFInfo info;
        // With passOverOthers, only files without a readable description are skipped; one that is
        // described but does not open still ends the build.
        if (ReadAvidMXFInfo(path, info) != 0) {
            if (passOverOthers)
                continue;
            TSY_LOG("Failed to read the description of file '%s'\n", path.c_str());
            complete = false;
            break;
        }
        std::unique_ptr<OPAtomClipReader> reader;
        const auto [result, failedName] = OPAtomClipReader::Open({path}, reader);
        if (result != OP_ATOM_SUCCESS) {
            TSY_LOG("Failed to open file '%s': %s\n", failedName.c_str(), OPAtomClipReader::ErrorToString(result));
            complete = false;
            break;
        }
        if (info.isVideo) {
            m_picture = std::move(reader);
            m_info = std::move(info);
        } else {
            m_bitsPerSample = int32_t(info.quantizationBits);
            m_sound.push_back(std::move(reader));
            m_soundPaths.push_back(path);
        }
    }
    // Done after the loop because the picture, whose edit rate is used, may come after sound files
    // in the list.
    for (auto& sound : m_sound)
        sound->SetFrameRate(m_info.editRate);
    return complete && m_picture != nullptr;
}

std::optional<std::span<const uint8_t>> OPAtomClipSet::next(OPAtomClipReader& reader)
{
    const OPAtomContentPackage* package = reader.Read();
    if (!package || package->NumEssenceData() == 0)
        return std::nullopt;
    // The span views the package's own bytes; nothing is copied.
    return std::span<const uint8_t>(package->GetEssenceDataIBytes(0), package->GetEssenceDataISize(0));
}

std::optional<std::span<const uint8_t>> OPAtomClipSet::nextPicture()
{
    if (!m_picture)
        return std::nullopt;
    return next(*m_picture);
}

std::optional<std::span<const uint8_t>> OPAtomClipSet::nextSound(size_t index)
{
    if (index >= m_sound.size())
        return std::nullopt;
    return next(*m_sound[index]);
}

bool OPAtomClipSet::seek(int64_t frame)
{
    // For these two essence types the picture reader counts two entries a frame, so frame 10 is
    // entry 20.
    const bool twoEntries =
        m_info.essenceType == kAvidEssenceMpegLongGop || m_info.essenceType == kAvidEssenceH264;
    const bool picture = !m_picture || m_picture->Seek(twoEntries ? 2 * frame : frame);
    // Sound is sought first so that a failed picture seek does not keep it from moving.
    return seekSound(frame) && picture;
}

bool OPAtomClipSet::seekSound(int64_t frame)
{
    bool all = true;
    for (auto& sound : m_sound)
        all = sound->Seek(frame) && all;
    return all;
}
