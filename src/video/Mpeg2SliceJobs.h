#pragma once
// The slice callback that the readers install: the slices of a picture are decoded by four jobs
// on the video thread pool, each over its share of the slice table, and the call returns when
// all are done. Without a pool the slices are decoded on the calling thread.

struct Mpeg2Decoder;

void decodeSlicesParallel(void* user, Mpeg2Decoder* decoder);
