#pragma once
// Avid MXF media of one recording written by the media toolkit: the toolkit makes the media files
// in the clip's folder and builds the AAF and XML companions in a temporary folder; every frame
// gives it one picture and one block of samples per sound track; closing moves the companions
// beside the media. A clip meant for an asset service is created as such.

#include "encode/TessarayEncoderParams.h"
#include "sdk/amt/AmtToolkit.h"
#include "writers/avid/AmtSoundBlock.h"
#include "writers/avid/MxfWriter.h"

#include <memory>
#include <string>
#include <vector>

class AvidMxfWriter : public MxfWriter {
public:
    AvidMxfWriter(const std::string& clipPath, const TessarayEncoderParams& params);
    ~AvidMxfWriter() override;

    int32_t OpenFiles(const TessarayTimecode& start) override;
    // -1 while no toolkit clip exists; the list is asked of the toolkit once per clip.
    int32_t GetFileList(std::vector<WriterFileEntry>& files) override;
    // A block of sound that cannot be split into the clip's sound tracks is refused (-1).
    int32_t AddMediaBuf(int32_t frameIndex, const uint8_t* video, int32_t videoSize, const uint8_t* audio,
                        uint32_t audioSize, uint32_t bytesPerSample, uint32_t audioChannels,
                        int32_t& outSize) override;
    int32_t CloseFiles() override;

    // The toolkit's description of the clip; sets the description mode and, for uncompressed
    // essence, reads the description file.
    std::string CreateAvidMxfXml(const TessarayTimecode& start);

    int32_t encoderIndex() const { return m_encoderIndex; }

private:
    int32_t createClip(const std::string& xml);
    int32_t createTracks();
    void moveCompanion(const std::string& name) const;
    void removeTemporaryFolders() const;
    uint32_t soundTracks() const { return uint32_t(m_params.audioRouting.size()); }

    bool m_open = false;
    const std::string m_clipPath;
    std::string m_clipName;
    std::string m_toolkitFolder;
    std::string m_tempRoot;
    std::string m_destFolder;
    std::string m_aafName;
    std::string m_xmlName;
    std::vector<WriterFileEntry> m_fileList;
    int32_t m_encoderIndex = 0;
    int32_t m_descriptionMode = 0;
    AmtDataStream m_toolkitFile{};
    const TessarayEncoderParams m_params;
    std::string m_description; // the uncompressed description file's text; empty when none
    TessarayTimecode m_startTimecode;
    std::unique_ptr<AmtSoundBlock> m_audioBuffer;
};
