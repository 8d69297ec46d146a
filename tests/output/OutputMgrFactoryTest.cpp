// The output manager a channel gets by its hardware configuration: "4k" plays into the
// thread-based one, every other configuration into the filter-graph one, closed until a player
// opens it.
#include "output/OutputMgrFactory.h"
#include "output/TessarayOutputMgrImpl.h"
#include "output/TessarayOutputMgrImplOld.h"

#include "base/TSYThreadPoolImpl.h"

#include <gtest/gtest.h>

namespace {

TEST(OutputMgrFactory, OnlyThe4KConfigurationGetsTheThreadBasedManager)
{
    TSYThreadPoolImpl pool{1};
    for (const char* syscfg : {"4k", "normal", "single", "high_fps", "", "4K"}) {
        const std::unique_ptr<TessarayOutputMgr> manager =
                makeOutputMgr(syscfg, 0, nullptr, nullptr, nullptr, pool, nullptr);
        if (std::string(syscfg) == "4k")
            EXPECT_NE(dynamic_cast<TessarayOutputMgrImplOld*>(manager.get()), nullptr) << syscfg;
        else
            EXPECT_NE(dynamic_cast<TessarayOutputMgrImpl*>(manager.get()), nullptr) << syscfg;
        EXPECT_FALSE(manager->isOpen()) << syscfg;
    }
}

} // namespace
