// The timecode source button's proxy bound to a channel's capture manager: it shows the latest
// timecode of its own source on the channel's output and follows each new one.

#include "CaptureManagerRig.h"
#include "GuiTestSupport.h"

#include "qtui/ProxyTimecodeSource.h"
#include "qtui/ui/record/CaptureManager.h"

#include "input/TessaraySignalGeneratorSrc.h"
#include "settings/EnumNameTables.h"

#include "../capture/CaptureMgrTestRig.h"
#include "../settings/SdiCard.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace capturemanagertest;

namespace {

// An output whose latest timecode of each source is the one the test sets.
class SourcesOutput : public capturetest::PlayedFramesOutput {
public:
    TessarayResult pushFrame(TessarayPlayerHandle, const TessarayFrame&) override { return TSY_OK; }
    void getTimecode(int32_t source, TessarayTimecode& timecode) const override
    {
        const auto found = shown.find(source);
        timecode = found == shown.end() ? TessarayTimecode() : found->second;
    }

    std::map<int32_t, TessarayTimecode> shown;
};

class ProxyTimecodeSourceTest : public ::testing::Test {
protected:
    ProxyTimecodeSourceTest() { guiApp(); }

    void show(TimecodeSource source, const char* text)
    {
        output.shown[source] = TessarayTimecode(std::string(text), 25);
        emit output.currentTimecodeChanged();
    }

    bool namesReady = (initEnumNameTables(), true);
    SdiCard card;
    TestChannel channel;
    SourcesOutput output;
    TessaraySignalGeneratorSrc source{0, 0};
    CaptureManager manager{&source, &output, nullptr, nullptr, 0, &channel, nullptr};
};

} // namespace

TEST_F(ProxyTimecodeSourceTest, EachProxyShowsTheOutputsTimecodeOfItsOwnSource)
{
    ProxyTimecodeSource sdi;
    ProxyTimecodeSource ltc;
    ltc.setSource(TimecodeSourceExtLtc);
    show(TimecodeSourceSdi, "10:00:00:00");
    show(TimecodeSourceExtLtc, "01:02:03:04");
    EXPECT_EQ(sdi.value(), "");

    QSignalSpy captured(&sdi, &ProxyTimecodeSource::captureChanged);
    QSignalSpy values(&sdi, &ProxyTimecodeSource::valueChanged);
    sdi.setCapture(&manager);
    sdi.setCapture(&manager);
    ltc.setCapture(&manager);
    EXPECT_EQ(captured.count(), 1);
    EXPECT_EQ(values.count(), 1);
    EXPECT_EQ(sdi.value(), "10:00:00:00");
    EXPECT_EQ(ltc.value(), "01:02:03:04");

    // The output's next frame reaches the proxy through the capture manager.
    const int bound = values.count();
    show(TimecodeSourceSdi, "10:00:00:01");
    ASSERT_TRUE(processUntil([&] { return values.count() > bound; }));
    EXPECT_EQ(sdi.value(), "10:00:00:01");

    // A new source is read at once.
    const int heard = values.count();
    sdi.setSource(TimecodeSourceExtLtc);
    EXPECT_EQ(values.count(), heard + 1);
    EXPECT_EQ(sdi.value(), "01:02:03:04");

    // Unbound, it hears the manager no more.
    sdi.setCapture(nullptr);
    EXPECT_EQ(sdi.value(), "");
    const int unbound = values.count();
    QSignalSpy ltcValues(&ltc, &ProxyTimecodeSource::valueChanged);
    show(TimecodeSourceExtLtc, "01:02:03:05");
    ASSERT_TRUE(processUntil([&] { return ltcValues.count() > 0; }));
    EXPECT_EQ(ltc.value(), "01:02:03:05");
    EXPECT_EQ(values.count(), unbound);
}

TEST_F(ProxyTimecodeSourceTest, ADestroyedCaptureManagerReadsAsNone)
{
    ProxyTimecodeSource proxy;
    {
        TestChannel other;
        CaptureManager gone{&source, &output, nullptr, nullptr, 1, &other, nullptr};
        proxy.setCapture(&gone);
    }
    EXPECT_EQ(proxy.capture(), nullptr);
    EXPECT_EQ(proxy.value(), "");
}
