// The audio mapping of an insert edit: 32 file channels seen as 16 stereo pairs, sized to a new
// clip's channels, turned into the insert's routing list and back, the track flags an editing
// controller arms, and the insert-mode settings' wiring of it to the record side.

#include "settings/InsertAudioRoutingModel.h"
#include "settings/InsertModeSettings.h"

#include "../support/QtApplication.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>

#include <string>
#include <vector>

namespace {

using Model = InesertAudioRoutingModel;

// Snapshot of the four item properties the tests look at. The defaulted operator== compares them
// together, so one EXPECT_EQ covers a whole item.
struct ItemState {
    bool enabled;
    bool selected;
    uint32_t channel;
    int type;
    bool operator==(const ItemState&) const = default;
};

ItemState stateOf(const InsertAudioRoutingItem& item)
{
    return {item.enabled(), item.selected(), item.channel(), item.type()};
}

// Writes each entry as {source,value} with nothing between entries, so a whole mapping compares as
// one string. An empty routing gives an empty string.
std::string text(const TessarayAudioRoutingData& routing)
{
    std::string out;
    for (const TessarayAudioRoutingEntry& entry : routing)
        out += "{" + std::to_string(entry.source) + "," + std::to_string(entry.value) + "}";
    return out;
}

struct ModelRig {
    ModelRig() { ensureQtApplication(); }
    // Every item change signal, counted.
    int itemSignals()
    {
        int count = 0;
        for (const auto& spies : m_spies)
            for (const auto& spy : spies)
                count += spy->count();
        return count;
    }
    void watchItems()
    {
        // Dropping the old spies restarts the count at zero, so itemSignals() covers only what
        // happened since the last call here.
        m_spies.clear();
        for (uint32_t i = 0; i < Model::ItemCount; ++i) {
            InsertAudioRoutingItem* item = model.item(i);
            std::vector<std::unique_ptr<QSignalSpy>> spies;
            spies.push_back(std::make_unique<QSignalSpy>(item, &InsertAudioRoutingItem::enabledChanged));
            spies.push_back(std::make_unique<QSignalSpy>(item, &InsertAudioRoutingItem::selectedChanged));
            spies.push_back(std::make_unique<QSignalSpy>(item, &InsertAudioRoutingItem::channelChanged));
            spies.push_back(std::make_unique<QSignalSpy>(item, &InsertAudioRoutingItem::typeChanged));
            m_spies.push_back(std::move(spies));
        }
    }

    Model model;
    // Checks the model's consistency whenever it signals a change, and ends the run on a
    // violation. Declared after model so that it is destroyed before it.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    std::vector<std::vector<std::unique_ptr<QSignalSpy>>> m_spies;
};

} // namespace

TEST(InsertAudioRoutingModelTest, SixteenPairsOfFileChannelsThatStartOff)
{
    ModelRig rig;
    Model& model = rig.model;
    EXPECT_EQ(model.rowCount(), 16);
    EXPECT_EQ(model.size(), 32);
    EXPECT_EQ(model.channelCount(), 0);
    EXPECT_TRUE(model.routingData().empty());
    EXPECT_TRUE(model.armedTracks().empty());
    for (uint32_t i = 0; i < Model::ItemCount; ++i) {
        // An item that is off still counts as selected and points at its own channel, so switching
        // it on needs no further setup.
        EXPECT_EQ(stateOf(*model.item(i)), (ItemState{false, true, i, Model::Digital})) << i;
        EXPECT_EQ(model.item(i)->index(), i);
    }
    EXPECT_EQ(model.roleNames().value(Model::LeftChannelRole), "leftChannel");
    EXPECT_EQ(model.roleNames().value(Model::RightChannelRole), "rightChannel");
    // Row r holds items 2r and 2r+1, so row 3 gives items 6 and 7.
    const QModelIndex pair = model.index(3);
    EXPECT_EQ(model.data(pair, Model::LeftChannelRole).value<QObject*>(), model.item(6));
    EXPECT_EQ(model.data(pair, Model::RightChannelRole).value<QObject*>(), model.item(7));
    // Other roles give an invalid variant, and so does row 16, one past the last pair.
    EXPECT_FALSE(model.data(pair, Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.data(model.index(16), Model::LeftChannelRole).isValid());
}

TEST(InsertAudioRoutingModelTest, ANewClipOverwritesItsChannelsFromTheInputAndSilence)
{
    ModelRig rig;
    Model& model = rig.model;
    QSignalSpy accepted(&model, &Model::dataChanged);
    // Eight clip channels with two input channels: items 0 and 1 take the input, 2 to 7 are
    // silent, and 8 to 31 stay off.
    model.setChannelCounts(8, 2);
    EXPECT_EQ(model.channelCount(), 8);
    for (uint32_t i = 0; i < Model::ItemCount; ++i) {
        const ItemState expected = i < 2   ? ItemState{true, true, i, Model::Digital}
                                   : i < 8 ? ItemState{true, true, i, Model::Silent}
                                           : ItemState{false, true, i, Model::Digital};
        EXPECT_EQ(stateOf(*model.item(i)), expected) << i;
    }
    // Only the clip's eight channels are listed. The first number is the source, 3 for digital and
    // 0 for silent, and the second is the item's channel.
    EXPECT_EQ(text(model.routingData()), "{3,0}{3,1}{0,2}{0,3}{0,4}{0,5}{0,6}{0,7}");
    EXPECT_EQ(model.armedTracks(), std::vector<bool>(8, true));

    // The same counts again change nothing.
    rig.watchItems();
    model.setChannelCounts(8, 2);
    EXPECT_EQ(rig.itemSignals(), 0);

    // A channel the operator keeps is the file's own audio, its channel kept.
    model.item(5)->setSelected(false);
    // Deselecting item 5 turns {0,5} into {2,5}: source 2 stands for kept audio and takes
    // precedence over the item's type.
    EXPECT_EQ(text(model.routingData()), "{3,0}{3,1}{0,2}{0,3}{0,4}{2,5}{0,6}{0,7}");

    // A count above the 32 items is cut to 32, so the routing list never asks for an item that
    // does not exist.
    model.setChannelCounts(40, 2);
    EXPECT_EQ(model.channelCount(), 32);
    EXPECT_EQ(model.routingData().size(), 32u);
    EXPECT_EQ(accepted.count(), 0) << "only apply() and the settings announce the mapping";
    model.apply();
    EXPECT_EQ(accepted.count(), 1);
}

TEST(InsertAudioRoutingModelTest, ARoutingListAndTrackFlagsLoadIntoTheItems)
{
    ModelRig rig;
    Model& model = rig.model;
    // With eight inputs for four channels, the first four items are on and digital before the list
    // is loaded.
    model.setChannelCounts(4, 8);
    // The list is one entry shorter than the clip. Item 3 is therefore switched off again, while
    // channelCount() stays 4.
    model.setRoutingData({{3, 4}, {2, 1}, {1, 1000}});
    EXPECT_EQ(stateOf(*model.item(0)), (ItemState{true, true, 4, Model::Digital}));
    EXPECT_EQ(stateOf(*model.item(1)), (ItemState{true, false, 1, Model::Digital})) << "kept, type as it was";
    EXPECT_EQ(stateOf(*model.item(2)), (ItemState{true, true, 1000, Model::ToneGenerator}));
    for (uint32_t i = 3; i < Model::ItemCount; ++i)
        EXPECT_EQ(stateOf(*model.item(i)), (ItemState{false, true, i, Model::Digital})) << i;
    EXPECT_EQ(model.channelCount(), 4);

    // Flags beyond the end of the list count as false, so items 2 to 31 are deselected as well as
    // item 1.
    model.setArmedTracks({true, false});
    EXPECT_TRUE(model.item(0)->selected());
    for (uint32_t i = 1; i < Model::ItemCount; ++i)
        EXPECT_FALSE(model.item(i)->selected()) << i;
    EXPECT_FALSE(model.item(5)->enabled()) << "nothing else of the items changes";
    // The flags come back one per clip channel, four here, however many were passed in.
    EXPECT_EQ(model.armedTracks(), (std::vector<bool>{true, false, false, false}));
}

TEST(InsertAudioRoutingModelTest, TheInsertSettingsHandTheAcceptedMappingToTheRecordSide)
{
    ensureQtApplication();
    InsertModeSettings insert;
    ASSERT_NE(insert.routing(), nullptr);
    EXPECT_EQ(insert.routing()->parent(), &insert);
    insert.routing()->setChannelCounts(2, 2);
    // Setting the channel counts announces nothing, so what this spy counts begins with
    // setRoutingData().
    QSignalSpy update(&insert, &InsertModeSettings::needUpdate);

    insert.setRoutingData({{1, 400}, {2, 1}});
    EXPECT_EQ(text(insert.routingData()), "{1,400}{2,1}");
    EXPECT_EQ(update.count(), 0) << "the record side takes it from the event loop";
    QCoreApplication::processEvents();
    EXPECT_EQ(update.count(), 1);

    insert.setAudioTrackRouting({false, true});
    EXPECT_EQ(insert.audioTrackRouting(), (std::vector<bool>{false, true}));
    insert.routing()->apply();
    QCoreApplication::processEvents();
    // setAudioTrackRouting() and apply() each add one update to the first. The two are not merged,
    // although both were waiting in the same event loop pass.
    EXPECT_EQ(update.count(), 3);
}
