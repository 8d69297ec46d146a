/*
 * Chooses the output manager by an exact, case-sensitive comparison, so "4K" does not select the
 * thread-based one. The caller owns the result, while the streamers and statistics are handed on
 * as plain pointers.
 */
#include "output/OutputMgrFactory.h"

#include "output/TessarayOutputMgrImpl.h"
#include "output/TessarayOutputMgrImplOld.h"

std::unique_ptr<TessarayOutputMgr> makeOutputMgr(const std::string& syscfg, uint32_t channel,
                                                 TessarayOutputStreamer* primary, TessarayOutputStreamer* secondary,
                                                 TessarayAudioStats* audioStats, TSYThreadPool& pool,
                                                 std::shared_ptr<TessarayAudioEngine> headphones)
{
    if (syscfg == "4k")
        return std::make_unique<TessarayOutputMgrImplOld>(channel, primary, secondary, audioStats, pool,
                                                          std::move(headphones));
    // The pool is not passed on in this case.
    return std::make_unique<TessarayOutputMgrImpl>(channel, primary, secondary, audioStats, std::move(headphones));
}
