// The automation settings in the project file: the JSON object under "automation" and the
// legacy "automation" element.

#include "settings/AutomationSettings.h"
#include "settings/XmlDocument.h"
#include "settings/XmlNodes.h"

#include "../support/QtApplication.h"
#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>

#include <functional>
#include <utility>

namespace {

// Each test gets a fresh settings object and error list, while the process-wide setup is done once
// for the suite. The helpers load JSON into the shared object and compare messages by fragments,
// so that the tests need not repeat the quoted input.
class AutomationSettingsFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ensureQtApplication();
        // Both file forms hold enum values as names such as "input_rec_run", so the name tables
        // have to be filled before a test reads or writes.
        initEnumNameTables();
        registerAutomationMetaTypes();
    }

    // Resolves against the current folder at the time of the call, without needing the file to
    // exist. An expected path matches only while the folder is the one in which the settings
    // resolved theirs.
    static std::string inWorkingFolder(const char* name) { return QDir::current().absoluteFilePath(name).toStdString(); }

    // Every saved value away from its default.
    static void fill(AutomationSettings& automation)
    {
        automation.setTrigger(RecordTriggerInputRecRun);
        automation.setTcSource(TimecodeSourceIrigVanc);
        automation.setManualParams({TimecodeSourceExtLtc});
        automation.setDeviceParams({DeviceSourceCanon});
        automation.setEdlParams(EDLTriggerParams("/lists/day1.cdl", TimecodeSourceGen));
        automation.setScheduleParams(ScheduleTriggerParams("/lists/day1.sch", TimecodeSourceExtLtc));
        automation.setRecRunParams(InputRecRunTriggerParams(9));
        automation.setRs422Params({TimecodeSourceIrigSystime});
        // The type goes before the source because a type change rebuilds the source list. Free run
        // offers Utc, whereas a type such as RecRun leaves Preset as the sole choice.
        automation.setGenTCType(GenTimecodeFreeRun);
        automation.setGenTCSource(GenTimecodeSourceUtc);
        automation.setGenTCDropFlag(true);
        // The semicolon before the frames marks drop-frame counting, so the preset carries a flag
        // of its own beside genTCDropFlag.
        automation.setGenTCPreset("10:20:30;04");
        // Distinct values within the ranges a load takes.
        const std::pair<const char*, int> offsets[] = {
            {"sdiOffset", -1},       {"rs422Offset", -2}, {"telecineOffset", 3},  {"avidOffset", 4},
            {"masterLtcOffset", -5}, {"irigOffset", -6000}, {"extLtc1Offset", 7}, {"extLtc2Offset", -8},
        };
        // Properties are looked up by name at run time. A name that is not declared would become a
        // dynamic property and leave the offset alone, so the names above must match the declared
        // ones exactly.
        for (const auto& [name, value] : offsets)
            automation.setProperty(name, value);
        automation.setProTools(true);
        automation.setForceRP188(true);
        automation.setShowIrigDateEnabled(true);
    }

    // Loads JSON text over the current state of the member object, without resetting it first.
    // Errors are cleared so that a caller sees those of this read alone. Text that is malformed or
    // not an object turns into an empty object, and is then read just like "{}".
    bool read(const char* text)
    {
        errors.clear();
        const QJsonObject object = QJsonDocument::fromJson(text).object();
        return fromJsonValue(QJsonValue(object), automation, errors);
    }

    // The error lines contain `parts`, in this order.
    void expectErrors(std::initializer_list<const char*> parts) const
    {
        const std::string text = errors.join('\n').toStdString();
        size_t at = 0;
        for (const char* part : parts) {
            // The search resumes at the start of the previous hit, not behind it, so order is
            // checked but two parts may overlap. A miss ends this helper only; the calling test
            // goes on with its next statement.
            at = text.find(part, at);
            ASSERT_NE(at, std::string::npos) << part << " in\n" << text;
        }
    }

    // No shared automation info, no LTC board and no timecode devices: the plainest machine, whose
    // source list lacks the entries that such hardware adds.
    AutomationSettings automation{nullptr, false, false, nullptr};
    QStringList errors;
};

} // namespace

TEST_F(AutomationSettingsFileTest, TheJsonFormHoldsTwentyTwoKeysAndReadsBackTheSame)
{
    fill(automation);
    QJsonValue json;
    ASSERT_TRUE(toJsonValue(json, automation, errors)) << errors.join('\n').toStdString();
    const QJsonObject object = json.toObject();
    // fill() sets 23 values, one of which, proTools, has no key in this form. A new key changes
    // this count.
    EXPECT_EQ(object.size(), 22);
    EXPECT_EQ(object.value("trigger"), "input_rec_run");
    EXPECT_EQ(object.value("tcSource"), "irig_vanc");
    EXPECT_EQ(object.value("edlParams").toObject(),
              (QJsonObject{{"filepath", "/lists/day1.cdl"}, {"source", "gen"}}));
    EXPECT_EQ(object.value("recRunParams").toObject(), (QJsonObject{{"frames", 9}}));
    EXPECT_EQ(object.value("deviceParams").toObject(), (QJsonObject{{"source", "canon"}}));
    EXPECT_EQ(object.value("genTCPresetString"), "10:20:30;04");
    EXPECT_EQ(object.value("irigOffset"), -6000);
    EXPECT_FALSE(object.contains("proTools") || object.contains("saveRecRunTC"));

    // The copy starts from defaults, so values that agree afterwards must have come through the
    // JSON.
    AutomationSettings copy(nullptr, false, false, nullptr);
    ASSERT_TRUE(fromJsonValue(json, copy, errors)) << errors.join('\n').toStdString();
    QJsonValue again;
    ASSERT_TRUE(toJsonValue(again, copy, errors));
    // Comparing the second JSON with the first covers all keys at once, but says nothing about
    // values that have none, such as proTools.
    EXPECT_EQ(again, json);
    EXPECT_EQ(copy.edlParams(), automation.edlParams());
    // The drop marker is rebuilt from the semicolon in "10:20:30;04" alone.
    EXPECT_TRUE(copy.genTCPresetValue().dropFrame);
}

// A missing key has two meanings: plain values such as the trigger and offsets stay, while the
// parameter records are replaced by their defaults. Loading over a used object is therefore not
// the same as loading into a new one.
TEST_F(AutomationSettingsFileTest, AnEmptyObjectResetsTheRecordsAndKeepsTheOtherValues)
{
    fill(automation);
    ASSERT_TRUE(read("{}"));
    EXPECT_EQ(automation.trigger(), RecordTriggerInputRecRun);
    EXPECT_EQ(automation.tcSource(), TimecodeSourceIrigVanc);
    EXPECT_EQ(automation.genTCSource(), GenTimecodeSourceUtc);
    EXPECT_EQ(automation.sdiOffset(), -1);
    EXPECT_EQ(automation.extLtc2Offset(), -8);
    EXPECT_TRUE(automation.forceRP188() && automation.showIrigDateEnabled());
    // The drop flag and the preset side with the records here: both fall back although they are
    // plain values.
    EXPECT_FALSE(automation.genTCDropFlag());
    EXPECT_EQ(automation.manualParams().source, TimecodeSourceSdi);
    EXPECT_EQ(automation.rs422Params().source, TimecodeSourceSdi);
    EXPECT_EQ(automation.deviceParams().source, DeviceSourcePanasonic);
    EXPECT_EQ(automation.edlParams(), EDLTriggerParams(inWorkingFolder("editlist.cdl"), TimecodeSourceSdi));
    EXPECT_EQ(automation.scheduleParams(), ScheduleTriggerParams(inWorkingFolder("schedule.sch"), TimecodeSourceSdi));
    // The 9 set by fill() gives way to the default of 15.
    EXPECT_EQ(automation.recRunParams().frames, 15u);
    EXPECT_EQ(automation.genTCPreset(), "00:00:00:00");
    EXPECT_FALSE(automation.genTCPresetValue().dropFrame);
}

// Covers conversion, clamping and refusal of single keys. One object serves all rows, so whatever
// the loop does not set again carries over from the row before.
TEST_F(AutomationSettingsFileTest, ValuesAreConvertedOrStopTheReading)
{
    using Check = std::function<void(const AutomationSettings&)>;
    const struct {
        const char* json;
        bool ok;
        std::initializer_list<const char*> errors;
        Check check;
    } cases[] = {
        {R"({"trigger": "EDL"})", true, {}, [](auto& a) { EXPECT_EQ(a.trigger(), RecordTriggerEdl); }},
        // A trigger that is not offered is no error: the rest is still read.
        {R"({"trigger": "schedule", "sdiOffset": 3})", true, {},
         [](auto& a) {
             // "schedule" is a known name, so it converts, but the setter takes offered triggers
             // only and leaves the value set before the read.
             EXPECT_EQ(a.trigger(), RecordTriggerNo);
             EXPECT_EQ(a.sdiOffset(), 3);
         }},
        {R"({"trigger": "edl", "tcSource": "nowhere", "sdiOffset": 3})", false,
         {"Can't find enum value for string", "Can't parse attribute 'tcSource'"},
         [](auto& a) {
             // The trigger was applied before the failure and stays, while sdiOffset comes later
             // and is never reached. The order is that of the settings' own attribute list:
             // QJsonObject sorts its keys, which would put sdiOffset first. A failed read can thus
             // leave the object partly updated.
             EXPECT_EQ(a.trigger(), RecordTriggerEdl);
             EXPECT_EQ(a.tcSource(), TimecodeSourceSdi);
             EXPECT_EQ(a.sdiOffset(), 0);
         }},
        {R"({"recRunParams": {"frames": 2}})", true, {}, [](auto& a) { EXPECT_EQ(a.recRunParams().frames, 4u); }},
        {R"({"recRunParams": {"frames": 99}})", true, {}, [](auto& a) { EXPECT_EQ(a.recRunParams().frames, 15u); }},
        {R"({"recRunParams": {"frames": 7.9}})", true, {}, [](auto& a) { EXPECT_EQ(a.recRunParams().frames, 7u); }},
        {R"({"recRunParams": {"frames": -1}})", false,
         {"Number conversion failed for", "Can't parse attribute 'frames'", "Can't parse attribute 'recRunParams'"},
         [](auto& a) { EXPECT_EQ(a.recRunParams().frames, 7u); }}, // the record read before stays
        {R"({"manualParams": {}})", true, {}, [](auto& a) { EXPECT_EQ(a.manualParams().source, TimecodeSourceSdi); }},
        {R"({"edlParams": {"filepath": "", "source": "extltc"}})", true, {},
         [](auto& a) {
             // An empty path counts as no path and becomes the default file; the source given
             // beside it is still taken.
             EXPECT_EQ(a.edlParams(), EDLTriggerParams(inWorkingFolder("editlist.cdl"), TimecodeSourceExtLtc));
         }},
        {R"({"edlParams": {"source": "gen"}})", true, {},
         [](auto& a) { EXPECT_EQ(a.edlParams(), EDLTriggerParams(inWorkingFolder("editlist.cdl"), TimecodeSourceGen)); }},
        {R"({"scheduleParams": {"filepath": "shows/a.sch"}})", true, {},
         [](auto& a) { EXPECT_EQ(a.scheduleParams().filepath, inWorkingFolder("shows/a.sch")); }},
        {R"({"sdiOffset": 2.9, "rs422Offset": -2.9})", true, {},
         [](auto& a) {
             // Fractions are cut towards zero: -2.9 gives -2, where rounding down would give -3.
             EXPECT_EQ(a.sdiOffset(), 2);
             EXPECT_EQ(a.rs422Offset(), -2);
         }},
        {R"({"sdiOffset": "3"})", false, {"Number expected instead of", "3", "Can't parse attribute 'sdiOffset'"},
         [](auto& a) { EXPECT_EQ(a.sdiOffset(), 0); }},
        {R"({"genTCDropFlag": 1})", false, {"Boolean expected instead of", "Can't parse attribute 'genTCDropFlag'"},
         [](auto& a) { EXPECT_FALSE(a.genTCDropFlag()); }},
        {R"({"genTCPresetString": "1:00:00:00"})", true, {}, [](auto& a) { EXPECT_EQ(a.genTCPreset(), "01:02:03:04"); }},
        {R"({"genTCPresetString": "01:00:00;00"})", true, {},
         [](auto& a) {
             // The digits differ from the preset set before the read, so the text is taken
             // together with its drop marker.
             EXPECT_EQ(a.genTCPreset(), "01:00:00;00");
             EXPECT_TRUE(a.genTCPresetValue().dropFrame);
         }},
        {R"({"genTCPresetString": 5})", false, {"String expected instead of", "Can't parse attribute 'genTCPresetString'"},
         [](auto& a) { EXPECT_EQ(a.genTCPreset(), "01:02:03:04"); }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.json);
        // These four values get a known start before each row. The records do not: the row with
        // frames -1 expects the 7 left by the row with 7.9 directly above it, so a row put between
        // them would break it.
        automation.setTrigger(RecordTriggerNo);
        automation.setTcSource(TimecodeSourceSdi);
        automation.setSdiOffset(0);
        // A ten-character text such as "1:00:00:00" leaves this value in place when read from
        // JSON, whereas the setter itself would turn it into zeros.
        automation.setGenTCPreset("01:02:03:04");
        EXPECT_EQ(read(row.json), row.ok);
        if (row.ok) {
            EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        }
        // Rows that succeed list no parts, so this call checks nothing for them; the emptiness
        // check above does.
        expectErrors(row.errors);
        row.check(automation);
    }

    // A record that is not an object fails with its own key alone.
    automation.setManualParams({TimecodeSourceGen});
    EXPECT_FALSE(read(R"({"manualParams": "sdi"})"));
    // A wrong type for the whole record gives one message. A bad value inside a record gives
    // three: the cause, the inner key and the record's key, as in the frames -1 row.
    EXPECT_EQ(errors, QStringList{"Can't parse attribute 'manualParams'"});
    EXPECT_EQ(automation.manualParams().source, TimecodeSourceGen);
}

// A value such as TimecodeSourceNone has no name and so cannot be saved. Writing then stops at
// that attribute instead of leaving the key out.
TEST_F(AutomationSettingsFileTest, ACodeWithoutANameStopsTheWriting)
{
    automation.setTcSource(TimecodeSourceNone);
    QJsonObject object;
    bool ok = true;
    // Driving the writer directly makes the partly filled object visible. It reports failure by
    // clearing the flag passed in, which therefore has to start as true.
    JsonAttributeWriter writer(object, ok, errors, &automation);
    automation.visitAttributes(writer);
    EXPECT_FALSE(ok);
    EXPECT_EQ(errors, (QStringList{"Can't find string value for enum value", "Can't generate JSON for attribute 'tcSource'"}));
    // The trigger is visited before tcSource and is already stored; nothing after the failing
    // attribute was added.
    EXPECT_EQ(object.keys(), QStringList{"trigger"});

    automation.setTcSource(TimecodeSourceSdi);
    automation.setManualParams({TimecodeSourceNone});
    errors.clear();
    QJsonValue json;
    EXPECT_FALSE(toJsonValue(json, automation, errors));
    // Messages run from the inside out: the cause, then the key within the record, then the key of
    // the record.
    EXPECT_EQ(errors, (QStringList{"Can't find string value for enum value", "Can't generate JSON for attribute 'source'",
                                   "Can't generate JSON for attribute 'manualParams'"}));
}

// Sends the settings through XML text, not just through the node tree, so the written names and
// numbers must also survive parsing. Equality is then judged on the JSON of both objects.
TEST_F(AutomationSettingsFileTest, TheLegacyElementReadsBackTheSameValues)
{
    fill(automation);
    XmlDocument out;
    automation.writeXml(xmlAddChild(out.addTopElement("tessaray"), "automation"));
    XmlDocument reparsed;
    ASSERT_TRUE(reparsed.loadText(out.text()));
    AutomationSettings copy(nullptr, false, false, nullptr);
    copy.readXml(xmlPath(reparsed.root(), "tessaray/automation"));
    // The legacy form keeps neither of these two switches.
    copy.setForceRP188(true);
    copy.setShowIrigDateEnabled(true);
    QJsonValue original;
    QJsonValue again;
    ASSERT_TRUE(toJsonValue(original, automation, errors));
    ASSERT_TRUE(toJsonValue(again, copy, errors));
    EXPECT_EQ(again, original);
    // proTools has no JSON key, so the comparison above cannot see it; the legacy element does
    // carry it.
    EXPECT_TRUE(copy.proTools());
}

// The legacy reader returns no status: a value it cannot use is skipped, clamped or zeroed.
// Element names, enum names and the words for true and false are matched in any letter case.
TEST_F(AutomationSettingsFileTest, TheLegacyElementReadsLeniently)
{
    const struct {
        const char* xml;
        std::function<void(const AutomationSettings&)> check;
    } cases[] = {
        {"<gen_tc><drop>1</drop></gen_tc>", [](auto& a) { EXPECT_TRUE(a.genTCDropFlag()); }},
        {"<GEN_TC><Drop>TRUE</Drop></GEN_TC>", [](auto& a) { EXPECT_TRUE(a.genTCDropFlag()); }},
        {"<gen_tc><drop></drop></gen_tc>", [](auto& a) { EXPECT_FALSE(a.genTCDropFlag()); }},
        {"<gen_tc><drop>False</drop></gen_tc>", [](auto& a) { EXPECT_FALSE(a.genTCDropFlag()); }},
        {"<record_trigger>EDL</record_trigger><tc_source>ExtLtc</tc_source>",
         [](auto& a) {
             EXPECT_EQ(a.trigger(), RecordTriggerEdl);
             EXPECT_EQ(a.tcSource(), TimecodeSourceExtLtc);
         }},
        // Names without a code keep the value, which a JSON save can still write.
        {"<tc_source>nowhere</tc_source><manual><source>x</source></manual><gen_tc><type>y</type></gen_tc>",
         [](auto& a) {
             // Each unknown name leaves the value set on the target before the read.
             EXPECT_EQ(a.tcSource(), TimecodeSourceGen);
             EXPECT_EQ(a.manualParams().source, TimecodeSourceGen);
             EXPECT_EQ(a.genTCType(), GenTimecodeFreeRun);
         }},
        {"<input_rec_run><frames>2</frames></input_rec_run><sdi_offset>x</sdi_offset><pro_tools>0</pro_tools>",
         [](auto& a) {
             // The count 2 is raised to the minimum of 4. Text that is no number reads as 0, so
             // the offset loses its 7, unlike a missing element, which keeps it.
             EXPECT_EQ(a.recRunParams().frames, 4u);
             EXPECT_EQ(a.sdiOffset(), 0);
             EXPECT_FALSE(a.proTools());
         }},
        {"<edl><file>lists/a.cdl</file></edl><schedule><source>sdi</source></schedule>",
         [](auto& a) {
             // File and source are read independently: a missing source keeps the present one,
             // while a missing file selects the default path. In JSON a missing source would fall
             // back to Sdi.
             EXPECT_EQ(a.edlParams(), EDLTriggerParams(inWorkingFolder("lists/a.cdl"), TimecodeSourceExtLtc));
             EXPECT_EQ(a.scheduleParams(), ScheduleTriggerParams(inWorkingFolder("schedule.sch"), TimecodeSourceSdi));
         }},
        // No element at all: the files, the frame count, the drop flag and the preset take
        // their defaults; the trigger sources and everything else stay.
        {"",
         [](auto& a) {
             EXPECT_EQ(a.edlParams(), EDLTriggerParams(inWorkingFolder("editlist.cdl"), TimecodeSourceExtLtc));
             EXPECT_EQ(a.scheduleParams(), ScheduleTriggerParams(inWorkingFolder("schedule.sch"), TimecodeSourceGen));
             // A missing frame count ends at 4, the lower limit, and not at 15 as it does in the
             // JSON form.
             EXPECT_EQ(a.recRunParams().frames, 4u);
             EXPECT_FALSE(a.genTCDropFlag());
             EXPECT_EQ(a.genTCPreset(), "00:00:00:00");
             EXPECT_EQ(a.sdiOffset(), 7);
             EXPECT_TRUE(a.proTools());
             EXPECT_EQ(a.trigger(), RecordTriggerDevice);
         }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.xml);
        // A new target for each row keeps the rows independent of their order. Its values differ
        // from the defaults, so "kept" and "reset" can be told apart: frames start at 9, which is
        // neither 4 nor 15.
        AutomationSettings target(nullptr, false, false, nullptr);
        target.setTrigger(RecordTriggerDevice);
        target.setTcSource(TimecodeSourceGen);
        target.setManualParams({TimecodeSourceGen});
        target.setEdlParams(EDLTriggerParams("/x.cdl", TimecodeSourceExtLtc));
        target.setScheduleParams(ScheduleTriggerParams("/x.sch", TimecodeSourceGen));
        target.setRecRunParams(InputRecRunTriggerParams(9));
        target.setGenTCPreset("01:00:00:00");
        target.setSdiOffset(7);
        target.setProTools(true);
        XmlDocument document;
        // An empty string stands for a project without the element and passes a null node.
        // Wrapping it like the others would give an element that exists but is empty, which is
        // another case.
        if (*row.xml) {
            ASSERT_TRUE(document.loadText("<automation>" + std::string(row.xml) + "</automation>"));
            target.readXml(document.root().first_child());
        } else {
            target.readXml(pugi::xml_node());
        }
        row.check(target);
    }
}
