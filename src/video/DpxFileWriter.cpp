/*
 * Writes one frame through stdio: open() puts the header at the start and writeImage() goes on
 * from the position that leaves, so it must follow a successful open(). For CreateNew the bytes
 * go, where possible, to a nameless file that publish() links to the path after the flush; the
 * other modes write under the path itself. A failed write ends in discard(), which closes the
 * file.
 */
#include "video/DpxFileWriter.h"

#include "video/DpxFileReader.h"
#include "video/DpxPieces.h"

#include <string>

#include <fcntl.h>
#include <unistd.h>

DpxFileWriter::~DpxFileWriter() { close(); }

bool DpxFileWriter::openUnnamed(const char* path)
{
    const std::string name = path;
    const size_t slash = name.find_last_of('/');
    // The unnamed file is made in the target's own folder, since a hard link cannot cross file
    // systems: "a/b.dpx" gives "a", "/b.dpx" gives "/" and "b.dpx" gives ".".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    file_ = fdopen(fd, "wb");
    // fdopen() owns the descriptor only once it succeeds, so after a failure it is closed here.
    if (!file_) {
        ::close(fd);
        return false;
    }
    unnamed_ = true;
    return true;
}

bool DpxFileWriter::open(const char* path, const uint8_t* header, Mode mode)
{
    close();
    if (!path || !header)
        return false;
    mode_ = mode;
    path_ = path;
    // A file system without unnamed files gets the file under its name; "x" still refuses one
    // that exists.
    if (mode != Mode::CreateNew || !openUnnamed(path)) {
        const char* how = mode == Mode::Replace ? "wb" : mode == Mode::CreateNew ? "wbx" : "rb+";
        if (!(file_ = std::fopen(path, how)))
            return false;
    }
    if (std::fwrite(header, 1, kDpxHeaderSize, file_) == kDpxHeaderSize)
        return true;
    discard();
    return false;
}

bool DpxFileWriter::publish()
{
    if (!unnamed_)
        return true;
    // The unnamed file takes its name through its descriptor; a name that exists is refused.
    const std::string descriptor = "/proc/self/fd/" + std::to_string(fileno(file_));
    return linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, path_.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool DpxFileWriter::writeImage(const uint8_t* data, uint32_t length)
{
    if (!file_ || (!data && length))
        return false;
    const bool written =
        moveInPieces(length, [&](size_t at, size_t n) { return std::fwrite(data + at, 1, n, file_); }) &&
        std::fflush(file_) == 0;
    if (written && publish())
        return true;
    discard();
    return false;
}

void DpxFileWriter::discard()
{
    // Worked out before close(), which resets file_ and unnamed_. A Replace or InPlace file stays
    // on disk as far as it was written.
    const bool named = mode_ == Mode::CreateNew && !unnamed_ && file_;
    close();
    if (named)
        std::remove(path_.c_str());
}

void DpxFileWriter::close()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    unnamed_ = false;
}
