#pragma once
// Records a take as a folder of DPX files, one a frame, named after the frame's timecode
// ("<folder>/<folder name>.<frame count at the timecode's base, 8 digits>.dpx"), with one mono
// 24-bit broadcast WAV file a sound channel ("<folder name>_00.wav" ...). Pictures come from the
// encoder as 10-bit RGB (repacked for DPX) or as bytes written as they are.
//
// A frame whose file exists already (its timecode repeated or jumped back, or the folder holds
// an earlier take) fails and leaves that file alone: a frame never replaces another.
//
// A frame is whole or absent: its sound has its room on the disk before the picture is written,
// the picture's file appears only once whole, and the WAV headers are refreshed with every
// frame, so that a take killed or stopped by a full disk keeps every frame and its sound.

#include "utils/WaveWriter.h"
#include "writers/TessarayMediaFileWriter.h"

#include <memory>
#include <string>
#include <vector>

class TessarayDPXWriter final : public TessarayMediaFileWriter {
public:
    TessarayDPXWriter() = default;
    ~TessarayDPXWriter() override { close(); }

    // Makes the folder with its missing parents; a folder that cannot be made shows as failing
    // frames.
    bool open(const std::string& path, const TessarayEncoderParams& params) override;
    // Completes the WAV files.
    void close() override;
    void getFileList(std::vector<WriterFileEntry>& files) override;
    bool writeFrame(uint32_t frameId, const std::shared_ptr<TessarayFrameBuffer>& video,
                    const std::shared_ptr<TessarayAudioFrameBuffer>& audio, const TessarayTimecode& timecode,
                    int32_t& bytesWritten) override;

    // The file of the frame with this timecode.
    std::string framePath(const TessarayTimecode& timecode) const;

private:
    // The WAV files, made with the first sound.
    bool openWaves(const TessarayTimecode& timecode);
    bool reserveSoundRoom(const TessarayAudioFrameBuffer& audio);
    bool writeSound(const TessarayAudioFrameBuffer& audio);

    bool m_open = false;
    bool m_roomLogged = false;
    std::string m_folder;
    std::string m_baseName;
    TessarayEncoderParams m_params;
    std::vector<std::unique_ptr<WaveWriter>> m_waves;
    std::vector<uint8_t> m_packed;
};
