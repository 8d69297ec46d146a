#pragma once
// The output manager a channel plays into, by the hardware configuration `syscfg` (prefs.ini
// "syscfg"): "4k" takes the thread-based manager, every other value the filter-graph one.
// Neither streamer is owned and either may be null; `audioStats` may be null. The headphone
// monitor plays on `headphones` (null: it plays nowhere). The thread-based manager runs its LUT
// jobs on `pool`.

#include "output/TessarayOutputMgr.h"

#include <cstdint>
#include <memory>
#include <string>

class TSYThreadPool;
class TessarayAudioEngine;
class TessarayAudioStats;
class TessarayOutputStreamer;

std::unique_ptr<TessarayOutputMgr> makeOutputMgr(const std::string& syscfg, uint32_t channel,
                                                 TessarayOutputStreamer* primary, TessarayOutputStreamer* secondary,
                                                 TessarayAudioStats* audioStats, TSYThreadPool& pool,
                                                 std::shared_ptr<TessarayAudioEngine> headphones);
