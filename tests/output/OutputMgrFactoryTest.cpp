// The output manager a channel gets by its hardware configuration: until the filter-graph
// manager exists, every configuration plays into the thread-based one, closed until a player
// opens it.
#include "output/OutputMgrFactory.h"
#include "output/TessarayOutputMgrImplOld.h"

#include "base/TSYThreadPoolImpl.h"

#include <gtest/gtest.h>

namespace {

TEST(OutputMgrFactory, EveryConfigurationGetsTheThreadBasedManager)
{
    TSYThreadPoolImpl pool{1};
    for (const char* syscfg : {"4k", "normal", "single", "high_fps", ""}) {
        const std::unique_ptr<TessarayOutputMgr> manager = makeOutputMgr(syscfg, 0, nullptr, nullptr, nullptr, pool);
        ASSERT_NE(dynamic_cast<TessarayOutputMgrImplOld*>(manager.get()), nullptr) << syscfg;
        EXPECT_FALSE(manager->isOpen()) << syscfg;
    }
}

} // namespace
