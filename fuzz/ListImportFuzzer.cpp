// Scene and user list imports: the same bytes as a ".txt" file (one name a line, any Unicode
// encoding its byte-order mark names) and as a list file (XML).

#include "FuzzSupport.h"

#include "settings/SceneModel.h"
#include "settings/UserListModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const char* name : {"list.txt", "list.xml"}) {
        const QString path = QString::fromStdString(writeFuzzInput(name, data, size));
        SceneModel scenes(QStringLiteral("scene1"));
        scenes.loadFromFile(path);
        FUZZ_CHECK(scenes.count() >= 1 && scenes.currentIndex() >= 0 && scenes.currentIndex() < scenes.count());
        UserListModel users;
        users.loadFromFile(path);
    }
    return 0;
}
