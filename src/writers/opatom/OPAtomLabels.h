#pragma once
// Identifiers that several OP-Atom track classes write.

#include "mxf/MxfTypes.h"

namespace opatom {

// The essence container every OP-Atom descriptor names.
constexpr mxf::Ul kAafKlvEssenceContainer = mxf::ulFromText("06.0e.2b.34.01.01.01.ff.4b.46.41.41.00.0d.4d.4f");

// Codec identifiers of the descriptors.
constexpr mxf::Ul kCdciCodec = mxf::ulFromText("a3.59.00.90.27.df.ca.6a.4e.84.04.5e.0f.29.11.d4");
constexpr mxf::Ul kCompressedPictureCodec = mxf::ulFromText("b3.b7.00.06.29.43.03.fa.ad.72.12.bb.21.f4.11.d5");
constexpr mxf::Ul kJpegCodec = mxf::ulFromText("bf.d6.00.10.4b.c9.15.6d.18.63.4f.8c.3b.ab.11.d3");
constexpr mxf::Ul kPcmCodec = mxf::ulFromText("9e.9e.a6.dd.1c.70.c8.92.90.ac.17.c8.e3.e2.45.96");

// Coding equations as the Avid files store them: the two halves of the SMPTE labels swapped.
constexpr mxf::Ul kCodingEquationsBt601 = mxf::ulFromText("04.01.01.01.02.01.00.00.06.0e.2b.34.04.01.01.01");
constexpr mxf::Ul kCodingEquationsBt709 = mxf::ulFromText("04.01.01.01.02.02.00.00.06.0e.2b.34.04.01.01.01");

// The operational pattern of a clip of one track, and of a clip of several.
constexpr mxf::Ul kOpAtomSingleTrack = mxf::ulFromText("06.0e.2b.34.04.01.01.02.0d.01.02.01.10.00.00.00");
constexpr mxf::Ul kOpAtomMultipleTracks = mxf::ulFromText("06.0e.2b.34.04.01.01.02.0d.01.02.01.10.02.00.00");
// The operational pattern of a clip's AAF file, which holds header metadata only.
constexpr mxf::Ul kAafOperationalPattern = mxf::ulFromText("06.0e.2b.34.04.01.01.03.0e.04.02.01.10.00.00.00");

} // namespace opatom
