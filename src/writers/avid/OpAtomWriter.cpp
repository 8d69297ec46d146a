/*
 * Creates a toolkit clip in a given folder, writes samples to its tracks and lists its files.
 * Tracks are remembered as they are requested, so that closing can end each of them before the
 * file.
 */
#include "writers/avid/OpAtomWriter.h"

#include "base/TessarayDbg.h"
#include "sdk/amt/write/AmtWriteToolkit.h"

OpAtomWriter::~OpAtomWriter()
{
    // Completes a clip that was left open; after an explicit close there are no tracks or file
    // left to end.
    close();
}

bool OpAtomWriter::open(const TessarayEncoderParams& params, const std::string& xml, const std::string& path)
{
    m_params = params;
    m_path = path;
    return CreateAmtFileOnSharedStorage(&m_file, path.c_str(), xml.c_str(), nullptr, nullptr, nullptr, nullptr) == 0;
}

void OpAtomWriter::createVideoTrack()
{
    CreateAmtTrack(m_file, kAmtPictureTrack, 0);
    // Remembered whatever the toolkit answered, so close() ends this track too.
    m_tracks.push_back(0);
}

void OpAtomWriter::createAudioTrack(int32_t number)
{
    CreateAmtTrack(m_file, kAmtSoundTrack, number);
    m_tracks.push_back(number);
}

bool OpAtomWriter::writeSample(int32_t track, const uint8_t* data, int32_t size)
{
    return WriteAmtTrackSample(m_file, track, data, size) == 0;
}

bool OpAtomWriter::close()
{
    for (const int32_t track : m_tracks)
        CloseAmtTrack(m_file, track);
    // Having no clip counts as completed, so closing twice returns true the second time.
    const bool completed = m_file.id == 0 || CloseAmtFile(&m_file) == 0;
    m_tracks.clear();
    m_file = AmtDataStream{};
    return completed;
}

void OpAtomWriter::getFileList(std::vector<WriterFileEntry>& files) const
{
    // Without a clip the caller's list keeps its old content.
    if (m_file.id == 0)
        return;
    const size_t cut = m_path.find_last_of("/\\");
    const std::string name = (cut == std::string::npos ? m_path : m_path.substr(cut + 1)) + ".AAF";
    files.clear();
    files.push_back({m_path + "/" + name, TsyMediaFileType::OPAtomAAF});
    files.push_back({m_path, TsyMediaFileType::OPAtomFolder});
    const auto soundTracks = int32_t(m_params.audioRouting.size());
    // Track 0 is the picture, and the sound tracks are expected under numbers 1 up to the routing
    // size.
    for (int32_t track = 0; track <= soundTracks; ++track) {
        const char* spec = nullptr;
        if (const int32_t result =
                GetAmtFileSpecification(m_file, track == 0 ? kAmtPictureTrack : kAmtSoundTrack, track, &spec)) {
            TSY_LOG("%s GetAmtFileSpecification failure, hr=%d", "OpAtomWriter::getFileList", result);
            return;
        }
        files.push_back({spec, track == 0 ? TsyMediaFileType::OPAtomVideo : TsyMediaFileType::OPAtomAudio});
    }
}
