#pragma once
// Brings a channel's record side back to a fresh load, as it is needed after names were typed
// for its encoders: the input source is stopped when started and closed when open, the capture
// engine unloaded and the channel's audio levels cleared (which announces them), then `load`
// (the capture manager's load with no file name and no tape id) loads the engine again.
// `source` and `levels` may be null.

#include <functional>

class TessarayAudioStats;
class TessarayCaptureMgr;
class TessarayInputSrc;

void reloadCaptureChannel(TessarayInputSrc* source, TessarayCaptureMgr& engine, TessarayAudioStats* levels,
                          const std::function<void()>& load);
