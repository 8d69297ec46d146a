#pragma once
// The oracle of the sample tables: what ffprobe reads of every packet of a movie.

#include "mp4/Mp4File.h"

#include <string>

// Every sample of every track lies where ffprobe reads its packet (track i is stream i), with
// its size, key flag, composition offset (pts - dts) and decode time step. PCM tracks, which
// ffprobe reads in packets of its own choosing, are read in runs from their first sample frame
// and must cover the same bytes.
void expectSamplesAsProbed(const std::string& path, mp4::Mp4File& movie);
