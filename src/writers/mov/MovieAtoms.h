#pragma once
// The atoms whose contents the system fixes rather than the codec: the file type, the movie
// header, the track references, the edit list and the free atom that closes a table's room.
// Times are seconds since 1904 (movie time).

#include "writers/mov/MovAtom.h"

// 32 bytes. The brand "qt  " carries the 2005-03 minor version; any other brand ("mp42") ends
// with the words 8 and "free" inside the atom.
class Ftyp : public MovAtom {
public:
    explicit Ftyp(uint32_t brand);
};

// The movie header, 108 bytes; its modification time and duration are rewritten in place.
class Mvhd : public PlacedAtom {
public:
    Mvhd(int32_t timeScale, uint32_t creationTime, uint32_t modificationTime);
    // In memory, before the header is written.
    void setNextTrackId(int32_t id);
    bool update(Writer& writer, uint32_t duration, uint32_t modificationTime);
};

// 32 bytes: a timecode and a caption reference of one track ID each (0 until set).
class Tref : public MovAtom {
public:
    Tref();
    void setTimecodeTrackId(int32_t id);
    void setCaptionTrackId(int32_t id);
};

// One edit mapping the whole track, 28 bytes; the track duration is rewritten in place.
class Elst : public PlacedAtom {
public:
    Elst();
    bool setDuration(Writer& writer, uint32_t duration);
};

// 36 bytes: "edts" holding a new Elst.
class Edts : public MovAtom {
public:
    Edts();
    Elst& elst() const { return *m_elst; }

private:
    std::shared_ptr<Elst> m_elst;
};

// Announces `totalSize` bytes but writes only its 8-byte header: whoever places it owns the
// bytes behind.
class Free : public MovAtom {
public:
    explicit Free(uint32_t totalSize);
};
