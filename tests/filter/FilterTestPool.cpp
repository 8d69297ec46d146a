// The filters' pool jobs (threaded instances, LUT stripes, conversion stripes) run on a pool of
// the system's kind for the whole test program, as they do on the system object's pool.

#include "base/TSYThreadPoolImpl.h"
#include "video/VideoThreadPool.h"

#include <gtest/gtest.h>

namespace {

class FilterPoolEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_pool = std::make_unique<TSYThreadPoolImpl>(8);
        setVideoThreadPool(m_pool.get());
    }
    void TearDown() override
    {
        m_pool->waitIdle(TSY_INFINITE);
        setVideoThreadPool(nullptr);
        m_pool.reset();
    }

private:
    std::unique_ptr<TSYThreadPoolImpl> m_pool;
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new FilterPoolEnvironment);

} // namespace
