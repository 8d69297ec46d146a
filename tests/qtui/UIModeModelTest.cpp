// The hardware modes a machine is offered, from its processors, cards, inputs and GPUs, and the
// stored mode: kept when offered, else replaced by the first offered one.

#include "../support/PrefsIniPython.h"
#include "../videoio/MachineProfile.h"

#include "qtui/ui/preferences/UIModeModel.h"
#include "utils/Prefs.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace videoiotest;

namespace {

using Mode = UIModeModel::Mode;
using Rows = std::vector<std::pair<Mode, QString>>;

// Copies each row's mode and caption in row order, so that one comparison covers the number of
// rows, their order and the exact text with its line breaks.
Rows rowsOf(const UIModeModel& model)
{
    Rows rows;
    for (int row = 0; row < model.count(); ++row)
        rows.emplace_back(model.mode(row), model.text(row));
    return rows;
}

// The last number of a card is its inputs: kBf2i2o and kBf4i give the 2 + 4 of the "six inputs"
// cases, and kBf4o with 0 gives the "no inputs" ones.
const Card kDeckLink{kVendorDeckLink, kModelDeckLinkSdi, 4};
const Card kBf2i2o{kVendorBluefish, kModelBluefish2i2o, 2};
const Card kBf4i{kVendorBluefish, kModelBluefish4i, 4};
const Card kBf4o{kVendorBluefish, kModelBluefish4o, 0};

// Describes a machine for MachineProfile: syscfg is the mode stored before the model is built, cpu
// and gpus matter just to the cases that name them. The GPUs are set afterwards because
// machineWith() is not given them.
MachineSpec machine(int processors, std::vector<Card> cards, std::string syscfg = "", std::string cpu = "Xeon",
                    std::vector<int> gpus = {})
{
    MachineSpec spec = machineWith(processors, std::move(cards), std::move(syscfg), std::move(cpu));
    spec.gpus = std::move(gpus);
    return spec;
}

// The 8-processor machine with one DeckLink card.
const Rows kSingleDeckLinkRows = {
    {Mode::Normal, "2in/2out YUV\n 1.5G"},
    {Mode::ThreeEncoders, "2in/2out YUV\n 1.5G 3 enc"},
    {Mode::M3D, "1in/1out YUV 3D\n (1 stereo pair)\n1.5G"},
    {Mode::Raw, "1in/1out RAW\ndual link 1.5G"},
};

// A 24-processor machine with two Bluefish444 cards (or one counted twice in the mode "4k").
const Rows kVjPairRows = {
    {Mode::Normal, "4in/4out YUV\n 1.5G"},
    {Mode::ThreeEncoders, "4in/4out YUV\n 1.5G 3 enc"},
    {Mode::NormalRgb, "4in/0out RGB\n3G level B"},
    {Mode::LevelB3GRGB, "2in/2out RBG\n3G level B"},
    {Mode::VJ8Inputs, "8in/0out YUV\n 1.5G"},
    {Mode::DualLink, "2in/2out RGB\n dual link 1.5G"},
    {Mode::Single, "1in/4out YUV\n8 encoders\n1.5G"},
    {Mode::M3D, "2in/2out YUV 3D\n (1 stereo pair)\n1.5G"},
    {Mode::Raw, "2in/2out RAW\ndual link 1.5G"},
    {Mode::M4K, "1in/1out YUV\n4K or UHD 1.5G"},
    {Mode::HighFps, "2in/2out 50/60p"},
};

} // namespace

TEST(UIModeModel, TheMachineDecidesTheRowsAndTheStoredModeTheCurrentOne)
{
    const struct {
        const char* name;
        MachineSpec spec;
        Rows rows;
        // A row index into rows. Where rows is empty the loop over the rows does not run, so the 0
        // given there is not checked.
        int current;
        const char* stored; // "syscfg" afterwards
    } cases[] = {
        {"uhd card pair", machine(8, {kBf4i, kBf4o}), {{Mode::UHD1i1o, "UHD\n1i1o"}}, 0, "UHD_1i1o"},
        {"uhd card pair read back", machine(16, {kBf4o, kBf4i}, "UHD_1i1o"), {{Mode::UHD1i1o, "UHD\n1i1o"}}, 0,
         "UHD_1i1o"},
        {"six inputs, GTX 750 and E5-2690", machine(8, {kBf2i2o, kBf4i}, "", "E5-2690", {2}),
         {{Mode::_6i2o, "6in 2out"}}, 0, "6i2o"},
        {"six inputs on an E5-2670", machine(8, {kBf2i2o, kBf4i}, "raw", "E5-2670"), {{Mode::_6i2o, "6in 2out"}}, 0,
         "6i2o"},
        {"six inputs elsewhere: nothing offered, nothing stored", machine(8, {kBf2i2o, kBf4i}, "raw"), {}, 0, "raw"},
        {"one DeckLink card", machine(8, {kDeckLink}, "raw"), kSingleDeckLinkRows, 3, "raw"},
        {"two DeckLink cards", machine(8, {kDeckLink, kDeckLink}, "single"),
         {{Mode::Normal, "2in/2out YUV\n 1.5G"},
          {Mode::ThreeEncoders, "2in/2out YUV\n 1.5G 3 enc"},
          {Mode::Single, "1in/2out YUV\n8 encoders\n1.5G"}},
         2, "single"},
        {"two Bluefish444 cards on 24 processors", machine(24, {kBf4i, kBf4i}, "duallink"), kVjPairRows, 5,
         "duallink"},
        {"one card counts twice in 4k", machine(32, {kBf4i}, "4k"), kVjPairRows, 9, "4k"},
        {"one card on 48 processors", machine(48, {kBf4i}, "high_fps"),
         {{Mode::Normal, "2in/2out YUV\n 1.5G"},
          {Mode::ThreeEncoders, "2in/2out YUV\n 1.5G 3 enc"},
          {Mode::VJ8Inputs, "4in/0out YUV\n 1.5G"},
          {Mode::LevelB3GRGB, "1in/1out RBG\n3G level B"},
          {Mode::DualLink, "1in/1out RGB\n dual link 1.5G"},
          {Mode::Single, "1in/2out YUV\n8 encoders\n1.5G"},
          {Mode::M3D, "1in/1out YUV 3D\n (1 stereo pair)\n1.5G"},
          {Mode::Raw, "1in/1out RAW\ndual link 1.5G"},
          {Mode::HighFps, "1in/1out 50/60p"},
          {Mode::OneBFCard, "4in/1out h264"}},
         8, "high_fps"},
        {"8 processors, a 2-in 2-out Bluefish444 card", machine(8, {kBf2i2o}, "3G_rgb"),
         {{Mode::Normal, "2in/2out YUV\n 1.5G"},
          {Mode::ThreeEncoders, "2in/2out YUV\n 1.5G 3 enc"},
          {Mode::LevelB3GRGB, "1in/1out RBG\n3G level B"},
          {Mode::DualLink, "1in/1out RGB\n dual link 1.5G"},
          {Mode::Single, "1in/2out YUV\n8 encoders\n1.5G"},
          {Mode::M3D, "1in/1out YUV 3D\n (1 stereo pair)\n1.5G"},
          {Mode::Raw, "1in/1out RAW\ndual link 1.5G"},
          {Mode::HighFps, "1in/1out 50/60p"},
          {Mode::OneBFCard, "4in/1out h264"}},
         0, ""},
        {"no inputs, one output card, GTX 750, E5-2650", machine(16, {kBf4o}, "", "E5-2650", {2}),
         {{Mode::One4Kout, "1out 4K/UHD"}}, 0, "one_4k_out"},
        {"no inputs otherwise", machine(16, {kBf4o}, "one_4k_out", "E5-2650"), {}, 0, "one_4k_out"},
        {"no cards", machine(8, {}, "4k"), {}, 0, "4k"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MachineProfile profile(c.spec);
        // Construction alone has to settle the stored mode; no row is clicked in this test. The
        // profile is declared first because the model is built from its devices, and so it also
        // outlives the model.
        const UIModeModel model(profile.devices(), nullptr);
        EXPECT_EQ(rowsOf(model), c.rows);
        // Each row is asked, so exactly one may be current. In kVjPairRows, counted from 0,
        // "duallink" is row 5 and "4k" is row 9.
        for (int row = 0; row < model.count(); ++row)
            EXPECT_EQ(model.isCurrent(row), row == c.current);
        // The stored name changes only when there is a row to fall back on. "3G_rgb" on 8
        // processors is not offered and becomes the empty name of row 0, while "raw" on a machine
        // without any rows stays "raw".
        EXPECT_EQ(readPrefsString("syscfg"), c.stored);
    }
}

// A stored mode that is offered stays, the empty name and "normal" both being the first row's
// Normal (stored as the empty name); one that is not offered gives way to the first row; a
// click stores its row's mode.
TEST(UIModeModel, AStoredModeThatIsNotOfferedIsReplacedByTheFirstRowAndAClickStoresItsRow)
{
    // Each name is tried on the same machine, whose rows 0 to 3 are Normal, ThreeEncoders, M3D and
    // Raw. So "3d" selects row 2, while "4k" is a known mode without a row here and ends at row 0.
    const struct {
        const char* stored;
        int current;
        // The name found in the preferences once the model is built and before any click.
        const char* after;
    } cases[] = {
        {"normal", 0, ""},
        {"", 0, ""},
        {"4k", 0, ""},
        {"three_encoders", 1, "three_encoders"},
        {"3d", 2, "3d"},
        {"RAW", 0, ""}, // names are case-sensitive
        {"raw", 3, "raw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each pass starts from a machine with its own stored name. The clicks below leave "3d"
        // behind, which would otherwise decide the next case.
        const MachineProfile profile(machine(8, {kDeckLink}, c.stored));
        UIModeModel model(profile.devices(), nullptr);
        EXPECT_TRUE(model.isCurrent(c.current));
        // The preferences are read from Python here, so the stored text must be readable there too
        // and not just through readPrefsString(). repr puts quotes around the name, so an empty
        // one appears as two quotes and a line end.
        EXPECT_EQ(prefsIniViaPython("repr(p['syscfg'])"), "'" + std::string(c.after) + "'\n");

        // Attached after construction, so the count covers the clicks alone. In the "3d" case row
        // 2 is already current, and the click on it still resets the model once.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.handleClickByIndex(2);
        EXPECT_EQ(readPrefsString("syscfg"), "3d");
        EXPECT_TRUE(model.isCurrent(2));
        EXPECT_EQ(reset.count(), 1);
        // With four rows, 4 is one past the end and -1 lies before the start. Neither click may
        // change the current row or reset the model.
        model.handleClickByIndex(4);
        model.handleClickByIndex(-1);
        EXPECT_TRUE(model.isCurrent(2));
        EXPECT_EQ(reset.count(), 1);
        // Asking for the caption of a row that does not exist gives an empty text.
        EXPECT_EQ(model.text(4), "");
        // 257 is Qt::UserRole + 1, the role under which data() hands out the caption. Row 3 is
        // Raw, so the text must equal the last of kSingleDeckLinkRows.
        EXPECT_EQ(model.data(model.index(3), 257).toString(), "1in/1out RAW\ndual link 1.5G");
    }
}

TEST(UIModeModel, ModesAreStoredUnderTheirNames)
{
    // These names are what preferences files already hold, so changing one would make a stored
    // choice unreadable. Each must be distinct, or the way back from name to mode would be
    // ambiguous.
    const std::pair<Mode, const char*> names[] = {
        {Mode::Normal, ""},
        {Mode::NormalRgb, "3G_rgb"},
        {Mode::Single, "single"},
        {Mode::M3D, "3d"},
        {Mode::M4K, "4k"},
        {Mode::Raw, "raw"},
        {Mode::DualLink, "duallink"},
        {Mode::HighFps, "high_fps"},
        {Mode::VJ8Inputs, "8_inputs"},
        {Mode::OneBFCard, "4i1o_h264"},
        {Mode::ThreeEncoders, "three_encoders"},
        {Mode::LevelB3GRGB, "2i2o_3g_rgb"},
        {Mode::One4Kout, "one_4k_out"},
        {Mode::_6i2o, "6i2o"},
        {Mode::UHD1i1o, "UHD_1i1o"},
    };
    for (const auto& [mode, name] : names) {
        // The name is a C string, so its characters are compared; a plain EXPECT_EQ would compare
        // the two pointers.
        EXPECT_STREQ(UIModeModel::modeName(mode), name);
        EXPECT_EQ(UIModeModel::modeFromName(name), mode);
    }
    // "normal" is understood when read but is not what modeName() gives, which is the empty name.
    // Reading and storing it again therefore changes the text but not the mode.
    EXPECT_EQ(UIModeModel::modeFromName("normal"), Mode::Normal);
    // A name that is not in the table reads as Normal, so the result alone does not tell a caller
    // whether the name was known.
    EXPECT_EQ(UIModeModel::modeFromName("aja_4ch"), Mode::Normal);
}
