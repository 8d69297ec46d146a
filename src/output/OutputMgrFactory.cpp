#include "output/OutputMgrFactory.h"

#include "output/TessarayOutputMgrImplOld.h"

std::unique_ptr<TessarayOutputMgr> makeOutputMgr([[maybe_unused]] const std::string& syscfg, uint32_t channel,
                                                 TessarayOutputStreamer* primary, TessarayOutputStreamer* secondary,
                                                 TessarayAudioStats* audioStats, TSYThreadPool& pool)
{
    return std::make_unique<TessarayOutputMgrImplOld>(channel, primary, secondary, audioStats, pool);
}
