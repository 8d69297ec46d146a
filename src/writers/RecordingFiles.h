#pragma once
// The files a new recording will write, named before it starts, so that a take already there
// is found before the recording could overwrite it.

#include "encode/TessarayEncoderParams.h"

#include <string>
#include <vector>

// The files a recording to `path` with `params` writes, on `path`'s own form (a stored path
// "E:\Clips\Take1" gives stored paths): for an OP-Atom clip its picture file, the files of its
// recorded sound channels and its AAF; for an asset-service clip the track files the media
// toolkit writes into the folder `path`; for every other wrapping format `path` itself, a file,
// or the folder that is the take (picture sequences, bundles).
std::vector<std::string> recordingFiles(const std::string& path, const TessarayEncoderParams& params);
