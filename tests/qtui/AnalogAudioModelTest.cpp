// The analog audio devices a channel may take audio from: the known ones the engine has open.

#include "qtui/ui/preferences/AnalogAudioModel.h"

#include "utils/AnalogAudio.h"

#include "GuiTestSupport.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

#include <set>

namespace {

class OpenDevices final : public AnalogAudioEngine {
public:
    explicit OpenDevices(std::set<int32_t> open) : m_open(std::move(open)) {}
    bool isDevicePresent(int32_t deviceId) override { return m_open.count(deviceId) != 0; }
    void addSource(int32_t, IAnalogAudioCallback*) override {}
    void removeSource(int32_t, IAnalogAudioCallback*) override {}

private:
    std::set<int32_t> m_open;
};

} // namespace

TEST(AnalogAudioModelTest, ListsTheKnownDevicesTheEngineHasOpen)
{
    guiApp();
    AnalogAudioModel none(nullptr);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.rowCount(), 0);

    AnalogAudioModel model(std::make_shared<OpenDevices>(std::set<int32_t>{0x8001, 0x9000}));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_FALSE(model.empty());
    ASSERT_EQ(model.count(), 1);
    EXPECT_EQ(model.data(model.index(0), AnalogAudioModel::IdRole).toInt(), 32769);
    EXPECT_EQ(model.data(model.index(0), AnalogAudioModel::NameRole).toString(), "Realtek");
    EXPECT_EQ(model.roleNames().value(258), "id");
    EXPECT_EQ(model.roleNames().value(257), "name");
    EXPECT_FALSE(model.data(model.index(0), Qt::DisplayRole).isValid());

    AnalogAudioModel all(std::make_shared<OpenDevices>(std::set<int32_t>{0x8002, 0x8000, 0x8001}));
    EXPECT_EQ(all.data(all.index(0), AnalogAudioModel::NameRole).toString(), "Scarlett 2i2");
    EXPECT_EQ(all.data(all.index(2), AnalogAudioModel::NameRole).toString(), "DMM");
    EXPECT_EQ(model.getName(0x8002), "DMM") << "listed or not";
    EXPECT_EQ(model.getName(-1), "");
    EXPECT_EQ(model.getName(0x8003), "");
}
