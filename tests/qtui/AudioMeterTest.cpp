// The audio level meter: which segments light, and in which colour, at given levels; how the
// meter follows its source, also when the source goes away first; and when it builds its node.

#include "qtui/ui/preferences/items/AudioMeter.h"
#include "qtui/ui/preferences/items/AudioMeterNode.h"

#include "filter/TessarayAudioStats.h"
#include "qtui/ui/models/AudioChannel.h"

#include "GuiTestSupport.h"

#include "../support/MeterSegments.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using meter_segments::Colour;
using meter_segments::Lit;
using meter_segments::Span;

// The colour of segment `number` counted from the foot of the bar from 1, the same on all six
// of its vertices, whose blue and alpha stay as built.
Colour segmentColour(const QSGGeometryNode& node, unsigned count, unsigned number)
{
    const QSGGeometry::ColoredPoint2D* vertex = node.geometry()->vertexDataAsColoredPoint2D() + (count - number) * 6;
    for (int v = 1; v < 6; ++v) {
        EXPECT_EQ(vertex[v].r, vertex[0].r);
        EXPECT_EQ(vertex[v].g, vertex[0].g);
    }
    for (int v = 0; v < 6; ++v) {
        EXPECT_EQ(vertex[v].b, meter_segments::kBlue);
        EXPECT_EQ(vertex[v].a, meter_segments::kAlpha);
    }
    return {vertex[0].r, vertex[0].g};
}

struct LevelCase {
    const char* name;
    unsigned count;
    float peak;
    float rms;
    float heldPeak;
    std::vector<Span> spans;
};

class AudioMeterLevelsTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(AudioMeterLevelsTest, SegmentsLightInTheirZonesColours)
{
    const LevelCase& c = GetParam();
    AudioMeterNode node(1.0, 8.0, 2.0, c.count);
    node.setLevels(c.peak, c.rms, c.heldPeak);
    const std::vector<Lit> segments = meter_segments::segmentsOf(c.spans, c.count);
    for (unsigned number = 1; number <= c.count; ++number)
        EXPECT_EQ(segmentColour(node, c.count, number), meter_segments::colourOf(segments[number], number, c.count))
            << "segment " << number;
}

// 60 segments: -60 dBFS at the foot, full scale at the top; yellow from segment 48 (-12 dBFS),
// orange from 54 (-6 dBFS).
INSTANTIATE_TEST_SUITE_P(
        Levels, AudioMeterLevelsTest,
        ::testing::Values(LevelCase{"Silence", 60, 0.0f, 0.0f, 0.0f, {{1, 60, Lit::None}}},
                          // A held peak at a whole level marks the two segments it lies between.
                          LevelCase{"FullScale", 60, 1.0f, 1.0f, 1.0f, {{1, 58, Lit::Rms}, {59, 60, Lit::Held}}},
                          // -6.02 dBFS: level 53.98 marks segment 53 only.
                          LevelCase{"HalfScale",
                                    60,
                                    0.5f,
                                    0.1f,
                                    0.5f,
                                    {{1, 40, Lit::Rms}, {41, 52, Lit::Peak}, {53, 53, Lit::Held}, {54, 60, Lit::None}}},
                          LevelCase{"EveryZone",
                                    60,
                                    0.7f,
                                    0.25f,
                                    1.0f,
                                    {{1, 47, Lit::Rms}, {48, 56, Lit::Peak}, {57, 58, Lit::None}, {59, 60, Lit::Held}}},
                          // 30 segments: two decibels a segment, yellow from 24, orange from 27.
                          LevelCase{"ThirtySegments",
                                    30,
                                    0.1f,
                                    0.0f,
                                    0.5f,
                                    {{1, 20, Lit::Peak}, {21, 25, Lit::None}, {26, 26, Lit::Held}, {27, 30, Lit::None}}}),
        [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST(AudioMeterNodeTest, SegmentsStackFromTheTopSpacedApart)
{
    AudioMeterNode node(2.0, 12.0, 3.0, 4);
    EXPECT_EQ(node.totalHeight(), 18.0);
    const QSGGeometry& geometry = *node.geometry();
    ASSERT_EQ(geometry.vertexCount(), 24);
    EXPECT_EQ(geometry.drawingMode(), QSGGeometry::DrawTriangles);
    EXPECT_EQ(geometry.indexCount(), 0);
    const QSGGeometry::ColoredPoint2D* vertex = geometry.vertexDataAsColoredPoint2D();
    for (int segment = 0; segment < 4; ++segment) {
        const float top = 5.0f * segment;
        const float corners[6][2] = {{0, top}, {12, top}, {0, top + 3}, {12, top}, {0, top + 3}, {12, top + 3}};
        for (int v = 0; v < 6; ++v) {
            EXPECT_EQ(vertex[segment * 6 + v].x, corners[v][0]) << segment << " " << v;
            EXPECT_EQ(vertex[segment * 6 + v].y, corners[v][1]) << segment << " " << v;
        }
    }
}

// The meter's drawing as the render thread asks for it, called on the test's thread.
struct PaintedMeter : AudioMeter {
    using AudioMeter::updatePaintNode;
};
QSGNode* paint(AudioMeter& meter, QSGNode* old = nullptr) { return (meter.*(&PaintedMeter::updatePaintNode))(old, nullptr); }

// What segment `number` of a bar of 60 segments shows.
Colour onSixty(Lit lit, unsigned number) { return meter_segments::colourOf(lit, number, 60); }

// A source a page might give the meter, declared in QML beside it.
constexpr const char* kMeterWithSource = R"(import QtQuick 2.15
import Tessaray 1.0
Item {
    property alias meter: meter
    property alias source: source
    QtObject {
        id: source
        property int channelsUsed: 2
        property real peak: 0.5
        property real rms: 0.1
        property real heldPeak: 0.5
        signal dataChanged()
    }
    AudioMeter { id: meter; audioChannel: source; width: 8; height: 119 }
}
)";

class AudioMeterTest : public ::testing::Test {
protected:
    QGuiApplication& app = guiApp();
    WarningCatcher warnings;
    QQmlEngine engine;
};

TEST_F(AudioMeterTest, AMeterShowsItsSourcesLevelsEachTimeTheSourceSaysTheyChanged)
{
    QQmlComponent component(&engine);
    component.setData(kMeterWithSource, QUrl("qrc:/meter.qml"));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* meter = root->property("meter").value<AudioMeter*>();
    QObject* source = root->property("source").value<QObject*>();
    ASSERT_NE(meter, nullptr);

    std::unique_ptr<QSGNode> node(paint(*meter));
    auto* bar = static_cast<AudioMeterNode*>(node.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->totalHeight(), 119.0);
    EXPECT_EQ(segmentColour(*bar, 60, 53), onSixty(Lit::Held, 53));
    EXPECT_EQ(segmentColour(*bar, 60, 40), onSixty(Lit::Rms, 40));

    // A source with no channel in use shows nothing, whatever its levels say.
    source->setProperty("channelsUsed", 0);
    QMetaObject::invokeMethod(source, "dataChanged");
    EXPECT_EQ(paint(*meter, bar), bar);
    for (unsigned number = 1; number <= 60; ++number)
        EXPECT_EQ(segmentColour(*bar, 60, number), onSixty(Lit::None, number)) << number;

    source->setProperty("channelsUsed", 2);
    source->setProperty("peak", 1.0);
    QMetaObject::invokeMethod(source, "dataChanged");
    paint(*meter, bar);
    EXPECT_EQ(segmentColour(*bar, 60, 60), onSixty(Lit::Peak, 60));

    QSignalSpy changed(meter, &AudioMeter::audioChannelChanged);
    meter->setAudioChannel(nullptr);
    EXPECT_EQ(changed.count(), 1);
    paint(*meter, bar);
    EXPECT_EQ(segmentColour(*bar, 60, 60), onSixty(Lit::None, 60));
    EXPECT_EQ(warnings.warnings().join('\n').toStdString(), "");
}

TEST_F(AudioMeterTest, AMeterWhoseSourceIsDestroyedFirstHasNoSourceAndShowsNothing)
{
    TessarayAudioStats stats;
    auto source = std::make_unique<AudioChannel>(0, &stats);
    AudioMeter meter;
    meter.setSize(QSizeF(8, 119));
    meter.setAudioChannel(source.get());
    // A square wave at half scale on two channels.
    std::vector<int16_t> samples(64, 16384);
    stats.update(reinterpret_cast<uint8_t*>(samples.data()), 32, 2, 2);
    std::unique_ptr<QSGNode> node(paint(meter));
    auto* bar = static_cast<AudioMeterNode*>(node.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(segmentColour(*bar, 60, 53), onSixty(Lit::Held, 53));

    QSignalSpy changed(&meter, &AudioMeter::audioChannelChanged);
    source.reset();
    EXPECT_EQ(meter.audioChannel(), nullptr);
    EXPECT_EQ(changed.count(), 1);
    meter.updateData();
    paint(meter, bar);
    EXPECT_EQ(segmentColour(*bar, 60, 53), onSixty(Lit::None, 53));

    // A new source after that is followed as the first was.
    AudioChannel next(1, &stats);
    meter.setAudioChannel(&next);
    stats.update(reinterpret_cast<uint8_t*>(samples.data()), 32, 2, 2);
    paint(meter, bar);
    EXPECT_EQ(segmentColour(*bar, 60, 53), onSixty(Lit::Held, 53));
}

TEST_F(AudioMeterTest, TheNodeIsBuiltOnlyForAPositiveSizeAndRebuiltOnlyWhenItsShapeChanges)
{
    AudioMeter meter;
    EXPECT_EQ(paint(meter), nullptr);

    meter.setSize(QSizeF(8, 119));
    std::unique_ptr<QSGNode> node(paint(meter));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(paint(meter, node.get()), node.get());

    QSignalSpy count(&meter, &AudioMeter::countChanged);
    QSignalSpy spacing(&meter, &AudioMeter::spacingChanged);
    meter.setCount(60);
    meter.setSpacing(1.0);
    EXPECT_EQ(count.count(), 0);
    EXPECT_EQ(spacing.count(), 0);
    EXPECT_EQ(paint(meter, node.get()), node.get());

    meter.setCount(30);
    EXPECT_EQ(count.count(), 1);
    node.reset(paint(meter, node.release()));
    ASSERT_NE(node, nullptr);
    auto* bar = static_cast<AudioMeterNode*>(node.get());
    EXPECT_EQ(bar->geometry()->vertexCount(), 180);
    EXPECT_EQ(bar->totalHeight(), 119.0);

    meter.setSpacing(2.0);
    EXPECT_EQ(spacing.count(), 1);
    node.reset(paint(meter, node.release()));
    EXPECT_DOUBLE_EQ(static_cast<AudioMeterNode*>(node.get())->totalHeight(), 119.0);
    EXPECT_EQ(paint(meter, node.get()), node.get());

    // Shrunk to nothing it lets go of its node; grown again it builds one.
    meter.setHeight(0);
    EXPECT_EQ(paint(meter, node.release()), nullptr);
    meter.setHeight(60);
    node.reset(paint(meter));
    EXPECT_NE(node, nullptr);
}

} // namespace
