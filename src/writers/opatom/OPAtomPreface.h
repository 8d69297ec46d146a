#pragma once
// The Preface that every file of an OP-Atom clip starts from, track files and the AAF file
// alike: byte order and versions, the two Identifications dated with the clip's creation, and
// an empty ContentStorage. Each file adds what is its own (a track file its project edit rate).

#include "mxf/HeaderMetadata.h"
#include "mxf/MxfSetClasses.h"

// A new Preface in `headerMetadata` with no essence container labels. Throws MxfException as
// the header metadata does.
mxf::Preface* createOPAtomPreface(mxf::HeaderMetadata& headerMetadata, const mxf::Timestamp& created,
                                  const mxf::Ul& operationalPattern);
