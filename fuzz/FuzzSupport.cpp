#include "FuzzSupport.h"

#include "base/TessarayDbg.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Where the folder is made: TMPDIR when set, else the memory file system where there is one. The
// settings loaders save and keep files aside durably, syncing each to disk, which on a disk costs
// more than the parsing the target is for.
std::string fuzzFolderBase()
{
    if (const char* base = std::getenv("TMPDIR"); base && *base)
        return base;
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
}

// The folder lives as long as the process; a crash leaves it behind in the temporary folder.
class FuzzFolder {
public:
    FuzzFolder()
    {
        std::string pattern = fuzzFolderBase() + "/tsy-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("fuzz: cannot make a temporary folder");
            std::abort();
        }
        path_ = pattern;
    }
    ~FuzzFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace

const std::string& fuzzFolder()
{
    static const FuzzFolder folder;
    return folder.path();
}

std::string writeFuzzInput(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = fuzzFolder() + "/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool written = fd >= 0;
    for (size_t done = 0; written && done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        written = n > 0;
        done += written ? size_t(n) : 0;
    }
    if (fd >= 0)
        ::close(fd);
    if (!written) {
        std::perror(("fuzz: cannot write " + path).c_str());
        std::abort();
    }
    return path;
}

void fuzzCheckFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, condition);
    std::abort();
}

// Refused inputs are logged by the parsers; at thousands of inputs a second that is only noise.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    DbgInit(0, nullptr);
    fuzzFolder();
    return 0;
}
