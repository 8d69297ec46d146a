#pragma once
// A device frame of a stereo output: the left eye's frame, whose calls it answers, and the
// right eye's frame, which it hands out through the 3D extensions. The card reads the right eye
// through those when it airs the frame on a dual-stream output.

#include "sdk/decklink/DeckLinkAPI.h"

// Takes over one reference of each eye; the last Release of the pair releases both.
IDeckLinkMutableVideoFrame* createBMDStereoFrame(IDeckLinkMutableVideoFrame* left, IDeckLinkMutableVideoFrame* right);
