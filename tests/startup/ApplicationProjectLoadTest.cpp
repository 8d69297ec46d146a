// A project file with one value its setting cannot take starts the program as usual: the value
// is refused with its key, the value and why in the log, every other value of the file loads,
// and every encoder of every channel still has a drive to record to. A project file that cannot
// be read at all is kept aside and replaced by the project a first start makes, drives included.

#include "../support/TempFolder.h"
#include "helpers/ProbeRun.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The project file of the default project in the default hardware mode.
constexpr const char* kProjectFile = "projects/normal/1.json";

QJsonObject readJson(const std::string& path)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(readFileText(path))).object();
}

// `value` put at the slash-separated path of keys and array positions.
QJsonValue withValueAt(const QJsonValue& node, const QStringList& path, const QJsonValue& value)
{
    if (path.isEmpty())
        return value;
    const QStringList rest = path.mid(1);
    if (node.isArray()) {
        QJsonArray array = node.toArray();
        array[path[0].toInt()] = withValueAt(array[path[0].toInt()], rest, value);
        return array;
    }
    QJsonObject object = node.toObject();
    object[path[0]] = withValueAt(object[path[0]], rest, value);
    return object;
}

QJsonValue valueAt(QJsonValue node, const QString& path)
{
    for (const QString& step : path.split('/'))
        node = node.isArray() ? node.toArray()[step.toInt()] : node.toObject()[step];
    return node;
}

// Starts the probe in `folder` to quit; the wait status.
int startAndQuit(const TempFolder& folder)
{
    return runProbe(TSY_APPLICATION_PROBE, "", folder.path(), {"quit"}).status;
}

// The project a first start writes, to which each case puts its one bad value.
const QJsonObject& firstStartProject()
{
    static const QJsonObject project = [] {
        TempFolder folder;
        EXPECT_EQ(startAndQuit(folder), 0) << readFileText(folder / "stderr.txt");
        return readJson(folder / kProjectFile);
    }();
    return project;
}

} // namespace

TEST(Application, StartsOnAProjectWithAValueItCannotTakeAndKeepsTheRest)
{
    const struct {
        const char* path;
        QJsonValue value;
        const char* refusal;
    } cases[] = {
        // The input's delay line would hold days of sound.
        {"input/audioDelays/0", 1e9, "Refused audioDelays[0] 1000000000: allowed 0 to 10000"},
        {"channels/0/audioRouting/0/audioChannelDelays/0", 1e9,
         "Refused audioChannelDelays[0] 1000000000: allowed 0 to 10000"},
        {"channels/0/remoteCtrl/jogSensitive", 100000, "Refused jogSensitive 100000: allowed 1 to 5"},
        {"channels/0/remoteCtrl/masterTcOffset", INT32_MAX, "Refused masterTcOffset 2147483647: allowed -99 to 99"},
        {"channels/0/remoteCtrl/slaveTcOffset", INT32_MIN, "Refused slaveTcOffset -2147483648: allowed -99 to 99"},
        // Values their settings' kinds cannot hold.
        {"automation/irigOffset", 1e12, "Refused irigOffset 1000000000000: Number conversion failed"},
        {"input/toneSettings/0", 99999, "Refused toneSettings [99999,"},
        {"channels/0/comPort", -7, "Refused comPort -7: Number conversion failed"},
        {"automation/recRunParams/frames", -1, "Refused frames -1: Number conversion failed"},
        {"tcSource", "nonsense", "Refused tcSource \"nonsense\""},
    };
    const QJsonObject base = firstStartProject();
    ASSERT_FALSE(base.isEmpty());
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path);
        TempFolder folder;
        std::filesystem::create_directories(folder / "projects/normal");
        const QJsonValue bad = withValueAt(base, QString(row.path).split('/'), row.value);
        const QJsonValue project = withValueAt(bad, {"director"}, "Ann");
        std::ofstream(folder / kProjectFile) << QJsonDocument(project.toObject()).toJson().toStdString();

        const int status = startAndQuit(folder);
        ASSERT_EQ(status, 0) << readFileText(folder / "stderr.txt");
        const std::string log = probeLogText(folder);
        EXPECT_NE(log.find(row.refusal), std::string::npos) << log;
        EXPECT_FALSE(std::filesystem::exists(folder / (std::string(kProjectFile) + ".bad")));
        // The project as the program saved it again: the rest loaded, the refused value is the
        // one the program held, and every encoder records to a drive.
        const QJsonObject saved = readJson(folder / kProjectFile);
        EXPECT_EQ(saved["director"].toString(), "Ann");
        EXPECT_EQ(valueAt(saved, row.path), valueAt(base, row.path));
        for (const QJsonValue channel : saved["channels"].toArray())
            for (const QJsonValue drives : channel["driveAssignments"].toArray())
                EXPECT_FALSE(drives["activePrimaryDrivePos"].toString().isEmpty());
    }
}

TEST(Application, ReplacesAProjectItCannotReadByTheOneAFirstStartMakes)
{
    TempFolder folder;
    std::filesystem::create_directories(folder / "projects/normal");
    std::ofstream(folder / kProjectFile) << "{\"director\": ";
    ASSERT_EQ(startAndQuit(folder), 0) << readFileText(folder / "stderr.txt");
    EXPECT_EQ(readFileText(folder / (std::string(kProjectFile) + ".bad")), "{\"director\": ");
    const QJsonObject saved = readJson(folder / kProjectFile);
    ASSERT_FALSE(saved["channels"].toArray().isEmpty());
    for (const QJsonValue channel : saved["channels"].toArray()) {
        ASSERT_FALSE(channel["driveAssignments"].toArray().isEmpty());
        for (const QJsonValue drives : channel["driveAssignments"].toArray())
            EXPECT_EQ(drives["activePrimaryDrivePos"].toString(), "local_disk_c");
    }
}
