#pragma once
// The fixed-layout headers every track carries. Tkhd and Mdhd remember where they were written
// and overwrite their duration (and Tkhd its modification time) in place at each table update.

#include "writers/mov/MovAtom.h"

// Track header, 92 bytes. Width and height in whole pixels; times in seconds since 1904.
class Tkhd : public PlacedAtom {
public:
    Tkhd(int32_t trackId, int32_t width, int32_t height, uint32_t creationTime, uint32_t modificationTime);
    // Duration in the movie time scale.
    bool update(Writer& writer, uint32_t duration, uint32_t modificationTime);
};

// Media header, 32 bytes.
class Mdhd : public PlacedAtom {
public:
    explicit Mdhd(uint32_t timeScale);
    // Duration in the media's own time scale.
    bool update(Writer& writer, uint32_t duration);
};

// Handler reference, 64 bytes: "mhlr"/"dhlr" and the subtype, named "Media Handler".
class Hdlr : public MovAtom {
public:
    Hdlr(uint32_t componentType, uint32_t componentSubtype);
};

// Video media information header, 20 bytes.
class Vmhd : public MovAtom {
public:
    Vmhd();
};

// Sound media information header, 16 bytes.
class Smhd : public MovAtom {
public:
    Smhd();
};

// Base media information header: "gmhd" holding a "gmin".
class Gmhd : public MovAtom {
public:
    Gmhd();
};

// Timecode media information: "tmcd" holding a "tcmi".
class Tmcd : public MovAtom {
public:
    Tmcd();
};

// Data information: "dinf" holding a "dref".
class Dinf : public MovAtom {
public:
    Dinf();
};
