#pragma once
// The adaptor a preview draws its upload with, from the preview manager of the picture (an eye's
// for a stereo picture) and the channel's (for a stereo picture; null otherwise): the flips of
// both combined, each cancelling the other, and the tables of both, the picture's first.

class Adaptor;
class PreviewManager;

// Either manager may be null. The caller owns the result.
Adaptor* chooseAdaptor(const PreviewManager* eye, const PreviewManager* main);
