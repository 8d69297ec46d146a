#pragma once
// Fixed-content atoms around the tracks: the timecode media information ("tcmi") and sample
// description ("tmcd" with its "name"), the caption sample description ("c708" with "cmpl"),
// the base media information ("gmin"), the data reference ("dref" with one "alis" entry
// meaning "in this file") and the four zero bytes some video descriptions end with.

#include "writers/mov/MovAtom.h"
#include "writers/mov/TrakParams.h"

#include <string>

std::shared_ptr<MovAtom> makeTcmi();
std::shared_ptr<MovAtom> makeGmin();
std::shared_ptr<MovAtom> makeDref();
std::shared_ptr<MovAtom> makeAlis();
std::shared_ptr<MovAtom> makeClcp();
// Flags (drop frame), time scale, frame duration, frames per second and the reel name.
std::shared_ptr<MovAtom> makeTmcdData(const TrakParams& params);

// "name": a text of its own, written without terminator.
class Name : public MovAtom {
public:
    explicit Name(const std::string& text);

private:
    std::string m_text;
};

// Four zero bytes, no header.
class Empty : public MovAtom {
public:
    Empty();
    bool write(Writer& writer) override;
};
