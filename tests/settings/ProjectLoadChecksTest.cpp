// What a project load does with values its settings cannot use and with lists longer than the
// hardware mode: a value out of range is refused with a log line and the setting keeps what it
// held; entries past the channels, encoders and audio tracks are dropped with one line a list.

#include "settings/ProjectFile.h"
#include "settings/ProjectSettings.h"
#include "settings/ProjectXml.h"
#include "settings/XmlDocument.h"
#include "settings/XmlNodes.h"

#include "../support/LogCapture.h"
#include "../support/QtApplication.h"
#include "../support/TempFolder.h"
#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <climits>
#include <functional>
#include <string>

namespace {

// The helpers change one spot of an otherwise valid project, so whatever a load then refuses or
// drops comes from that spot alone. GoogleTest builds a new fixture for each test, so nothing but
// the suite set-up is shared between them.
class ProjectLoadChecksTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The application object and the enum name
    // tables have to be there before any ProjectSettings is built, written or read.
    static void SetUpTestSuite()
    {
        ensureQtApplication();
        initEnumNameTables();
    }

    // The JSON form of a new project.
    static QJsonObject newProjectJson()
    {
        ProjectSettings project;
        QJsonValue json;
        QStringList errors;
        // This has to be an EXPECT: GoogleTest's ASSERT macros return without a value and do not
        // compile in a function that returns one. After a failure the caller still gets whatever
        // the JSON holds, so look at this message first.
        EXPECT_TRUE(toJsonValue(json, project, errors)) << errors.join('\n').toStdString();
        return json.toObject();
    }

    // `value` put at the slash-separated path of keys and array positions.
    static QJsonValue withValueAt(const QJsonValue& node, const QStringList& path, const QJsonValue& value)
    {
        // End of the recursion: the value replaces the node whole, whatever type it had. That is
        // how a row can swap the entire audioDelays array for a shorter or longer one.
        if (path.isEmpty())
            return value;
        const QStringList rest = path.mid(1);
        // The node's type, not the look of the step, decides between position and key. With
        // "channels/0/comPort" and 99, the outer call takes the key "channels", the next one
        // position 0, the third the key "comPort", and the innermost returns 99.
        if (node.isArray()) {
            QJsonArray array = node.toArray();
            const int index = path[0].toInt();
            // Qt's JSON containers are values, so the changed entry goes into a copy that is
            // handed back up and put in place at each level. The position must exist already, as
            // operator[] does not grow the array.
            array[index] = withValueAt(array[index], rest, value);
            return array;
        }
        QJsonObject object = node.toObject();
        // A key the object lacks is added rather than reported, so a misspelt path does not fail
        // here. It shows only when the row's expected value or log line does not come.
        object[path[0]] = withValueAt(object[path[0]], rest, value);
        return object;
    }

    // The array at the path grown to `count` entries by repeating its first one.
    static QJsonValue grownAt(const QJsonValue& node, const QStringList& path, int count)
    {
        // Follows the path down to the array by the same rule as withValueAt: positions in arrays,
        // keys in objects.
        QJsonValue array = node;
        for (const QString& step : path)
            array = array.isArray() ? array.toArray()[step.toInt()] : array.toObject()[step];
        // The result has exactly `count` entries whatever the array held before, all equal to its
        // first one. The array therefore needs at least one entry to copy.
        QJsonArray grown;
        for (int i = 0; i < count; ++i)
            grown.append(array.toArray()[0]);
        return withValueAt(node, path, grown);
    }

    static int occurrences(const std::string& text, const std::string& part)
    {
        // The search goes on one character after each hit, so overlapping matches count too: "aa"
        // is found twice in "aaa". The log lines searched for here do not overlap themselves, so
        // each counts once.
        int count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    TempFolder folder;
};

using Getter = std::function<QVariant(const ProjectSettings&)>;

// Each getter returns a QVariant, so one table column can compare numbers with numbers and
// timecode texts with texts.
QVariant genPreset(const ProjectSettings& project)
{
    return project.automation()->genTCPreset();
}

QVariant recTCOffset(const ProjectSettings& project)
{
    return project.channel(0)->recTCOffset();
}

QVariant picture(const ProjectSettings& project)
{
    return project.input()->picture();
}

QVariant sdiOffset(const ProjectSettings& project)
{
    return project.automation()->sdiOffset();
}

QVariant tcSource(const ProjectSettings& project)
{
    // The enum is turned into an int because the table's expected value is given as an int as
    // well.
    return int(project.tcSource());
}

QVariant inputDelays(const ProjectSettings& project)
{
    // Adding the first two delays lets one number cover both positions. The refused list {0, 1e9}
    // must still give 7, which shows that its valid first entry was not taken either: taking the 0
    // alone would give 0.
    return project.input()->audioDelay(0) + project.input()->audioDelay(1);
}

QVariant channelDelay(const ProjectSettings& project)
{
    // Position 1 is the entry that the row's path ends in, so the getter and the path have to
    // change together.
    return project.channel(0)->audioRouting(0)->audioChannelDelays()[1];
}

QVariant jogSensitive(const ProjectSettings& project)
{
    return project.channel(0)->remoteCtrl()->jogSensitive();
}

QVariant masterOffset(const ProjectSettings& project)
{
    return project.channel(0)->remoteCtrl()->masterTcOffset();
}

QVariant slaveOffset(const ProjectSettings& project)
{
    return project.channel(0)->remoteCtrl()->slaveTcOffset();
}

QVariant comPort(const ProjectSettings& project)
{
    return project.channel(0)->comPort();
}

QVariant firstRoutingChannel(const ProjectSettings& project)
{
    return project.channel(0)->audioRouting(0)->audioRoutingData()[0].value;
}

// What each case's value is before the load.
void setPriorValues(ProjectSettings& project)
{
    // The refused rows expect these values back, such as 1 for sdiOffset and "00:00:05:00" for
    // recTCOffset; change one here and its rows must follow. Settings not listed, such as
    // telecineOffset with 6 or jogSensitive with 5, are expected to keep what a new project starts
    // with.
    project.automation()->setGenTCPreset("01:00:00:00");
    project.automation()->setSdiOffset(1);
    project.channel(0)->setRecTCOffset("00:00:05:00");
    project.input()->setPicture(1);
    project.input()->setAudioDelays({7});
    project.channel(0)->remoteCtrl()->setMasterTcOffset(2);
    project.channel(0)->setComPort(3);
}

} // namespace

TEST_F(ProjectLoadChecksTest, ValuesOutOfRangeAreRefusedWithTheirRangeAndEdgeValuesAreTaken)
{
    // A row uses either `path` with `value` or `xml`. Rows for the edges of a range, such as -10
    // for sdiOffset, sit beside rows just outside it, such as -11, so a limit moved by one makes a
    // row fail.
    const struct {
        const char* path; // in the JSON form, or empty for the legacy XML text below
        QJsonValue value;
        const char* xml;
        Getter get;
        QVariant expected;
        // Searched for as a part of the log text, so a row may stop after the refused value and
        // leave out the allowed range.
        const char* logged; // empty: taken without a word
    } cases[] = {
        {"automation/sdiOffset", INT32_MAX, "", sdiOffset, 1, "Refused sdiOffset 2147483647: allowed -10 to 10"},
        {"automation/sdiOffset", -11, "", sdiOffset, 1, "Refused sdiOffset -11: allowed -10 to 10"},
        {"automation/sdiOffset", -10, "", sdiOffset, -10, ""},
        {"automation/extLtc2Offset", 10, "", [](auto& p) { return QVariant(p.automation()->extLtc2Offset()); }, 10,
         ""},
        {"automation/telecineOffset", -1, "", [](auto& p) { return QVariant(p.automation()->telecineOffset()); }, 6,
         "Refused telecineOffset -1: allowed 0 to 99"},
        {"automation/avidOffset", 99, "", [](auto& p) { return QVariant(p.automation()->avidOffset()); }, 99, ""},
        {"automation/irigOffset", 100000, "", [](auto& p) { return QVariant(p.automation()->irigOffset()); }, 0,
         "Refused irigOffset 100000: allowed -99999 to 99999"},
        {"automation/genTCPresetString", "99:99:99:99", "", genPreset, "01:00:00:00",
         "Refused genTCPresetString \"99:99:99:99\": allowed a timecode from 00:00:00:00 to 23:59:59:59"},
        {"automation/genTCPresetString", "-1:00:00:00", "", genPreset, "01:00:00:00",
         "Refused genTCPresetString \"-1:00:00:00\""},
        {"automation/genTCPresetString", "-2147483648", "", genPreset, "01:00:00:00",
         "Refused genTCPresetString \"-2147483648\""},
        {"automation/genTCPresetString", "23:59:59;59", "", genPreset, "23:59:59;59", ""},
        {"channels/0/recTCOffsetString", "100000:00:00:00", "", recTCOffset, "00:00:05:00",
         "Refused recTCOffsetString \"100000:00:00:00\""},
        {"channels/0/recTCOffsetString", "-1:00:00:00", "", recTCOffset, "00:00:05:00",
         "Refused recTCOffsetString \"-1:00:00:00\""},
        {"channels/0/recTCOffsetString", "24:00:00:00", "", recTCOffset, "00:00:05:00",
         "Refused recTCOffsetString \"24:00:00:00\""},
        {"channels/0/recTCOffsetString", "23:59:59:59", "", recTCOffset, "23:59:59:59", ""},
        {"input/picture", 4, "", picture, 1, "Refused picture 4: allowed 0 to 3"},
        {"input/picture", -1, "", picture, 1, "Refused picture -1: allowed 0 to 3"},
        {"input/picture", INT_MIN, "", picture, 1, "Refused picture -2147483648: allowed 0 to 3"},
        {"input/picture", 3, "", picture, 3, ""},
        // The delay line holds the delay's worth of sound: a delay of days would take all memory.
        {"input/audioDelays", QJsonArray{0, 1e9}, "", inputDelays, 7,
         "Refused audioDelays[1] 1000000000: allowed 0 to 10000"},
        {"input/audioDelays", QJsonArray{-1}, "", inputDelays, 7, "Refused audioDelays[0] -1: allowed 0 to 10000"},
        {"input/audioDelays", QJsonArray{0, 10000}, "", inputDelays, 10000, ""},
        {"channels/0/audioRouting/0/audioChannelDelays/1", 1e9, "", channelDelay, 0,
         "Refused audioChannelDelays[1] 1000000000: allowed 0 to 10000"},
        {"channels/0/remoteCtrl/jogSensitive", 100000, "", jogSensitive, 5,
         "Refused jogSensitive 100000: allowed 1 to 5"},
        {"channels/0/remoteCtrl/jogSensitive", 1, "", jogSensitive, 1, ""},
        {"channels/0/remoteCtrl/masterTcOffset", INT32_MAX, "", masterOffset, 2,
         "Refused masterTcOffset 2147483647: allowed -99 to 99"},
        {"channels/0/remoteCtrl/slaveTcOffset", INT32_MIN, "", slaveOffset, 0,
         "Refused slaveTcOffset -2147483648: allowed -99 to 99"},
        {"channels/0/remoteCtrl/slaveTcOffset", -99, "", slaveOffset, -99, ""},
        {"channels/0/comPort", 100, "", comPort, 3, "Refused comPort 100: allowed 0 to 99"},
        {"channels/0/comPort", 99, "", comPort, 99, ""},
        // The legacy form goes through the same checks.
        {"", {}, "<automation><sdi_offset>2147483647</sdi_offset></automation>", sdiOffset, 1,
         "Refused sdi_offset 2147483647: allowed -10 to 10"},
        {"", {}, "<automation><gen_tc><preset>-2147483648</preset></gen_tc></automation>", genPreset, "01:00:00:00",
         "Refused preset \"-2147483648\""},
        {"", {}, "<input><signal_generator><video_pic_ref>-2147483648</video_pic_ref></signal_generator></input>",
         picture, 1, "Refused video_pic_ref -2147483648: allowed 0 to 3"},
        {"", {},
         "<channel index=\"0\"><rec_tc_offset_enabled enabled=\"1\" negative=\"1\">99:00:00:00"
         "</rec_tc_offset_enabled></channel>",
         recTCOffset, "00:00:05:00", "Refused rec_tc_offset_enabled \"99:00:00:00\""},
        {"", {}, "<tc_source>99</tc_source>", tcSource, int(TimecodeSourceSdi),
         "Refused tc_source \"99\": allowed a name of its list"},
        {"", {},
         "<channel index=\"0\"><audio index=\"0\"><routing><routing_element><key>digital</key><value>100000</value>"
         "</routing_element></routing></audio></channel>",
         firstRoutingChannel, 0, "Refused value 100000: allowed 0 to 65535"},
    };
    // Made once and never changed: withValueAt returns a changed copy, so one row's value cannot
    // reach the next row.
    const QJsonObject base = newProjectJson();
    for (const auto& row : cases) {
        SCOPED_TRACE(*row.path ? std::string(row.path) : std::string(row.xml));
        // A new project for each row, or a value taken by one row would be what the next row
        // starts from.
        ProjectSettings project;
        setPriorValues(project);
        // Created after the prior values are set and just before the load, so that the text tells
        // of the load alone.
        LogCapture log;
        if (*row.path) {
            QStringList errors;
            const QJsonValue json = withValueAt(base, QString(row.path).split('/'), row.value);
            // The load has to succeed in the refused rows too: a value out of range costs only
            // that setting, not the project.
            EXPECT_TRUE(fromJsonValue(json, project, errors)) << errors.join('\n').toStdString();
        } else {
            XmlDocument document;
            // The row's fragment becomes the only content of a project element, so the other
            // settings are simply absent. If the text does not parse, the ASSERT ends the whole
            // test, and the rows after it do not run.
            ASSERT_TRUE(document.loadText(std::string("<project>") + row.xml + "</project>"));
            readProjectXml(project, xmlChild(document.root(), "project"));
        }
        const std::string text = log.text();
        EXPECT_EQ(row.get(project), row.expected);
        // Both directions are checked: a refused row needs its line, and an accepted row must not
        // log "Refused" at all. Other log lines are let through.
        if (*row.logged)
            EXPECT_NE(text.find(row.logged), std::string::npos) << text;
        else
            EXPECT_EQ(text.find("Refused"), std::string::npos) << text;
    }
}

TEST_F(ProjectLoadChecksTest, ListsLongerThanTheHardwareModeAreCutWithOneLineEachAndSavedCut)
{
    // Larger than each of the limits below, so all the grown lists have entries to drop.
    constexpr int kEntries = 1000;
    QJsonValue json = newProjectJson();
    // The order matters: an outer list is grown before the lists inside its first entry. Only
    // channel 0 and its first routing then hold long inner lists; the other way round, each copied
    // channel would carry them too, and the kept ones could add lines of their own.
    for (const char* list : {"channels", "encode", "nameTemplates", "userAudioLabels", "channels/0/audioRouting",
                             "channels/0/burnIn", "channels/0/audioRouting/0/audioLabels"})
        json = grownAt(json, QString(list).split('/'), kEntries);
    const QString path = QString::fromStdString(folder / "big.json");
    {
        // The inner block closes the file, which flushes it, before loadFrom reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact));
    }

    ProjectSettings project;
    LogCapture log;
    ASSERT_TRUE(loadFrom(project, path));
    const std::string text = log.text();
    const struct {
        const char* list;
        int kept;
    } lists[] = {
        {"channels", ProjectSettings::DefaultChannelCount},
        {"encode", int(ProjectSettings::DefaultEncoderCount)},
        {"nameTemplates", int(ProjectSettings::DefaultEncoderCount)},
        {"userAudioLabels", 12},
        {"audioRouting", int(ProjectSettings::DefaultEncoderCount)},
        {"burnIn", int(ProjectSettings::DefaultEncoderCount)},
        {"audioLabels", AudioRoutingSettings::TrackCount},
    };
    for (const auto& row : lists) {
        SCOPED_TRACE(row.list);
        // For userAudioLabels this gives "Dropped 988 entries of userAudioLabels beyond the 12 the
        // hardware mode uses", as 1000 - 12 = 988.
        const std::string line = "Dropped " + std::to_string(kEntries - row.kept) + " entries of " + row.list +
                                 " beyond the " + std::to_string(row.kept) + " the hardware mode uses";
        EXPECT_EQ(occurrences(text, line), 1) << text;
    }
    // The total equals the number of rows, so no list outside the table may report a drop.
    EXPECT_EQ(occurrences(text, "Dropped"), int(std::size(lists))) << text;
    EXPECT_EQ(project.userAudioLabels().size(), 12u);
    EXPECT_EQ(project.channel(0)->audioRouting(0)->audioLabels().size(), size_t(AudioRoutingSettings::TrackCount));

    // Saves the loaded project and reads the file back as plain JSON, to show that the dropped
    // entries are gone for good and do not return with the next save.
    const QString saved = QString::fromStdString(folder / "saved.json");
    ASSERT_TRUE(saveTo(project, saved));
    const QJsonObject written = QJsonDocument::fromJson(QByteArray::fromStdString(readWholeFile(saved.toStdString()))).object();
    EXPECT_EQ(written["channels"].toArray().size(), ProjectSettings::DefaultChannelCount);
    EXPECT_EQ(written["encode"].toArray().size(), int(ProjectSettings::DefaultEncoderCount));
    EXPECT_EQ(written["userAudioLabels"].toArray().size(), 12);
    // Channel 0 and its first routing are where the long label list was put, so this is the place
    // to look for it.
    const QJsonObject routing = written["channels"].toArray()[0].toObject()["audioRouting"].toArray()[0].toObject();
    EXPECT_EQ(routing["audioLabels"].toArray().size(), AudioRoutingSettings::TrackCount);
}

TEST_F(ProjectLoadChecksTest, LegacyListsLongerThanTheHardwareModeAreCutWithOneLineEach)
{
    ProjectSettings original;
    XmlDocument document;
    // The legacy text comes from the project's own writer, so each list already has a first
    // element for `grow` to copy.
    writeProjectXml(original, xmlAddChild(document.addTopElement("tessaray"), "project"));
    pugi::xml_node element = xmlPath(document.root(), "tessaray/project");
    // `count` is the final total, not the number added: with 8 channels present, 992 copies
    // follow, numbered 8 to 999. Without the new number each copy would carry the index of the
    // first element.
    const auto grow = [](pugi::xml_node parent, const char* name, int count, bool indexed) {
        const pugi::xml_node first = xmlChild(parent, name);
        for (int i = int(xmlChildren(parent, name).size()); i < count; ++i) {
            pugi::xml_node copy = parent.append_copy(first);
            if (indexed)
                copy.attribute("index").set_value(std::to_string(i).c_str());
        }
    };
    // Unlike the JSON test, the labels are grown before the channels, so each of the 992 copied
    // channels holds 1000 labels as well. The single audio_labels line expected below thus also
    // shows that surplus channels are dropped without their contents being read.
    grow(xmlChild(xmlChild(xmlChild(element, "channel"), "audio"), "audio_labels"), "audio_label", 1000, false);
    grow(element, "channel", 1000, true);
    grow(element, "encode", 1000, true);
    grow(xmlChild(element, "user_audio_labels"), "audio_label", 1000, false);

    ProjectSettings project;
    LogCapture log;
    readProjectXml(project, element);
    const std::string text = log.text();
    // The numbers are 1000 less each limit: 8 channels, 2 encoders, 12 user labels and 32 track
    // labels. For the two label lists the log names the enclosing element, not the repeated
    // audio_label.
    for (const char* line : {"Dropped 992 entries of channel beyond the 8", "Dropped 998 entries of encode beyond the 2",
                             "Dropped 988 entries of user_audio_labels beyond the 12",
                             "Dropped 968 entries of audio_labels beyond the 32"})
        EXPECT_EQ(occurrences(text, line), 1) << line << " in\n" << text;
    EXPECT_EQ(project.userAudioLabels().size(), 12u);
    EXPECT_EQ(project.channel(0)->audioRouting(0)->audioLabels().size(), size_t(AudioRoutingSettings::TrackCount));
}
