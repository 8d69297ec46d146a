#pragma once
// What a strict MXF reader refuses in a finished take, read with our own MXF layer: every file
// of the take (an OP1a file, an OP-Atom clip's track files, an AS-02 bundle's components and
// version file) must end in a footer partition and a random index pack, hold an index table
// covering every frame of each of its essence containers, give every track the take's length,
// describe each picture with a line map, name its containers and codings with registered labels
// (never a coding label for a container), and mark header metadata complete only where it is.

#include "mxf/MxfTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace movingpicture {

// The MXF files of a take: the file itself, or those in the take's folder and below, by name.
std::vector<std::string> mxfFilesOfTake(const std::string& take);

// One line for each rule a file of the take breaks, naming the file; none when it keeps them
// all. `frames` is the take's length in frames of `frameRate` (frames a second).
std::vector<std::string> mxfStructureProblems(const std::vector<std::string>& files, int64_t frames,
                                              mxf::Rational frameRate);

} // namespace movingpicture
