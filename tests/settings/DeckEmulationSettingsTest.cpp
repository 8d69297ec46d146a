// The deck models a channel emulates: which rows each input standard offers, the current model
// going back to the first row on every change of the input, the two name look-ups and the
// list model's roles.

#include "QtFaceCheck.h"
#include "SdiCard.h"

#include "settings/DeckEmulationSettings.h"
#include "settings/InputSettings.h"
#include "utils/MediaCodes.h"

#include "../support/QtApplication.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace {

// Codes as codes() and current() report them. The three SRW codes differ from one another only in
// the high byte, 0x20, 0x21 and 0x22, so a slip in one digit still gives a valid model of another
// frame rate.
constexpr int kSrw30 = 0x20A1;
constexpr int kSrw25 = 0x21A1;
constexpr int kSrw24 = 0x22A1;
constexpr int kBvw75 = 0x2025;
constexpr int kBvw75Pal = 0x2125;
constexpr int kHdwM2000 = 0x20E2;

// The member order carries the lifetimes: sdi is built before the constructor body creates the
// input and the deck, and on destruction the deck goes before the input it points to, with the
// card last.
class DeckEmulationSettingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureQtApplication(); }

    DeckEmulationSettingsTest()
    {
        // Put in before InputSettings is built, so the card already offers NTSC when the input
        // first meets it. The table of standards has an NTSC row that useInput must be able to
        // select.
        sdi.card.resolutions.insert(TsyResolution::NTSC);
        input = std::make_unique<InputSettings>();
        deck = std::make_unique<DeckEmulationSettings>(input.get());
    }

    // The card offers the resolution; the rate must suit it.
    void useInput(TessarayResolution_t resolution, TessarayFramerate_t rate)
    {
        // An ASSERT that fails here leaves only this function, not the calling test, which then
        // runs on with whatever standard the input holds. The first failure printed is therefore
        // the one to read.
        input->setActiveResolution(resolution);
        input->setActiveFrameRate(rate);
        ASSERT_EQ(input->activeResolution(), resolution);
        ASSERT_EQ(input->activeFrameRate(), rate);
    }

    SdiCard sdi;
    std::unique_ptr<InputSettings> input;
    std::unique_ptr<DeckEmulationSettings> deck;
};

} // namespace

TEST_F(DeckEmulationSettingsTest, EachInputStandardOffersItsSrwModelAndTheThreeOthers)
{
    // The first code of a row is also the expected current model. An SRW model depends on the
    // resolution as well as the rate: 59.94 gives kSrw30 at 1080i and 720p but no SRW model at
    // 1080p, where the list starts with kBvw75.
    const struct {
        TessarayResolution_t resolution;
        TessarayFramerate_t rate;
        std::vector<int> codes;
    } cases[] = {
        {TsyResolution::HD1080i, TsyRate::Fps59_94, {kSrw30, kBvw75, kBvw75Pal, kHdwM2000}},
        {TsyResolution::HD1080i, TsyRate::Fps50, {kSrw25, kBvw75, kBvw75Pal, kHdwM2000}},
        {TsyResolution::HD1080p, TsyRate::Fps29_97, {kSrw30, kBvw75, kBvw75Pal, kHdwM2000}},
        {TsyResolution::HD1080p, TsyRate::Fps30, {kSrw30, kBvw75, kBvw75Pal, kHdwM2000}},
        {TsyResolution::HD1080p, TsyRate::Fps25, {kSrw25, kBvw75, kBvw75Pal, kHdwM2000}},
        {TsyResolution::HD1080p, TsyRate::Fps23_98, {kSrw24, kBvw75, kBvw75Pal, kHdwM2000}},
        {TsyResolution::HD1080p, TsyRate::Fps24, {kSrw24, kBvw75, kBvw75Pal, kHdwM2000}},
        {TsyResolution::HD1080p, TsyRate::Fps50, {kBvw75, kBvw75Pal, kHdwM2000}},
        {TsyResolution::HD1080p, TsyRate::Fps59_94, {kBvw75, kBvw75Pal, kHdwM2000}},
        {TsyResolution::HD720p, TsyRate::Fps59_94, {kSrw30, kBvw75, kBvw75Pal, kHdwM2000}},
        {TsyResolution::HD720p, TsyRate::Fps50, {kSrw25, kBvw75, kBvw75Pal, kHdwM2000}},
        {TsyResolution::HD720p, TsyRate::Fps60, {kBvw75, kBvw75Pal, kHdwM2000}},
        {TsyResolution::PAL, TsyRate::Fps50, {kSrw25, kBvw75, kBvw75Pal, kHdwM2000}},
        {TsyResolution::NTSC, TsyRate::Fps59_94, {kSrw30, kBvw75, kBvw75Pal, kHdwM2000}},
        // Progressive SD is neither NTSC nor PAL.
        {TsyResolution::PALp, TsyRate::Fps25, {kBvw75, kBvw75Pal, kHdwM2000}},
    };
    // One deck goes through all the rows, so it has to follow the input's changes; going from the
    // first row to the second must replace kSrw30 by kSrw25 both in the list and as the current
    // model.
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "resolution " << row.resolution << " rate " << row.rate);
        useInput(row.resolution, row.rate);
        EXPECT_EQ(deck->codes(), row.codes);
        EXPECT_EQ(deck->current(), row.codes.front());
        EXPECT_EQ(deck->rowCount(), int(row.codes.size()));
    }
}

TEST_F(DeckEmulationSettingsTest, AnInputWithoutAStandardOffersOnlyTheModelsForEveryInput)
{
    setFirstVideoDevice(nullptr); // nothing offered: the input has no standard
    InputSettings none;
    ASSERT_EQ(none.activeResolution(), -1);
    // Declared after the input it points to, so it is destroyed first.
    DeckEmulationSettings bare(&none);
    EXPECT_EQ(bare.codes(), (std::vector<int>{kBvw75, kBvw75Pal, kHdwM2000}));
    EXPECT_EQ(bare.current(), kBvw75);
    EXPECT_EQ(bare.currentName(), "BVW_75");
}

TEST_F(DeckEmulationSettingsTest, EveryChangeOfTheInputMakesTheFirstRowCurrentAgain)
{
    useInput(TsyResolution::HD1080i, TsyRate::Fps59_94);
    // A model that is not in the first row is chosen, so that the return to the first row below
    // can be seen.
    deck->setCurrent(kBvw75Pal);
    ASSERT_EQ(deck->current(), kBvw75Pal);
    EXPECT_EQ(deck->currentName(), "BVW_75_PAL");

    // The spies are attached after the first input and choice are in place, so their counts cover
    // only the changes that follow.
    QSignalSpy current(deck.get(), &DeckEmulationSettings::currentChanged);
    QSignalSpy resets(deck.get(), &QAbstractItemModel::modelReset);
    // BVW_75_PAL is still offered at 50 fields, and still given up.
    input->setActiveFrameRate(TsyRate::Fps50);
    EXPECT_EQ(deck->current(), kSrw25);
    EXPECT_EQ(current.count(), 1);
    EXPECT_EQ(resets.count(), 1);

    // The same first row again: nothing to announce but the rows.
    input->setActiveResolution(TsyResolution::PAL);
    // By the table above, PAL at 50 offers the same four codes as 1080i at 50. The model is reset
    // all the same, so the reset follows the change of input and not a difference in the rows.
    EXPECT_EQ(deck->current(), kSrw25);
    EXPECT_EQ(current.count(), 1);
    EXPECT_EQ(resets.count(), 2);
}

TEST_F(DeckEmulationSettingsTest, OnlyAnOfferedModelBecomesCurrent)
{
    useInput(TsyResolution::HD1080i, TsyRate::Fps59_94);
    QSignalSpy current(deck.get(), &DeckEmulationSettings::currentChanged);
    // The first two are real models of other rates, the next three belong to no model, and kSrw30
    // is offered but already current. None of the six may emit currentChanged.
    for (int code : {kSrw25, kSrw24, 0, -1, 0x1234, kSrw30}) {
        deck->setCurrent(code);
        EXPECT_EQ(deck->current(), kSrw30) << code;
    }
    EXPECT_EQ(current.count(), 0);
    deck->setCurrent(kHdwM2000);
    EXPECT_EQ(deck->current(), kHdwM2000);
    EXPECT_EQ(current.count(), 1);
}

TEST_F(DeckEmulationSettingsTest, NamesAndCodesLookUpBothWays)
{
    // The look-ups cover all six models whatever the input offers; a single standard lists at most
    // one of the three SRW codes.
    const struct {
        const char* name;
        int code;
    } models[] = {{"SRW_5500_30FR", kSrw30}, {"SRW_5500_25FR", kSrw25}, {"SRW_5500_24FR", kSrw24},
                  {"BVW_75", kBvw75},        {"BVW_75_PAL", kBvw75Pal}, {"HDW_M2000", kHdwM2000}};
    for (const auto& model : models) {
        EXPECT_EQ(deck->deckEmulationName(model.code), model.name);
        EXPECT_EQ(deck->deckEmulation(model.name), model.code);
    }
    // The two look-ups fail differently: an unknown code has an empty name, while an unknown name
    // still yields a valid code. A caller cannot detect a bad name from the result.
    EXPECT_EQ(deck->deckEmulationName(0), "");
    EXPECT_EQ(deck->deckEmulationName(0x2021), "");
    // Names compare exactly; anything else stands for SRW_5500_30FR.
    EXPECT_EQ(deck->deckEmulation("bvw_75"), kSrw30);
    EXPECT_EQ(deck->deckEmulation(" BVW_75"), kSrw30);
    EXPECT_EQ(deck->deckEmulation(""), kSrw30);
}

TEST_F(DeckEmulationSettingsTest, TheRowsGiveTheCodeAndNameAndNothingElse)
{
    useInput(TsyResolution::HD1080i, TsyRate::Fps59_94);
    const QHash<int, QByteArray> roles = deck->roleNames();
    EXPECT_EQ(roles.size(), 2);
    // Qt::UserRole is 256, so 257 and 258 are the first two roles after it. They are written as
    // numbers here so that renumbering the roles shows up as a failure.
    EXPECT_EQ(roles.value(257), "value");
    EXPECT_EQ(roles.value(258), "name");
    EXPECT_EQ(deck->data(deck->index(0), 257), QVariant(kSrw30));
    // Row 3 is the last of the four rows that 1080i at 59.94 offers.
    EXPECT_EQ(deck->data(deck->index(3), 258), QVariant(QString("HDW_M2000")));
    EXPECT_FALSE(deck->data(deck->index(0), 259).isValid());
    EXPECT_FALSE(deck->data(deck->index(0), Qt::DisplayRole).isValid());
    // A list model's index() returns an invalid index for a row past the end, so data() has to
    // cope with an invalid index here just as in the next line.
    EXPECT_FALSE(deck->data(deck->index(deck->rowCount()), 257).isValid());
    EXPECT_FALSE(deck->data(QModelIndex(), 257).isValid());
    // The parent is ignored: a row used as parent still reports the four rows of the list.
    EXPECT_EQ(deck->rowCount(deck->index(1)), 4);
}

TEST_F(DeckEmulationSettingsTest, QtFaceStoresAndAnnouncesTheCurrentModel)
{
    useInput(TsyResolution::HD1080i, TsyRate::Fps59_94);
    // The model written must be offered by the input and differ from the current kSrw30, or the
    // setter would ignore it. Both properties share one signal because the name follows from the
    // current model.
    expectQtFace(*deck, {
                            {"current", "currentChanged", kBvw75Pal},
                            {"currentName", "currentChanged", QVariant()},
                        });
}
