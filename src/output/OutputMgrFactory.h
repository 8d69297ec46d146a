#pragma once
// The output manager a channel plays into, by the hardware configuration `syscfg` (prefs.ini
// "syscfg"): "4k" takes the thread-based manager. The filter-graph manager the other
// configurations are meant to take is not written yet, so they take the thread-based one too.
// Neither streamer is owned and either may be null; `audioStats` may be null; LUT jobs run on
// `pool`.

#include "output/TessarayOutputMgr.h"

#include <cstdint>
#include <memory>
#include <string>

class TSYThreadPool;
class TessarayAudioStats;
class TessarayOutputStreamer;

std::unique_ptr<TessarayOutputMgr> makeOutputMgr(const std::string& syscfg, uint32_t channel,
                                                 TessarayOutputStreamer* primary, TessarayOutputStreamer* secondary,
                                                 TessarayAudioStats* audioStats, TSYThreadPool& pool);
