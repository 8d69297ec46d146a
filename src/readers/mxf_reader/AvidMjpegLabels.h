#pragma once
// The essence container label of Avid's clip-wrapped Motion-JPEG, the one essence a parser can
// read without an index.

#include "mxf/MxfTypes.h"

constexpr mxf::Ul kAvidMjpegClipWrapped = mxf::ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.01.00.00");
