#pragma once
// The AAF file of an OP-Atom clip: an MXF file of header metadata only (no essence, no index)
// that ties the clip's track files together. It holds the clip's material package with one
// track per track file, the tape source package, and one file source package per track file,
// with the attributes an editor reads; while the clip is recorded for editing as it grows, also
// the attributes that say so.
//
// `update` rebuilds the whole header metadata from the tracks, which have built every package
// of the clip in their own files already; `save` writes it. The essence and tape descriptors are
// not copied: the AAF file writes the tracks' own sets (borrowed), which stay theirs and are
// given back before this header metadata goes or after each save.
//
// `save` writes a temporary file beside the AAF file and puts it in the AAF file's place in one
// rename: a failed save leaves the AAF file saved last as it was.
//
// No MXF exception leaves the writer: failures come back as false. Used by the one thread that
// drives the clip and its tracks.

#include "mxf/AvidHeaderMetadata.h"
#include "mxf/MxfFile.h"
#include "writers/opatom/OPAtomTrack.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OPAtomAAFWriter {
public:
    // Nothing is written until `save`.
    explicit OPAtomAAFWriter(std::string path);
    ~OPAtomAAFWriter();
    OPAtomAAFWriter(const OPAtomAAFWriter&) = delete;
    OPAtomAAFWriter& operator=(const OPAtomAAFWriter&) = delete;

    // Builds the AAF header metadata from `tracks` (picture tracks first, then sound tracks; at
    // least one, each with its header metadata built). `knownFrameCount` 0 gives the final
    // form; a positive count the form of a clip still recorded, with that many frames known.
    // False on an MXF error, and when a name the AAF file refers to the clip's files by could
    // point elsewhere: a clip or file name that is empty or holds a separator or "..", or a track
    // file outside the AAF file's folder.
    bool update(const std::vector<std::shared_ptr<OPAtomTrack>>& tracks, const std::string& tapeName,
                int32_t knownFrameCount);
    // Writes the header metadata of the last `update` as the AAF file. False when the file
    // cannot be written, and when no update has been made since the last save.
    bool save();
    const std::string& getPath() const { return m_path; }

private:
    void build(const std::vector<std::shared_ptr<OPAtomTrack>>& tracks, const std::string& tapeName,
               int32_t knownFrameCount);
    void writeFile(mxf::MxfFile& file);
    // Takes every borrowed set out of the header metadata's set list, without freeing it.
    void giveBackBorrowedSets();

    const std::string m_path;
    // Present while `save` writes.
    std::unique_ptr<mxf::MxfFile> m_mxfFile;
    std::unique_ptr<mxf::AvidHeaderMetadataEx> m_headerMetadata;
    std::vector<mxf::MetadataSet*> m_borrowedSets;
    // Set by an update that built the whole header metadata; a save takes it.
    bool m_complete = false;
};
