// The enum proxies as the pages use them: declared in QML with a value bound in, read for
// captions, booleans and constants, and written back; each signals once per real change.

#include "qtui/ProxyAudioLabel.h"
#include "qtui/ProxyLoadSettingsMode.h"
#include "qtui/ProxySortingMode.h"
#include "qtui/ProxyTriggerParams.h"
#include "qtui/ui/models/ListRoles.h"
#include "qtui/ui/models/SortControllerProxyModel.h"

#include "GuiTestSupport.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What a page's binding reads: the expression evaluated in the object's own scope. A settings
// enumeration reaches QML as an opaque value, which the test reads as its number.
QVariant evaluate(QObject* object, const QString& expression)
{
    // Giving the object as the scope lets a bare name such as source or setJog() resolve to its
    // own properties and slots. The object's context carries the import, so a type name such as
    // ProxySegmentRecordMode resolves too. The object must therefore have been created by a QML
    // component, as declare() does it.
    QQmlExpression evaluated(qmlContext(object), object, expression);
    const QVariant value = evaluated.evaluate();
    // A misspelled property or a failing call adds a test failure with the QML error text but does
    // not stop the test. The caller then goes on with an invalid value, which read() turns into an
    // empty text.
    EXPECT_FALSE(evaluated.hasError()) << evaluated.error().toString().toStdString();
    return value;
}

// Brings booleans, numbers and texts to one form, so that a case table can state what it expects
// as plain text: true reads "true" and 15 reads "15". A slot without a result reads as an empty
// text, so this also serves to call slots.
QString read(QObject* object, const QString& expression)
{
    const QVariant value = evaluate(object, expression);
    // An enumeration held in a QVariant need not turn into digits through toString(), so it goes
    // through its integer value first. The default trigger, for example, reads "0".
    if (QMetaType::typeFlags(value.userType()) & QMetaType::IsEnumeration)
        return QString::number(value.toInt());
    return value.toString();
}

// An object declared by a page: `body` is "ProxyX { property: value; ... }". The values are
// written the way a page's bindings write them (a settings enumeration cannot be a literal in
// QML, so the pages bind it from the settings).
std::unique_ptr<QObject> declare(QQmlEngine& engine, const QString& body)
{
    // Only the type name in front of the brace goes into the QML source. For "ProxyTimecodeSource
    // { source: 3 }" the brace is at 20, and the component compiled is "ProxyTimecodeSource {}".
    // The object thus starts with its defaults, and the values are written afterwards.
    const int open = body.indexOf('{');
    QQmlComponent component(&engine);
    component.setData(("import Tessaray 1.0\n" + body.left(open) + "{}\n").toUtf8(), QUrl("qrc:/proxy.qml"));
    // create() hands its object to the caller, so the unique_ptr takes it over. The engine has to
    // outlive that object, and the callers ensure this by declaring the engine before the result.
    std::unique_ptr<QObject> object(component.create());
    EXPECT_TRUE(object) << component.errorString().toStdString();
    // Takes what lies between the first opening and the last closing brace. For "{}" this is empty
    // and the loop has nothing to write. A semicolon is needed only between two values: after the
    // last one it would leave a part made of a blank, which names no property and fails the write.
    const QString assignments = body.mid(open + 1, body.lastIndexOf('}') - open - 1);
    // The split knows nothing of QML quoting, so a value must not itself contain a semicolon. The
    // values are written from left to right.
    for (const QString& assignment : assignments.split(';', Qt::SkipEmptyParts)) {
        // Only the first colon separates name and value, so a value may contain further colons.
        const int colon = assignment.indexOf(':');
        QQmlProperty property(object.get(), assignment.left(colon).trimmed());
        // The value is evaluated in the object's own scope, so it may call the object, as in
        // make('L', ''), or name a constant of its type. QQmlProperty then converts the result to
        // the property's type, which is how the number 3 becomes an enumeration value. write()
        // returns false for an unknown name or a value that cannot be converted.
        EXPECT_TRUE(property.write(evaluate(object.get(), assignment.mid(colon + 1)))) << assignment.toStdString();
    }
    return object;
}

// One row of the read table: a declaration for declare(), an expression for read() and the text it
// has to give. One expression may join several properties, usually with '/' or an empty string
// between them, because a JavaScript + on two booleans would add them as numbers.
struct ReadCase {
    const char* declaration;
    const char* expression;
    const char* expected;
};

// Carries no state of its own; the engine and the proxy are built anew for every row, so no value
// passes from one case to the next.
class ProxyReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProxyReadTest, APageReadsTheCaptionsAndFlagsOfTheValue)
{
    guiApp();
    // Declared before the engine, so that warnings given while the object is created, written and
    // read are covered as well as those of the final expression.
    WarningCatcher warnings;
    QQmlEngine engine;
    auto proxy = declare(engine, GetParam().declaration);
    // declare() returns null when the component cannot be created, so the test has to stop here
    // before the object is used.
    ASSERT_TRUE(proxy);
    // Converting to std::string makes this a comparison of characters with the expected literal,
    // and a failure prints both texts in readable form.
    EXPECT_EQ(read(proxy.get(), GetParam().expression).toStdString(), GetParam().expected);
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join("\n").toStdString();
}

// Defaults first, then the caption tables, with one value outside each.
INSTANTIATE_TEST_SUITE_P(
    Values, ProxyReadTest,
    ::testing::Values(
        ReadCase{"ProxyRecordTrigger {}", "trigger", "0"}, ReadCase{"ProxyRecordTrigger {}", "title", "manual"},
        ReadCase{"ProxyManualTriggerParams {}", "source", "1"}, ReadCase{"ProxyDeviceSource {}", "source", "1"},
        ReadCase{"ProxyDeviceTriggerParams {}", "source", "2"}, ReadCase{"ProxyRS422TriggerParams {}", "source", "1"},
        ReadCase{"ProxyInputRecRunTriggerParams {}", "frames + '/' + minFrames + '/' + maxFrames", "15/4/15"},
        ReadCase{"ProxyTimecodeSource {}", "source", "1"},
        ReadCase{"ProxyTimecodeSource {}", "extLTCChannelNumber + '/' + value", "-1/"},
        ReadCase{"ProxyTimecodeSource {}", "masterClock", "3"},
        ReadCase{"ProxyTimecodeSource {}", "triggerTimer", "4"},
        ReadCase{"ProxyTimecodeSource {}", "gen", "6"},
        // Pages compare the source with the constants.
        ReadCase{"ProxyTimecodeSource { source: 3 }", "source == masterClock", "true"},
        ReadCase{"ProxyTimecodeSource { source: 4 }", "source == masterClock", "false"},
        ReadCase{"ProxyGenTimecodeType {}", "type", "1"}, ReadCase{"ProxyGenTimecodeSource {}", "source", "1"},
        ReadCase{"ProxyMasterClockDeviceMode {}", "mode", "2"},
        ReadCase{"ProxyMasterClockDeviceMode {}", "isLtcGenerator", "true"},
        ReadCase{"ProxyMasterClockGenMode {}", "mode", "1"},
        ReadCase{"ProxyTransportMode {}", "mode", "0"},
        ReadCase{"ProxyTransportMode {}", "normal + '' + jog + shuttle + variable", "truefalsefalsefalse"},
        ReadCase{"ProxyRemoteMode {}", "mode", "0"},
        ReadCase{"ProxyRemoteMode {}", "off + '' + master + slave + vdcpSlave", "truefalsefalsefalse"},
        ReadCase{"ProxySegmentRecordMode {}", "mode", "0"},
        ReadCase{"ProxySegmentRecordMode {}", "convertMode", "0"},
        ReadCase{"ProxyProcessMode {}", "mode", "0"},
        ReadCase{"ProxyProcessMode {}", "noProcess + '' + scanning + copying", "truefalsefalse"},
        ReadCase{"ProxyLoadSettingsMode {}", "mode + '/' + copyAll", "245/false"},
        ReadCase{"ProxyAudioLabel {}", "empty + '/' + shortLabel + '/' + fullLabel", "true//"},

        ReadCase{"ProxyRecordTrigger { trigger: 1 }", "title", "external device via SDI"},
        ReadCase{"ProxyRecordTrigger { trigger: 2 }", "title", "EDL"},
        ReadCase{"ProxyRecordTrigger { trigger: 3 }", "title", "Schedule"},
        ReadCase{"ProxyRecordTrigger { trigger: 4 }", "title", "input\nrec-run TC"},
        ReadCase{"ProxyRecordTrigger { trigger: 5 }", "title", "not used"},
        ReadCase{"ProxyRecordTrigger { trigger: 6 }", "title", "no name"},
        ReadCase{"ProxyRecordTrigger {}", "preferencesComponent",
                 "qrc:/qml/Preferences/ManualTriggerPreferences.qml"},
        ReadCase{"ProxyRecordTrigger { trigger: 1 }", "preferencesComponent",
                 "qrc:/qml/Preferences/DeviceTriggerPreferences.qml"},
        ReadCase{"ProxyRecordTrigger { trigger: 2 }", "preferencesComponent",
                 "qrc:/qml/Preferences/EDLTriggerPreferences.qml"},
        ReadCase{"ProxyRecordTrigger { trigger: 3 }", "preferencesComponent",
                 "qrc:/qml/Preferences/ScheduleTriggerPreferences.qml"},
        ReadCase{"ProxyRecordTrigger { trigger: 4 }", "preferencesComponent",
                 "qrc:/qml/Preferences/InputRecRunTriggerPreferences.qml"},
        ReadCase{"ProxyRecordTrigger { trigger: 5 }", "preferencesComponent",
                 "qrc:/qml/Preferences/RS422TriggerPreferences.qml"},
        ReadCase{"ProxyRecordTrigger { trigger: 6 }", "preferencesComponent", ""},

        ReadCase{"ProxyTimecodeSource {}", "title", "SDI"},
        ReadCase{"ProxyTimecodeSource { source: 2 }", "title", "Ext LTC"},
        ReadCase{"ProxyTimecodeSource { source: 3 }", "title", "master clock"},
        ReadCase{"ProxyTimecodeSource { source: 4 }", "title", "trigger timer"},
        ReadCase{"ProxyTimecodeSource { source: 5 }", "title", "RS-422"},
        ReadCase{"ProxyTimecodeSource { source: 6 }", "title", "gen"},
        ReadCase{"ProxyTimecodeSource { source: 7 }", "title", "playback"},
        ReadCase{"ProxyTimecodeSource { source: 8 }", "title", "playlist"},
        ReadCase{"ProxyTimecodeSource { source: 9 }", "title", "IRIG systime"},
        ReadCase{"ProxyTimecodeSource { source: 10 }", "title", "IRIG vanc"},
        ReadCase{"ProxyTimecodeSource { source: 11 }", "title", "IRIG clip"},
        ReadCase{"ProxyTimecodeSource { source: 12 }", "title", "regen"},
        ReadCase{"ProxyTimecodeSource { source: 13 }", "title", ""},
        // The LTC caption names the channel pair: 0 and 1 share "V 1/2", 4 and 5 "V 5/6".
        ReadCase{"ProxyTimecodeSource { source: 2; extLTCChannelNumber: 0 }", "title", "V 1/2 LTC"},
        ReadCase{"ProxyTimecodeSource { source: 2; extLTCChannelNumber: 1 }", "title", "V 1/2 LTC"},
        ReadCase{"ProxyTimecodeSource { source: 2; extLTCChannelNumber: 4 }", "title", "V 5/6 LTC"},
        ReadCase{"ProxyTimecodeSource { source: 2; extLTCChannelNumber: 5 }", "title", "V 5/6 LTC"},
        ReadCase{"ProxyTimecodeSource { source: 1; extLTCChannelNumber: 5 }", "title", "SDI"},

        ReadCase{"ProxyDeviceSource {}", "title", "Sony"},
        ReadCase{"ProxyDeviceSource { source: 2 }", "title", "Panasonic"},
        ReadCase{"ProxyDeviceSource { source: 3 }", "title", "Red"},
        ReadCase{"ProxyDeviceSource { source: 4 }", "title", "Arri/Sony"},
        ReadCase{"ProxyDeviceSource { source: 5 }", "title", "Canon"},
        ReadCase{"ProxyDeviceSource { source: 6 }", "title", ""},

        ReadCase{"ProxyGenTimecodeType {}", "title + '/' + recRun", "free run/false"},
        ReadCase{"ProxyGenTimecodeType { type: 2 }", "title + '/' + recRun", "rec run/true"},
        ReadCase{"ProxyGenTimecodeType { type: 3 }", "title + '/' + perTake", "per take/true"},
        ReadCase{"ProxyGenTimecodeType { type: 4 }", "title + '/' + telecine",
                 "Capture Delay:\nSpirit Telecine, Clipster/true"},
        ReadCase{"ProxyGenTimecodeType { type: 5 }", "title + '/' + avid",
                 "Capture Delay:\nAvid MC, Premiere, FCP7, etc/true"},
        ReadCase{"ProxyGenTimecodeType { type: 6 }", "title", ""},

        ReadCase{"ProxyGenTimecodeSource {}", "title + '/' + isPreset", "local\nsystem time/false"},
        ReadCase{"ProxyGenTimecodeSource { source: 2 }", "title", "UTC\nsystem time"},
        ReadCase{"ProxyGenTimecodeSource { source: 3 }", "title", "master clock"},
        ReadCase{"ProxyGenTimecodeSource { source: 4 }", "title + '/' + isPreset", "preset/true"},
        ReadCase{"ProxyGenTimecodeSource { source: 5 }", "title", ""},

        ReadCase{"ProxyMasterClockDeviceMode { mode: 1 }", "title + '/' + shortTitle", "LTC\nreader/LTC reader"},
        ReadCase{"ProxyMasterClockDeviceMode {}", "title + '/' + shortTitle", "LTC jam-sync\ngenerator/LTC gen"},
        ReadCase{"ProxyMasterClockDeviceMode { mode: 3 }", "title + '/' + shortTitle", "IRIG\nreader/IRIG-B"},
        ReadCase{"ProxyMasterClockDeviceMode { mode: 4 }", "title + '/' + shortTitle", "IRIG\ngenerator/IRIG gen"},
        ReadCase{"ProxyMasterClockDeviceMode { mode: 5 }", "title + '/' + shortTitle", "/"},

        ReadCase{"ProxyMasterClockGenMode {}", "title", "ext jam sync"},
        ReadCase{"ProxyMasterClockGenMode { mode: 2 }", "title", "preset"},
        ReadCase{"ProxyMasterClockGenMode { mode: 3 }", "title", ""},

        ReadCase{"ProxyTransportMode { mode: 1 }", "normal + '' + jog + shuttle + variable", "falsetruefalsefalse"},
        ReadCase{"ProxyTransportMode { mode: 3 }", "normal + '' + jog + shuttle + variable", "falsefalsefalsetrue"},
        ReadCase{"ProxyRemoteMode { mode: 2 }", "off + '' + master + slave + vdcpSlave", "falsefalsetruefalse"},
        ReadCase{"ProxySegmentRecordMode { convertMode: ProxySegmentRecordMode.TCBreak }", "mode", "3"},
        ReadCase{"ProxyProcessMode { mode: 2 }", "recovering + '' + deleting + erasing", "truefalsefalse"},
        ReadCase{"ProxyProcessMode { mode: 4 }", "recovering + '' + deleting + erasing", "falsefalsetrue"},
        ReadCase{"ProxyInputRecRunTriggerParams { frames: 20 }", "frames", "15"},
        ReadCase{"ProxyInputRecRunTriggerParams { frames: 2 }", "frames", "4"},
        ReadCase{"ProxyInputRecRunTriggerParams { frames: -1 }", "frames", "15"},
        ReadCase{"ProxyAudioLabel { label: make('L', '') }", "empty + '/' + shortLabel + '/' + fullLabel",
                 "false/L/"}));

// One row of the write table. The signal is given as a bare name, and the test adds the empty
// parentheses, so only signals without parameters fit here.
struct WriteCase {
    const char* type;
    const char* property; // the one written
    // Has to differ from the default and has to be stored unchanged. If the setter turned it back
    // into the default, no signal would follow and the count of one would fail.
    int other;            // a value other than the default
    const char* signal;
    const char* after;    // an expression ...
    const char* expected; // ... and what it reads after the change
};

class ProxyWriteTest : public ::testing::TestWithParam<WriteCase> {};

// Writes three times: the value already held, a new one, and the new one again. Only the second
// may signal. A setter that signalled on equal values would make bindings run again for nothing.
TEST_P(ProxyWriteTest, WritingTheStoredValueSignalsNothingAndAnotherSignalsOnce)
{
    guiApp();
    const WriteCase& c = GetParam();
    QQmlEngine engine;
    auto proxy = declare(engine, QString(c.type) + " {}");
    ASSERT_TRUE(proxy);
    // The leading "2" is what Qt's SIGNAL() macro puts before a signature. The macro needs the
    // name at compile time, so the text is put together here: "triggerChanged" becomes
    // "2triggerChanged()".
    QSignalSpy changed(proxy.get(), QByteArray("2") + c.signal + "()");
    // A wrong signal name gives a spy that never counts, and the check for zero signals below
    // would then pass without testing anything.
    ASSERT_TRUE(changed.isValid());

    QQmlProperty written(proxy.get(), c.property);
    // Writing back what was just read keeps the property's own type, so no conversion can make the
    // value look different to the setter.
    ASSERT_TRUE(written.write(written.read()));
    EXPECT_EQ(changed.count(), 0);
    ASSERT_TRUE(written.write(c.other));
    EXPECT_EQ(changed.count(), 1);
    // The expression is often another property than the one written, which shows that what is
    // derived from the value follows it: after trigger 2 the title reads "EDL".
    EXPECT_EQ(read(proxy.get(), c.after).toStdString(), c.expected);
    ASSERT_TRUE(written.write(c.other));
    EXPECT_EQ(changed.count(), 1);
}

// Two types have two rows because two of their properties share one signal. Writing
// extLTCChannelNumber signals sourceChanged although the title stays "SDI", since the source is
// still 1. The mode and convertMode rows each write one property and read the change through the
// other.
INSTANTIATE_TEST_SUITE_P(
    Proxies, ProxyWriteTest,
    ::testing::Values(WriteCase{"ProxyRecordTrigger", "trigger", 2, "triggerChanged", "title", "EDL"},
                      WriteCase{"ProxyTimecodeSource", "source", 5, "sourceChanged", "title", "RS-422"},
                      WriteCase{"ProxyTimecodeSource", "extLTCChannelNumber", 2, "sourceChanged", "title", "SDI"},
                      WriteCase{"ProxyDeviceSource", "source", 5, "sourceChanged", "title", "Canon"},
                      WriteCase{"ProxyManualTriggerParams", "source", 6, "paramsChanged", "source", "6"},
                      WriteCase{"ProxyDeviceTriggerParams", "source", 3, "paramsChanged", "source", "3"},
                      WriteCase{"ProxyRS422TriggerParams", "source", 7, "paramsChanged", "source", "7"},
                      WriteCase{"ProxyEDLTriggerParams", "source", 7, "paramsChanged", "filename", "editlist.cdl"},
                      WriteCase{"ProxyScheduleTriggerParams", "source", 7, "paramsChanged", "filename",
                                "schedule.sch"},
                      WriteCase{"ProxyInputRecRunTriggerParams", "frames", 9, "paramsChanged", "frames", "9"},
                      WriteCase{"ProxyGenTimecodeType", "type", 3, "typeChanged", "perTake", "true"},
                      WriteCase{"ProxyGenTimecodeSource", "source", 4, "sourceChanged", "isPreset", "true"},
                      WriteCase{"ProxyMasterClockDeviceMode", "mode", 3, "modeChanged", "shortTitle", "IRIG-B"},
                      WriteCase{"ProxyMasterClockGenMode", "mode", 2, "modeChanged", "title", "preset"},
                      WriteCase{"ProxyTransportMode", "mode", 1, "modeChanged", "jog", "true"},
                      WriteCase{"ProxyRemoteMode", "mode", 1, "modeChanged", "master", "true"},
                      WriteCase{"ProxySegmentRecordMode", "mode", 2, "modeChanged", "convertMode", "2"},
                      WriteCase{"ProxySegmentRecordMode", "convertMode", 1, "modeChanged", "mode", "1"},
                      WriteCase{"ProxyProcessMode", "mode", 1, "modeChanged", "scanning", "true"},
                      WriteCase{"ProxyLoadSettingsMode", "mode", 0x02, "modeChanged",
                                "diskAssignments + '' + audioRouting", "truefalse"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) {
        // GoogleTest needs a unique name for each case, made of letters, digits and underscores.
        // The type alone would name ProxyTimecodeSource and ProxySegmentRecordMode twice, so the
        // property is added, as in ProxyTimecodeSource_source.
        return std::string(info.param.type) + "_" + info.param.property;
    });

// Calls each slot twice on a fresh proxy, so that one case shows both the change and the repeat
// that must stay silent.
TEST(ProxyModeSlots, EachSettingSlotSignalsOnlyWhenTheModeChanges)
{
    struct Case {
        const char* type;
        const char* slot;
        const char* expected;
    };
    for (const Case& c : {Case{"ProxyTransportMode", "setNormal", "0"}, Case{"ProxyTransportMode", "setJog", "1"},
                          Case{"ProxyTransportMode", "setShuttle", "2"}, Case{"ProxyTransportMode", "setVariable", "3"},
                          Case{"ProxyRemoteMode", "setOff", "0"}, Case{"ProxyRemoteMode", "setMaster", "1"},
                          Case{"ProxyRemoteMode", "setSlave", "2"}, Case{"ProxyRemoteMode", "setVdcpSlave", "3"}}) {
        // The cases share the same checks in one loop, so a failure needs the type and slot to
        // tell which of them it belongs to.
        SCOPED_TRACE(std::string(c.type) + "." + c.slot);
        guiApp();
        QQmlEngine engine;
        // A new object for each case starts from the default mode 0. With a shared one, the
        // expected count would depend on the slot called before.
        auto proxy = declare(engine, QString(c.type) + " {}");
        ASSERT_TRUE(proxy);
        // The object is known here only as a QObject, so the signal has to be named by its text
        // and not by a member pointer.
        QSignalSpy changed(proxy.get(), SIGNAL(modeChanged()));
        // The slot is called by name through QML, as a page would do it. The returned text is of
        // no interest, but evaluate() still reports a slot that cannot be called.
        read(proxy.get(), QString(c.slot) + "()");
        read(proxy.get(), QString(c.slot) + "()");
        EXPECT_EQ(read(proxy.get(), "mode").toStdString(), c.expected);
        // Both types start in mode 0, so setNormal and setOff find their mode already set and give
        // no signal in two calls. The other slots change it on the first call and give one.
        EXPECT_EQ(changed.count(), std::string(c.expected) == "0" ? 0 : 1);
    }
}

// The path and the source belong to one set of parameters with one signal. The test changes them
// in turn to show that neither setter resets what the other has stored.
TEST(ProxyFileTriggerParams, AnEmptyPathIsTheDefaultFileAndASourceKeepsThePath)
{
    guiApp();
    ProxyEDLTriggerParams edl;
    QSignalSpy changed(&edl, &ProxyEDLTriggerParams::paramsChanged);
    edl.setFilepath("/media/lists/day1.cdl");
    EXPECT_EQ(edl.filename(), "day1.cdl");
    edl.setSource(TimecodeSourceGen);
    EXPECT_EQ(edl.filepath(), "/media/lists/day1.cdl");
    EXPECT_EQ(edl.params().source, TimecodeSourceGen);
    // One signal for the path and one for the source; the getters in between add none.
    EXPECT_EQ(changed.count(), 2);

    edl.setFilepath("");
    // The default name comes back as an absolute path, so the expected text is built from the
    // current working folder and not from a fixed one.
    EXPECT_EQ(edl.filepath(), QDir::current().absoluteFilePath("editlist.cdl"));
    EXPECT_EQ(edl.filename(), "editlist.cdl");
    // Going back to the default file concerns the path alone; the source set earlier stays.
    EXPECT_EQ(edl.source(), TimecodeSourceGen);

    // A relative path resolves against the working folder of the moment.
    ProxyScheduleTriggerParams schedule;
    schedule.setFilepath("shows/today.sch");
    EXPECT_EQ(schedule.filepath(), QDir::current().absoluteFilePath("shows/today.sch"));
    schedule.setFilepath("");
    EXPECT_EQ(schedule.filename(), "schedule.sch");
}

// The two ways in differ: setParams() keeps a frame count outside the limits, while setFrames()
// brings it into the range of 4 to 15.
TEST(ProxyInputRecRunTriggerParams, ParamsAreStoredAsGivenAndFramesClamped)
{
    guiApp();
    ProxyInputRecRunTriggerParams proxy;
    InputRecRunTriggerParams unchecked;
    unchecked.frames = 40;
    proxy.setParams(unchecked);
    EXPECT_EQ(proxy.frames(), 40u);
    // The stored count is already 40 here, so the setter has to clamp before it compares. If it
    // compared 40 with 40 first, it would see no change and leave the value above the limit.
    proxy.setFrames(40);
    EXPECT_EQ(proxy.frames(), 15u);
}

TEST(ProxyLoadSettingsMode, CopyAllNeedsTheTwoUnnamedBitsTooAndTogglesAlwaysSignal)
{
    guiApp();
    ProxyLoadSettingsMode proxy;
    QSignalSpy changed(&proxy, &ProxyLoadSettingsMode::modeChanged);
    // The default mode 245 is 0xF5, which has the bits 0x02 and 0x08 clear. Those are the two
    // groups that read false in the next check.
    EXPECT_TRUE(proxy.audioRouting() && proxy.previewOverlays() && proxy.charBurnPrefs() && proxy.lutBurnPrefs());
    EXPECT_FALSE(proxy.diskAssignments() || proxy.charOutPrefs());

    proxy.setCopyAll();
    // 255 has all eight bits set: the six named groups make up 0x3F, and the two unnamed bits add
    // 0xC0.
    EXPECT_EQ(proxy.mode(), 255u);
    EXPECT_TRUE(proxy.copyAll());
    proxy.setCopyAll();
    // The second call finds 255 already stored, so only the first one signals.
    EXPECT_EQ(changed.count(), 1);

    proxy.toggleDiskAssignments();
    // Disk assignments are the bit 0x02, so 255 becomes 253. One missing group is enough for
    // copyAll to read false.
    EXPECT_EQ(proxy.mode(), 253u);
    EXPECT_FALSE(proxy.copyAll());
    proxy.toggleDiskAssignments();
    // A toggle always changes its bit, so both calls signal, even though together they lead back
    // to 255. With the one from setCopyAll that makes three.
    EXPECT_EQ(changed.count(), 3);

    // Every group set, but not the unnamed bits.
    proxy.setMode(0x3F);
    EXPECT_FALSE(proxy.copyAll());
    // Starting from 0x3F, the six toggles reach 0 only if each flips a different bit and none
    // touches the unnamed ones. Two toggles on the same bit would cancel each other and leave bits
    // set.
    for (auto toggle : {&ProxyLoadSettingsMode::toggleAudioRouting, &ProxyLoadSettingsMode::toggleDiskAssignments,
                        &ProxyLoadSettingsMode::togglePreviewOverlays, &ProxyLoadSettingsMode::toggleCharOut,
                        &ProxyLoadSettingsMode::toggleCharBurn, &ProxyLoadSettingsMode::toggleLutBurn})
        (proxy.*toggle)();
    EXPECT_EQ(proxy.mode(), 0u);
}

TEST(ProxyAudioLabel, AnEqualLabelSignalsNothing)
{
    guiApp();
    ProxyAudioLabel proxy;
    QSignalSpy changed(&proxy, &ProxyAudioLabel::labelChanged);
    proxy.setLabel(proxy.make("L", "Left"));
    // This label is built separately but holds the same two texts as the one from make(), so
    // equality has to go by content.
    proxy.setLabel(AudioLabel{"L", "Left"});
    EXPECT_EQ(changed.count(), 1);
    // Only the full text differs now. A comparison by the short label alone would miss this
    // change.
    proxy.setLabel(AudioLabel{"L", "Left front"});
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(proxy.fullLabel(), "Left front");
}

// Links three rows, a sorting model and the proxy under test. The proxy is not given the model
// here, so a test can also look at it without one.
class ProxySortingModeTest : public ::testing::Test {
protected:
    ProxySortingModeTest()
    {
        // The rows start as "bac", which is neither ascending nor descending, so a sort that did
        // nothing cannot pass for either order.
        for (const char* name : {"b", "a", "c"}) {
            auto* item = new QStandardItem;
            item->setData(QString(name), ListRole::Name);
            // The creation date is just the name in capitals, so sorting by it gives the same
            // order as sorting by name, and shown() can check both. The rows hold no data for
            // other roles.
            item->setData(QString(name).toUpper(), ListRole::DateCreated);
            // The row passes into the model's ownership, which is why the item created with new is
            // not deleted here.
            rows.appendRow(item);
        }
        sorter.setSourceModel(&rows);
    }
    // Joins the names in the order the sorted model shows them, so that one short text such as
    // "abc" states the whole order.
    std::string shown() const
    {
        std::string names;
        for (int r = 0; r < sorter.rowCount(); ++r)
            names += sorter.index(r, 0).data(ListRole::Name).toString().toStdString();
        return names;
    }

    // Members are built in the order they are declared and destroyed in reverse. The application
    // therefore exists before the models, and the proxy goes before the sorter, which goes before
    // its rows.
    QGuiApplication& app = guiApp();
    QStandardItemModel rows;
    SortControllerProxyModel sorter;
    ProxySortingMode proxy;
};

TEST_F(ProxySortingModeTest, WithoutAModelItReadsFalseAndIgnoresItsSlots)
{
    // With no model to pass the calls on to, the slots have to return without effect; the reads
    // below then show that the proxy kept no key or direction for itself.
    proxy.sortByName(true);
    proxy.changeOrder();
    EXPECT_FALSE(proxy.desc() || proxy.byName() || proxy.byStart() || proxy.byDuration() || proxy.byCodec() ||
                 proxy.byWrapper() || proxy.byQuality() || proxy.byResolution() || proxy.byFrameRate() ||
                 proxy.byAudio() || proxy.byDateCreated() || proxy.byDateModified() || proxy.byPPsF() ||
                 proxy.byDrop());

    // Any other object is no model either.
    QObject other;
    // The setter accepts a plain QObject, but one that is not a sorting model cannot be sorted, so
    // the key still reads false after the slot.
    proxy.setModelProxy(&other);
    proxy.sortByName();
    EXPECT_FALSE(proxy.byName());
}

TEST_F(ProxySortingModeTest, SlotsSortTheModelAndTheKeysFollowIt)
{
    QSignalSpy options(&proxy, &ProxySortingMode::optionsChanged);
    QSignalSpy model(&proxy, &ProxySortingMode::modelProxyChanged);
    proxy.setModelProxy(&sorter);
    // Setting the same model again reconnects without doubling the connection.
    proxy.setModelProxy(&sorter);
    // Both calls signal, although the second sets the model already in use: this setter does not
    // compare first.
    EXPECT_EQ(model.count(), 2);
    EXPECT_EQ(options.count(), 2);

    proxy.sortByName();
    EXPECT_EQ(shown(), "abc");
    EXPECT_TRUE(proxy.byName());
    EXPECT_FALSE(proxy.desc());
    // One sort adds exactly one signal to the two from setting the model. A connection left over
    // from the first setModelProxy() would have added two and made this 4.
    EXPECT_EQ(options.count(), 3);

    proxy.changeOrder();
    EXPECT_EQ(shown(), "cba");
    EXPECT_TRUE(proxy.byName() && proxy.desc());

    // A key without a direction keeps the order; one with a direction sets it.
    proxy.sortByDateCreated();
    // The call named no direction, so the descending order left by changeOrder() still holds while
    // the key moves from name to date.
    EXPECT_TRUE(proxy.byDateCreated() && proxy.desc());
    EXPECT_FALSE(proxy.byName());
    // The argument is the descending flag, so false asks for ascending order and the rows return
    // to "abc".
    proxy.sortByDateCreated(false);
    EXPECT_EQ(shown(), "abc");
    EXPECT_FALSE(proxy.desc());
    // Counts on from 3: changeOrder(), the sort by date and the sort with a direction add one
    // signal each.
    EXPECT_EQ(options.count(), 6);

    // Joins a sorting slot, the flag that should follow it and the role the model should then sort
    // by. The pointer type admits only slots without an argument, so the direction plays no part
    // here.
    struct Key {
        void (ProxySortingMode::*sort)();
        bool (ProxySortingMode::*sorted)() const;
        // Written as a number, so a shift in the role enumeration shows up here, where comparing
        // with the enumeration's own names would let it pass.
        int role;
    };
    for (const Key& key : {Key{&ProxySortingMode::sortByStart, &ProxySortingMode::byStart, 264},
                           Key{&ProxySortingMode::sortByDuration, &ProxySortingMode::byDuration, 266},
                           Key{&ProxySortingMode::sortByCodec, &ProxySortingMode::byCodec, 268},
                           Key{&ProxySortingMode::sortByWrapper, &ProxySortingMode::byWrapper, 269},
                           Key{&ProxySortingMode::sortByQuality, &ProxySortingMode::byQuality, 270},
                           Key{&ProxySortingMode::sortByResolution, &ProxySortingMode::byResolution, 271},
                           Key{&ProxySortingMode::sortByFrameRate, &ProxySortingMode::byFrameRate, 272},
                           Key{&ProxySortingMode::sortByAudio, &ProxySortingMode::byAudio, 273},
                           Key{&ProxySortingMode::sortByDateModified, &ProxySortingMode::byDateModified, 261},
                           Key{&ProxySortingMode::sortByPPsF, &ProxySortingMode::byPPsF, 287},
                           Key{&ProxySortingMode::sortByDrop, &ProxySortingMode::byDrop, 288}}) {
        (proxy.*key.sort)();
        // The rows have no data for these roles and their order would say nothing, so the check
        // looks at the role the model was given.
        EXPECT_EQ(sorter.sortRole(), key.role);
        EXPECT_TRUE((proxy.*key.sorted)()) << key.role;
    }
}

TEST_F(ProxySortingModeTest, ADestroyedModelReadsAsNone)
{
    // Held apart from the fixture's sorter, so that the model can be destroyed while the proxy
    // lives on.
    auto owned = std::make_unique<SortControllerProxyModel>();
    proxy.setModelProxy(owned.get());
    proxy.sortByName();
    owned.reset();
    // The proxy does not own the model and gets no call to let it go, so it has to notice the
    // destruction itself. A plain pointer would still hold the old address here.
    EXPECT_EQ(proxy.modelProxy(), nullptr);
    // Calling a slot after the model is gone must do nothing, as with a proxy that never had one.
    proxy.sortByName();
    EXPECT_FALSE(proxy.byName());
}

} // namespace
