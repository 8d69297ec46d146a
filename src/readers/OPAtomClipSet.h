#pragma once
// The files of one Avid OP-Atom clip, each opened with its own clip reader: one picture file
// and any number of sound files, told apart by what each file's description says. The picture
// file's description is kept with the set; frames are read in step through it.

#include "readers/AvidMXFInfo.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class OPAtomClipReader;

class OPAtomClipSet {
public:
    OPAtomClipSet();
    ~OPAtomClipSet();
    OPAtomClipSet(const OPAtomClipSet&) = delete;
    OPAtomClipSet& operator=(const OPAtomClipSet&) = delete;

    // Opens the files in list order; the first file that does not open stops the list. A file
    // without a usable description is passed over when `passOverOthers` (the MXF files of a
    // folder need not all be the clip's) and stops the list otherwise. Sound files then deliver
    // one picture's samples a read. True when a picture file is open and no file stopped the list.
    bool build(const std::vector<std::string>& paths, bool passOverOthers);

    // The picture file's description.
    const AvidMXFInfo& info() const { return m_info; }
    // Of the last sound file read; 16 without one.
    int32_t bitsPerSample() const { return m_bitsPerSample; }
    size_t soundCount() const { return m_sound.size(); }
    const std::string& soundPath(size_t index) const { return m_soundPaths.at(index); }

    // The next picture element (empty for an empty element), valid until the next read; none
    // when no picture can be read.
    std::optional<std::span<const uint8_t>> nextPicture();
    // The same for sound file `index`.
    std::optional<std::span<const uint8_t>> nextSound(size_t index);

    // Puts every file at frame `frame`; long-GOP and H.264 picture files count two index
    // entries a frame. False when a file cannot be put there.
    bool seek(int64_t frame);
    bool seekSound(int64_t frame);

private:
    static std::optional<std::span<const uint8_t>> next(OPAtomClipReader& reader);

    std::unique_ptr<OPAtomClipReader> m_picture;
    std::vector<std::unique_ptr<OPAtomClipReader>> m_sound;
    std::vector<std::string> m_soundPaths;
    AvidMXFInfo m_info;
    int32_t m_bitsPerSample = 16;
};
