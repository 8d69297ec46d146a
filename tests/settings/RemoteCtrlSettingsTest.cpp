// A channel's remote-control settings: the Qt face, the two ports never both out of off and
// the order of the signals that keeps them so, every change saving the project, and both
// stored forms with their failures.

#include "QtFaceCheck.h"

#include "settings/EnumNameTables.h"
#include "settings/RemoteCtrlSettings.h"
#include "settings/XmlDocument.h"
#include "settings/XmlNodes.h"

#include "../support/QtApplication.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <QJsonObject>

#include <climits>
#include <utility>

namespace {

using Mode = RemoteCtrlSettings::RemoteMode;

// The names of the property signals the object emits, in order, and how many settingsChanged
// came with them. (Each property signal reaches settingsChanged through a connection the
// object made before any listener could, so a listener sees the two in the opposite order.)
class SignalLog {
public:
    // Only what happens after construction is recorded, so a test puts the object into its
    // starting state first and makes the log afterwards.
    explicit SignalLog(RemoteCtrlSettings& remote)
    {
        const struct {
            void (RemoteCtrlSettings::*signal)();
            const char* name;
        } signalNames[] = {
            {&RemoteCtrlSettings::rs422ModeChanged, "rs422ModeChanged"},
            {&RemoteCtrlSettings::tcpipModeChanged, "tcpipModeChanged"},
            {&RemoteCtrlSettings::masterTcOffsetChanged, "masterTcOffsetChanged"},
            {&RemoteCtrlSettings::slaveTcOffsetChanged, "slaveTcOffsetChanged"},
            {&RemoteCtrlSettings::autoStatusChanged, "autoStatusChanged"},
            {&RemoteCtrlSettings::jogModeStandardChanged, "jogModeStandardChanged"},
            {&RemoteCtrlSettings::jogSensitiveChanged, "jogSensitiveChanged"},
        };
        // The table of signals lives only as long as this constructor. The lambda therefore
        // captures a copy of the pointer to the string literal, which lasts for the whole program,
        // and not a reference to the entry.
        for (const auto& entry : signalNames) {
            const char* name = entry.name;
            QObject::connect(&remote, entry.signal, &m_context, [this, name] { m_log << name; });
        }
        // The saves are counted apart from the names, so the tests can compare the order of the
        // property signals without caring where settingsChanged falls between them.
        QObject::connect(&remote, &RemoteCtrlSettings::settingsChanged, &m_context, [this] { ++m_saves; });
    }
    // Returns the names and empties the list in one step, so each call covers just the signals
    // since the call before. The save counter is separate: taking the names does not reset it.
    QStringList take() { return std::exchange(m_log, {}); }
    int takeSaves() { return std::exchange(m_saves, 0); }

private:
    QObject m_context; // the connections end with the log
    QStringList m_log;
    int m_saves = 0;
};

class RemoteCtrlSettingsTest : public ::testing::Test {
protected:
    // Runs once, before the suite's first fixture and its settings object are built.
    static void SetUpTestSuite()
    {
        ensureQtApplication();
        initEnumNameTables();
    }

    // Writes the fixture's own object, not a copy made in a test. A failed write is reported but
    // does not stop the test; a result that is not an object comes back as an empty one.
    QJsonObject written()
    {
        QJsonValue json;
        EXPECT_TRUE(toJsonValue(json, remote, errors)) << errors.join('\n').toStdString();
        return json.toObject();
    }
    // Every property away from its default, both ports as given.
    void leaveDefaults(Mode rs422, Mode tcpIp)
    {
        // The order matters if both modes are out of off: RS-422 is set last and would switch
        // TCP/IP off again. The callers pass at most one such mode. With Off and SlaveVdcp, the
        // second call sets RS-422 to off and leaves SlaveVdcp alone.
        remote.setTcpIpMode(tcpIp);
        remote.setRs422Mode(rs422);
        remote.setMasterTcOffsetEnabled(true);
        // The offsets and the jog value differ from the defaults 0, 0 and 5, so a later check can
        // tell a value that was kept from one that was reset.
        remote.setMasterTcOffset(-7);
        remote.setSlaveTcOffsetEnabled(true);
        remote.setSlaveTcOffset(99);
        remote.setAutoStatus(true);
        remote.setJogModeStandard(false);
        remote.setJogSensitive(2);
    }
    void readXmlText(const std::string& text)
    {
        // The document lives only until this helper returns. A failed parse ends the helper but
        // not the calling test, which then goes on with the values it had set before.
        XmlDocument document;
        ASSERT_TRUE(document.loadText(text));
        // The root stands above the top element, so its first child is the remote_ctrl element
        // itself, which is what readXml expects.
        remote.readXml(document.root().first_child());
    }

    // GoogleTest builds a new fixture for each test, so every test begins with default settings
    // and an empty error list. Within a test the errors add up, as nothing here clears them.
    RemoteCtrlSettings remote;
    QStringList errors;
};

} // namespace

TEST_F(RemoteCtrlSettingsTest, QtFaceStoresAndAnnouncesEachPropertyOnce)
{
    // The integer view has an invalid QVariant as its other value, which makes the check expect it
    // to be read-only. Each writable row ends by writing the first value back, so one port's row
    // does not leave a mode behind that the other port's row would switch off.
    expectQtFace(remote, {
                             {"rs422Mode", "rs422ModeChanged", QVariant::fromValue(RemoteCtrlSettings::Master)},
                             {"rs422ModeInt", "rs422ModeChanged", QVariant()},
                             {"tcpIpMode", "tcpipModeChanged", QVariant::fromValue(RemoteCtrlSettings::SlaveVdcp)},
                             {"masterTcOffsetEnabled", "masterTcOffsetChanged", true},
                             {"masterTcOffset", "masterTcOffsetChanged", -99},
                             {"slaveTcOffsetEnabled", "slaveTcOffsetChanged", true},
                             {"slaveTcOffset", "slaveTcOffsetChanged", 99},
                             {"autoStatus", "autoStatusChanged", true},
                             {"jogModeStandard", "jogModeStandardChanged", false},
                             {"jogSensitive", "jogSensitiveChanged", 1},
                         });
    // The table left RS-422 at off, so this is a real change. The integer property has no setter
    // of its own and must follow the mode: Slave reads as 2.
    remote.setRs422Mode(RemoteCtrlSettings::Slave);
    EXPECT_EQ(remote.property("rs422ModeInt"), QVariant(2));
}

TEST_F(RemoteCtrlSettingsTest, APortLeavingOffSwitchesTheOtherOneOffFirst)
{
    // Each row gives the modes before, one setter call, the modes after and the exact signals. An
    // empty signal list means the call must change nothing, as when a port already at off is set
    // to off.
    const struct {
        const char* what;
        Mode rs422, tcpIp; // before
        bool setRs422;     // which setter runs, with `mode`
        Mode mode;
        Mode rs422After, tcpIpAfter;
        QStringList signalNames;
    } cases[] = {
        {"TCP/IP slave over RS-422 master", Mode::Master, Mode::Off, false, Mode::Slave, Mode::Off, Mode::Slave,
         {"rs422ModeChanged", "tcpipModeChanged"}},
        {"RS-422 slave over TCP/IP VDCP", Mode::Off, Mode::SlaveVdcp, true, Mode::Slave, Mode::Slave, Mode::Off,
         {"tcpipModeChanged", "rs422ModeChanged"}},
        {"TCP/IP VDCP over RS-422 master", Mode::Master, Mode::Off, false, Mode::SlaveVdcp, Mode::Off,
         Mode::SlaveVdcp, {"rs422ModeChanged", "tcpipModeChanged"}},
        {"RS-422 off beside TCP/IP slave", Mode::Off, Mode::Slave, true, Mode::Off, Mode::Off, Mode::Slave, {}},
        {"RS-422 master to off", Mode::Master, Mode::Off, true, Mode::Off, Mode::Off, Mode::Off,
         {"rs422ModeChanged"}},
        {"TCP/IP slave to off", Mode::Off, Mode::Slave, false, Mode::Off, Mode::Off, Mode::Off,
         {"tcpipModeChanged"}},
        {"RS-422 master to slave", Mode::Master, Mode::Off, true, Mode::Slave, Mode::Slave, Mode::Off,
         {"rs422ModeChanged"}},
        {"TCP/IP slave to VDCP", Mode::Off, Mode::Slave, false, Mode::SlaveVdcp, Mode::Off, Mode::SlaveVdcp,
         {"tcpipModeChanged"}},
        {"the same RS-422 mode", Mode::Master, Mode::Off, true, Mode::Master, Mode::Master, Mode::Off, {}},
        {"the same TCP/IP mode", Mode::Off, Mode::Slave, false, Mode::Slave, Mode::Off, Mode::Slave, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        RemoteCtrlSettings target;
        // The starting modes go through the same setters, so a row with both ports out of off
        // could not be set up: the second call would undo the first. The two assertions below
        // catch such a row before its result is judged.
        target.setRs422Mode(row.rs422);
        target.setTcpIpMode(row.tcpIp);
        ASSERT_EQ(target.rs422Mode(), row.rs422);
        ASSERT_EQ(target.tcpIpMode(), row.tcpIp);
        // Made after the starting modes are set, so their signals are not counted.
        SignalLog log(target);
        if (row.setRs422)
            target.setRs422Mode(row.mode);
        else
            target.setTcpIpMode(row.mode);
        EXPECT_EQ(target.rs422Mode(), row.rs422After);
        EXPECT_EQ(target.tcpIpMode(), row.tcpIpAfter);
        // One save is expected for each property signal. Moving from RS-422 master to TCP/IP slave
        // changes two properties and so saves twice; setting the same mode again saves zero times.
        EXPECT_EQ(log.takeSaves(), row.signalNames.size());
        // The order is part of the check: the port being switched off must announce itself first.
        // With the signals the other way round, a listener could run while both ports were still
        // out of off.
        EXPECT_EQ(log.take(), row.signalNames);
    }
}

TEST_F(RemoteCtrlSettingsTest, EveryStoredChangeSavesAndTheValuesAreKeptAsWritten)
{
    SignalLog log(remote);
    remote.setJogSensitive(3);
    EXPECT_EQ(log.take(), (QStringList{"jogSensitiveChanged"}));
    EXPECT_EQ(log.takeSaves(), 1);
    // All three writes repeat a held value: 3 was stored just above, while 0 and true are the
    // defaults. None of them may emit or save.
    remote.setJogSensitive(3);
    remote.setMasterTcOffset(0);
    remote.setJogModeStandard(true);
    EXPECT_EQ(log.take(), QStringList());
    EXPECT_EQ(log.takeSaves(), 0);
    // A switch and its value share one signal.
    remote.setSlaveTcOffsetEnabled(true);
    // The second write changes the value while the switch is already on, so the shared signal
    // comes once for each write and the two are not merged.
    remote.setSlaveTcOffset(-3);
    EXPECT_EQ(log.take(), (QStringList{"slaveTcOffsetChanged", "slaveTcOffsetChanged"}));
    EXPECT_EQ(log.takeSaves(), 2);
    remote.setAutoStatus(true);
    EXPECT_EQ(log.take(), (QStringList{"autoStatusChanged"}));
    EXPECT_EQ(log.takeSaves(), 1);
    // The pages offer -99..99 and 1..5; the object keeps whatever it is given.
    remote.setMasterTcOffset(INT_MIN);
    remote.setJogSensitive(500);
    EXPECT_EQ(remote.masterTcOffset(), INT_MIN);
    EXPECT_EQ(remote.jogSensitive(), 500);
}

TEST_F(RemoteCtrlSettingsTest, ANewObjectWritesItsNineDefaultsAndReadsThemBack)
{
    // The whole object is compared, so a missing key, an extra key or a renamed one fails as well
    // as a wrong value. A new stored property has to be added here.
    const QJsonObject defaults{
        {"rs422Mode", "off"},          {"tcpIpMode", "off"},     {"masterTcOffsetEnabled", false},
        {"masterTcOffset", 0},         {"slaveTcOffsetEnabled", false}, {"slaveTcOffset", 0},
        {"autoStatus", false},         {"jogModeStandard", true}, {"jogSensitive", 5},
    };
    EXPECT_EQ(written(), defaults);

    leaveDefaults(Mode::Off, Mode::SlaveVdcp);
    const QJsonObject changed = written();
    EXPECT_EQ(changed["tcpIpMode"], "slave-vdcp");
    EXPECT_EQ(changed["masterTcOffset"], -7);
    // The copy starts from the defaults, so each changed value it writes again must have come
    // through the JSON. Comparing the two JSON objects covers all nine keys at once.
    RemoteCtrlSettings copy;
    ASSERT_TRUE(fromJsonValue(QJsonValue(changed), copy, errors)) << errors.join('\n').toStdString();
    QJsonValue again;
    ASSERT_TRUE(toJsonValue(again, copy, errors));
    EXPECT_EQ(again.toObject(), changed);

    // Absent keys reset their properties.
    ASSERT_TRUE(fromJsonValue(QJsonValue(QJsonObject()), copy, errors));
    // Resetting the copy must leave the first object as it was.
    EXPECT_EQ(written(), changed);
    QJsonValue reset;
    ASSERT_TRUE(toJsonValue(reset, copy, errors));
    EXPECT_EQ(reset.toObject(), defaults);
}

TEST_F(RemoteCtrlSettingsTest, ReadingTakesNamesInAnyCaseAndLetsTheLaterPortWin)
{
    // Starts with values away from the defaults, so the checks after the read prove that the
    // absent keys were reset and not just never set.
    leaveDefaults(Mode::Off, Mode::Slave);
    ASSERT_TRUE(fromJsonValue(QJsonValue(QJsonObject{{"rs422Mode", "MASTER"}}), remote, errors));
    EXPECT_EQ(remote.rs422Mode(), Mode::Master);
    EXPECT_EQ(remote.tcpIpMode(), Mode::Off);
    EXPECT_FALSE(remote.masterTcOffsetEnabled() || remote.slaveTcOffsetEnabled() || remote.autoStatus());
    EXPECT_EQ(remote.masterTcOffset(), 0);
    EXPECT_EQ(remote.slaveTcOffset(), 0);
    EXPECT_TRUE(remote.jogModeStandard());
    EXPECT_EQ(remote.jogSensitive(), RemoteCtrlSettings::DefaultJogSensitive);

    // Both ports out of off: the TCP/IP mode is read second and switches RS-422 off.
    ASSERT_TRUE(fromJsonValue(QJsonValue(QJsonObject{{"rs422Mode", "slave"}, {"tcpIpMode", "Slave-VDCP"}}), remote,
                              errors));
    EXPECT_EQ(remote.rs422Mode(), Mode::Off);
    EXPECT_EQ(remote.tcpIpMode(), Mode::SlaveVdcp);
    // Naming both ports out of off is settled by the reading order and is not reported as an
    // error.
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(RemoteCtrlSettingsTest, ReadingStopsAtTheFirstBadKeyAndKeepsWhatCameBefore)
{
    // Each row replaces one good value with a bad one. A name outside the enum gives two messages,
    // the cause and then the key, while a wrong type gives the key's message alone. A null value
    // is an error, unlike an absent key. The numbers -3e9 and 4294967296 do not fit a 32-bit int
    // and must be refused, not wrapped; the second would wrap to 0.
    const struct {
        const char* key;
        QJsonValue value;
        QStringList lastMessages;
    } cases[] = {
        {"rs422Mode", "remote", {"Can't find enum value for string", "Can't parse attribute 'rs422Mode'"}},
        {"rs422Mode", 1, {"Can't parse attribute 'rs422Mode'"}},
        {"tcpIpMode", QJsonValue(), {"Can't parse attribute 'tcpIpMode'"}},
        {"masterTcOffsetEnabled", "true", {"Can't parse attribute 'masterTcOffsetEnabled'"}},
        {"masterTcOffset", "5", {"Can't parse attribute 'masterTcOffset'"}},
        {"slaveTcOffset", -3e9, {"Can't parse attribute 'slaveTcOffset'"}},
        {"autoStatus", 1, {"Can't parse attribute 'autoStatus'"}},
        {"jogSensitive", 4294967296.0, {"Can't parse attribute 'jogSensitive'"}},
    };
    // The reading order is spelled out because QJsonObject keeps its keys sorted by name and
    // cannot supply it. A new key belongs here at the place where it is read.
    const char* const order[] = {"rs422Mode",     "tcpIpMode",  "masterTcOffsetEnabled",
                                 "masterTcOffset", "slaveTcOffsetEnabled", "slaveTcOffset",
                                 "autoStatus",    "jogModeStandard", "jogSensitive"};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.key);
        RemoteCtrlSettings target;
        target.setJogSensitive(1); // the last key: never reached
        // Just one port is out of off here. If tcpIpMode were too, reading it would switch RS-422
        // off, and the check of the earlier keys would fail for a good read.
        QJsonObject json{{"rs422Mode", "master"},       {"tcpIpMode", "off"},      {"masterTcOffsetEnabled", true},
                         {"masterTcOffset", 12},        {"slaveTcOffsetEnabled", true}, {"slaveTcOffset", -4},
                         {"autoStatus", true},          {"jogModeStandard", false}, {"jogSensitive", 3}};
        json[row.key] = row.value;
        QStringList messages;
        EXPECT_FALSE(fromJsonValue(QJsonValue(json), target, messages));
        // Keeps the start position in the next check from going below zero when there are fewer
        // messages than expected.
        ASSERT_GE(messages.size(), row.lastMessages.size());
        // Compares the end of the list only, so further messages may come before the ones named in
        // the row.
        EXPECT_EQ(messages.mid(messages.size() - row.lastMessages.size()), row.lastMessages)
            << messages.join('\n').toStdString();
        // Holds for the row whose bad key is jogSensitive too: the refused number must not replace
        // the 1.
        EXPECT_EQ(target.jogSensitive(), 1);
        // Every key before the bad one is applied.
        for (const char* key : order) {
            // Wrapped because comparing two plain char pointers would compare addresses, not text.
            // For a bad masterTcOffset the loop checks the three keys before it; for a bad
            // rs422Mode it checks none.
            if (QLatin1String(key) == QLatin1String(row.key))
                break;
            QJsonValue value;
            QStringList ignored;
            ASSERT_TRUE(toJsonValue(value, target, ignored));
            EXPECT_EQ(value.toObject()[key], json[key]) << key;
        }
    }
}

TEST_F(RemoteCtrlSettingsTest, AModeWithoutANameCannotBeWritten)
{
    // The setter takes a number that no enumerator has; the failure shows up only when the mode
    // has to be turned into a name.
    remote.setTcpIpMode(Mode(7));
    QJsonValue json;
    EXPECT_FALSE(toJsonValue(json, remote, errors));
    EXPECT_EQ(errors, (QStringList{"Can't find string value for enum value", "Can't generate JSON for attribute 'tcpIpMode'"}));
    // The caller gets no partly filled object, although rs422Mode comes first and has a valid
    // name.
    EXPECT_TRUE(json.isUndefined() || json.isNull());
}

TEST_F(RemoteCtrlSettingsTest, LegacyXmlReadsWhatItHoldsAndLeavesTheJogAlone)
{
    // Every row starts from the values of leaveDefaults, so the expected values show what is kept
    // and what is reset. A missing or empty port mode or auto status keeps its value, here TCP/IP
    // slave and true. A missing offset element is reset to disabled and 0, from -7 or 99.
    const struct {
        const char* what;
        const char* xml;
        Mode rs422, tcpIp;
        bool masterEnabled;
        int master;
        bool slaveEnabled;
        int slave;
        bool autoStatus;
    } cases[] = {
        {"only RS-422 slave", "<remote_ctrl><rs422>slave</rs422></remote_ctrl>", Mode::Slave, Mode::Off, false, 0,
         false, 0, true},
        {"master offset", R"(<remote_ctrl><master_tc_offset ENABLED="true">-12</master_tc_offset></remote_ctrl>)",
         Mode::Off, Mode::Slave, true, -12, false, 0, true},
        {"everything", R"(<remote_ctrl><RS422>Master</RS422><tcp_ip>off</tcp_ip>)"
                       R"(<master_tc_offset enabled="false">5</master_tc_offset>)"
                       R"(<slave_tc_offset enabled="1"> 8 </slave_tc_offset><auto_status>false</auto_status>)"
                       "</remote_ctrl>",
         Mode::Master, Mode::Off, false, 5, true, 8, false},
        {"unknown names, bad numbers", R"(<remote_ctrl><rs422>remote</rs422><tcp_ip>vdcp</tcp_ip>)"
                                       R"(<slave_tc_offset enabled="yes">x</slave_tc_offset></remote_ctrl>)",
         Mode::Off, Mode::Off, false, 0, true, 0, true},
        {"empty texts", "<remote_ctrl><rs422/><tcp_ip></tcp_ip><auto_status/></remote_ctrl>", Mode::Off,
         Mode::Slave, false, 0, false, 0, true},
        {"TCP/IP after RS-422", "<remote_ctrl><rs422>master</rs422><tcp_ip>slave-vdcp</tcp_ip></remote_ctrl>",
         Mode::Off, Mode::SlaveVdcp, false, 0, false, 0, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // Needed for each row, as all rows share one object. The "everything" row leaves auto
        // status false, and the row after it expects the true set here.
        leaveDefaults(Mode::Off, Mode::Slave);
        readXmlText(row.xml);
        EXPECT_EQ(remote.rs422Mode(), row.rs422);
        // An unknown name such as "vdcp" turns the port off, while an empty element leaves it at
        // slave.
        EXPECT_EQ(remote.tcpIpMode(), row.tcpIp);
        EXPECT_EQ(remote.masterTcOffsetEnabled(), row.masterEnabled);
        EXPECT_EQ(remote.masterTcOffset(), row.master);
        // Both "1" and "yes" count as enabled. The text " 8 " gives 8 despite its spaces, and "x"
        // gives 0.
        EXPECT_EQ(remote.slaveTcOffsetEnabled(), row.slaveEnabled);
        EXPECT_EQ(remote.slaveTcOffset(), row.slave);
        EXPECT_EQ(remote.autoStatus(), row.autoStatus);
        // These are the values from leaveDefaults, not the defaults true and 5, so reading the XML
        // neither sets nor resets them.
        EXPECT_FALSE(remote.jogModeStandard());
        EXPECT_EQ(remote.jogSensitive(), 2);
    }
}

TEST_F(RemoteCtrlSettingsTest, LegacyXmlIsWrittenWellFormedAndReadsBack)
{
    leaveDefaults(Mode::Master, Mode::Off);
    XmlDocument out;
    // The caller creates the remote_ctrl element and writeXml fills it in.
    remote.writeXml(xmlAddChild(out.addTopElement("tessaray"), "remote_ctrl"));
    const std::string text = out.text();
    EXPECT_NE(text.find(R"(<master_tc_offset enabled="true">-7</master_tc_offset>)"), std::string::npos) << text;
    EXPECT_NE(text.find("<auto_status>true</auto_status>"), std::string::npos) << text;
    // The jog settings have no place in this form, so the copy below is not checked for them.
    EXPECT_EQ(text.find("jog"), std::string::npos) << text;
    TempFolder folder;
    const std::string path = folder / "remote.xml";
    ASSERT_TRUE(out.saveFile(QString::fromStdString(path)));
    EXPECT_TRUE(xmllintAccepts(path));

    RemoteCtrlSettings copy;
    XmlDocument reparsed;
    ASSERT_TRUE(reparsed.loadText(text));
    // This text has an outer element, so the settings are found by path and not as the first child
    // of the root.
    copy.readXml(xmlPath(reparsed.root(), "tessaray/remote_ctrl"));
    EXPECT_EQ(copy.rs422Mode(), Mode::Master);
    EXPECT_EQ(copy.tcpIpMode(), Mode::Off);
    EXPECT_TRUE(copy.masterTcOffsetEnabled() && copy.slaveTcOffsetEnabled() && copy.autoStatus());
    EXPECT_EQ(copy.masterTcOffset(), -7);
    EXPECT_EQ(copy.slaveTcOffset(), 99);
}
