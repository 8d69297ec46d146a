#pragma once
// The essence files of a P2 card clip, from its clip XML: the card keeps CONTENTS/CLIP/name.XML,
// the picture as CONTENTS/VIDEO/name.MXF and one file per audio channel as
// CONTENTS/AUDIO/nameNN.MXF (NN = 00, 01, ...).

#include <cstddef>
#include <string>
#include <vector>

struct P2EssenceList {
    bool hasVideo = false;
    int audioFiles = 0;
};

// What the clip XML's EssenceList lists: a Video element with content, and one Audio element a
// channel. Nothing for text that is not such a document.
P2EssenceList parseP2EssenceList(const char* text, size_t size);

// The picture file (when listed) and the audio files in channel order for the clip XML at
// `xmlPath`; CONTENTS is the folder above the XML's folder. Folder and file names are matched
// without regard to case, as the card's file system does; a file that is not there keeps the
// name the layout gives it. Empty when the XML cannot be read.
std::vector<std::string> p2ClipFiles(const std::string& xmlPath);
