// The settings JSON: the global settings file loaded by its own loader, and the same text read
// by the list models as the project loader reads them (each takes its own keys of the object).

#include "FuzzSupport.h"

#include "settings/GlobalKeywordsModel.h"
#include "settings/GlobalSettings.h"
#include "settings/SceneModel.h"
#include "settings/UserListModel.h"

#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = QString::fromStdString(fuzzFolder() + "/global_settings.json");
    static GlobalSettings global(nullptr, path);
    writeFuzzInput("global_settings.json", data, size);
    global.loadSettings();
    FUZZ_CHECK(global.wildcards()->rowCount() == WildcardSettings::EntryCount);

    const QJsonValue project(QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                                             int(size))).object());
    QStringList errors;
    SceneModel scenes(QStringLiteral("scene1"));
    scenes.readJson(project, errors);
    FUZZ_CHECK(scenes.count() >= 1 && scenes.currentIndex() >= 0 && scenes.currentIndex() < scenes.count());
    UserListModel users;
    users.readJson(project, errors);
    GlobalKeywordsModel keywords(GlobalKeywordsModel::UserListMode, nullptr);
    keywords.readJson(project, errors);
    return 0;
}
