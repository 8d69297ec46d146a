// The settings JSON: the global settings file loaded by its own loader, the same text read by
// the list models as the project loader reads them (each takes its own keys of the object), as
// a whole project, as the input, as an encoder, its audio page and programme metadata, and as the audio value
// lists it keeps.
// WRITE_BACK 1 (the round-trip target) also checks that whatever each object read, it can write
// again. Writing a whole project (some 1,700 values, each a few allocations in Qt's JSON) costs
// several times its reading, whatever the input held, so the target that searches the readers
// leaves it to this one.

#include "FuzzSupport.h"

#include "settings/GlobalKeywordsModel.h"
#include "settings/AudioRoutingSettings.h"
#include "settings/DPPMetadataSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/GlobalSettings.h"
#include "settings/InputSettings.h"
#include "settings/ProjectSettings.h"
#include "settings/SceneModel.h"
#include "settings/UserListModel.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

template <class T>
void checkWritesBack(const T& object, QStringList& errors)
{
    if constexpr (WRITE_BACK) {
        QJsonValue written;
        FUZZ_CHECK(toJsonValue(written, object, errors));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = QString::fromStdString(fuzzFolder() + "/global_settings.json");
    static GlobalSettings global(nullptr, path);
    writeFuzzInput("global_settings.json", data, size);
    global.loadSettings();
    FUZZ_CHECK(global.wildcards()->rowCount() == WildcardSettings::EntryCount);

    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)));
    const QJsonValue project(document.object());
    QStringList errors;
    SceneModel scenes(QStringLiteral("scene1"));
    scenes.readJson(project, errors);
    FUZZ_CHECK(scenes.count() >= 1 && scenes.currentIndex() >= 0 && scenes.currentIndex() < scenes.count());
    UserListModel users;
    users.readJson(project, errors);
    GlobalKeywordsModel keywords(GlobalKeywordsModel::UserListMode, nullptr);
    keywords.readJson(project, errors);

    static bool tablesFilled = (initEnumNameTables(), true);
    (void)tablesFilled;
    // The project coalesces its change signals with a timer, which needs the application.
    static int argc = 1;
    static char name[] = "fuzz_settings_json";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    // Two channels read and write every channel key; eight would only repeat them.
    static ProjectSettings projectSettings({}, nullptr, genericEncoderLayout(2), 2);
    fromJsonValue(project, projectSettings, errors);
    checkWritesBack(projectSettings, errors);

    // Without a card every stored code is refused, yet the rest reads.
    static InputSettings input;
    fromJsonValue(project, input, errors);
    checkWritesBack(input, errors);
    // An encoder takes only the choices its lists offer.
    static EncodeSettings encoder(&input, {"master", "M", "", true}, nullptr);
    fromJsonValue(project, encoder, errors);
    checkWritesBack(encoder, errors);

    const QJsonArray values = document.array();
    static AudioRoutingSettings audio;
    fromJsonValue(project, audio, errors);
    FUZZ_CHECK(audio.audioChannelDelays().size() == AudioRoutingSettings::TrackCount);

    // Whatever programme metadata reads, it can copy into the writers' record.
    static DPPMetadataSettings metadata;
    fromJsonValue(project, metadata, errors);
    checkWritesBack(metadata, errors);
    FUZZ_CHECK(metadata.fillMetadata().parts.size() == size_t(metadata.timecodesSettings()->timecodesModel()->size()));

    TessarayAudioRoutingData routing;
    if (fromJsonValue(values, routing, errors))
        checkWritesBack(routing, errors);
    TessarayAudioLevels levels;
    fromJsonValue(values, levels, errors);
    TessarayAudioDelays delays;
    fromJsonValue(values, delays, errors);
    return 0;
}
