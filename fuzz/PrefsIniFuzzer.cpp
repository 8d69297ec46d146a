// prefs.ini read as the system reads it, from the working folder: typed keys of the "prefs"
// group, then every key of every group. The working folder is this process's temporary folder
// only while an input runs (the fuzzer's own relative paths keep working); a crash report written
// meanwhile lands there unless -artifact_prefix names an absolute folder.

#include "FuzzSupport.h"

#include "utils/Prefs.h"

#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int startFolder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    FUZZ_CHECK(startFolder >= 0 && chdir(fuzzFolder().c_str()) == 0);
    writeFuzzInput("prefs.ini", data, size);
    // Qt reads a settings file again only when its size or time changed: give every input a
    // time of its own.
    static time_t stamp = 0;
    ++stamp;
    const timespec times[2] = {{stamp, 0}, {stamp, 0}};
    FUZZ_CHECK(utimensat(AT_FDCWD, "prefs.ini", times, 0) == 0);

    (void)readPrefsInt("conv_mode", 0);
    (void)readPrefsBool("iptoi", false);
    (void)readPrefsString("vcard_rig");
    {
        const std::unique_ptr<QSettings> ini = openPrefsIni();
        for (const QString& key : ini->allKeys())
            (void)ini->value(key).toString();
    }
    FUZZ_CHECK(fchdir(startFolder) == 0);
    return 0;
}
