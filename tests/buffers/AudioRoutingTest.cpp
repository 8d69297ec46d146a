// The routing a channel starts with: digital input channels first, silence for the rest.

#include "buffers/TessarayAudioRoutingData.h"

#include <gtest/gtest.h>

TEST(DefaultAudioRouting, TakesDigitalChannelsOfTheSameNumberThenSilence)
{
    const struct {
        uint16_t channels;
        int32_t digital;
        int32_t firstSilent; // channels from here on are silent
    } cases[] = {{8, 16, 8}, {32, 16, 16}, {0, 16, 0}, {4, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.digital << " digital");
        TessarayAudioRoutingData routing{{1, 1000}}; // whatever was there goes
        makeDefaultAudioRouting(routing, c.channels, c.digital);
        ASSERT_EQ(routing.size(), c.channels);
        for (int32_t i = 0; i < c.channels; ++i) {
            EXPECT_EQ(routing[i].source, i < c.firstSilent ? 3 : 0) << i;
            EXPECT_EQ(routing[i].value, i) << i;
        }
    }
}
