#pragma once
// The pool that striped picture work runs on: the process-wide pool of the system object, handed
// over when the system starts. Until one is set, striped work runs on the calling thread (the
// results are the same, only slower).

class TSYThreadPool;

void setVideoThreadPool(TSYThreadPool* pool);
TSYThreadPool* videoThreadPool();
