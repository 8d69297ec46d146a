#pragma once
// A toolkit clip of OP-Atom media created on shared storage, all of its files in one folder:
// the tracks it was given, written sample by sample, and the list of its files.

#include "encode/TessarayEncoderParams.h"
#include "sdk/amt/AmtToolkit.h"
#include "writers/TessarayMediaFileWriter.h"

#include <cstdint>
#include <string>
#include <vector>

class OpAtomWriter {
public:
    OpAtomWriter() = default;
    ~OpAtomWriter();
    OpAtomWriter(const OpAtomWriter&) = delete;
    OpAtomWriter& operator=(const OpAtomWriter&) = delete;

    // Creates the clip in the folder `path`; true when the toolkit made it.
    bool open(const TessarayEncoderParams& params, const std::string& xml, const std::string& path);
    // Failures of these two show as failed writes.
    void createVideoTrack();
    void createAudioTrack(int32_t number);
    bool writeSample(int32_t track, const uint8_t* data, int32_t size);
    // Closes the tracks and completes the clip's files; false when they could not be completed.
    bool close();
    // The AAF file, the folder, the picture file and one file per sound track, while the clip
    // exists; what was listed before a failing file specification otherwise.
    void getFileList(std::vector<WriterFileEntry>& files) const;

private:
    TessarayEncoderParams m_params;
    std::string m_path;
    AmtDataStream m_file{};
    std::vector<int32_t> m_tracks;
};
