// A project's credentials file, the asset-service password kept beside the project file: read as
// a project load reads it, it gives the password it holds, whatever its bytes.

#include "FuzzSupport.h"

#include "settings/EnumNameTables.h"
#include "settings/ProjectFile.h"
#include "settings/ProjectSettings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_project_credentials";
    static char* argv[] = {name, nullptr};
    // The project coalesces its change signals with a timer, which needs the application.
    static QCoreApplication application(argc, argv);
    static const bool tablesFilled = (initEnumNameTables(), true);
    (void)tablesFilled;
    static const uint8_t emptyProject[] = {'{', '}'};
    static const QString project =
        QString::fromStdString(writeFuzzInput("project.json", emptyProject, sizeof emptyProject));
    static ProjectSettings settings({}, nullptr, genericEncoderLayout(1), 1);

    writeFuzzInput("project.credentials", data, size);
    FUZZ_CHECK(loadFrom(settings, project));
    const QString expected = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    FUZZ_CHECK(settings.interplaySettings()->password() == expected);
    return 0;
}
