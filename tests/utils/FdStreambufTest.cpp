#include "utils/FdStreambuf.h"

#include <gtest/gtest.h>

#include <istream>
#include <ostream>
#include <string>
#include <unistd.h>

namespace {

struct Pipe {
    int readEnd = -1, writeEnd = -1;
    Pipe()
    {
        int fds[2];
        if (pipe(fds) == 0) {
            readEnd = fds[0];
            writeEnd = fds[1];
        }
    }
};

std::string drain(int fd)
{
    std::string text;
    char chunk[8192];
    ssize_t got;
    while ((got = read(fd, chunk, sizeof chunk)) > 0)
        text.append(chunk, static_cast<size_t>(got));
    return text;
}

} // namespace

TEST(FdStreambuf, WritesAFullBufferThenTheRestOnFlush)
{
    Pipe p;
    FdStreambuf buffer;
    buffer.setFd(p.writeEnd);
    std::ostream out(&buffer);
    const std::string text(5000, 'x');
    out << text;
    // A pipe holds 64 KiB, so what reached it can be read without blocking.
    char got[8192];
    EXPECT_EQ(read(p.readEnd, got, sizeof got), FdStreambuf::kBufferSize);
    out.flush();
    EXPECT_EQ(read(p.readEnd, got, sizeof got), 5000 - FdStreambuf::kBufferSize);
    buffer.setFd(-1); // closes the write end
    EXPECT_EQ(drain(p.readEnd), "");
    close(p.readEnd);
}

TEST(FdStreambuf, ReadsToEndOfFileAndKeepsOnePutbackAcrossARefill)
{
    Pipe p;
    // Built by appending: g++ 12 at -O2 takes a + on strings for an overflow and warns.
    const std::string text = std::string(5000, 'a').append("bc");
    ASSERT_EQ(write(p.writeEnd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(p.writeEnd);

    FdStreambuf buffer;
    buffer.setFd(p.readEnd);
    std::istream in(&buffer);
    std::string first(FdStreambuf::kBufferSize - 1, '\0');
    in.read(first.data(), static_cast<std::streamsize>(first.size())); // exactly the first fill
    EXPECT_EQ(in.get(), 'a');                                          // forces the refill
    EXPECT_TRUE(in.unget());                                           // putback survives it
    std::string rest;
    in >> rest;
    EXPECT_EQ(rest.size(), 5000 - first.size() + 2);
    EXPECT_EQ(rest.substr(rest.size() - 2), "bc");
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
}

TEST(FdStreambuf, SettingTheHeldDescriptorAgainKeepsItOpen)
{
    Pipe p;
    FdStreambuf buffer;
    buffer.setFd(p.writeEnd);
    buffer.setFd(p.writeEnd);
    EXPECT_EQ(write(p.writeEnd, "k", 1), 1);
    EXPECT_EQ(buffer.fd(), p.writeEnd);
    buffer.setFd(-1);
    EXPECT_EQ(drain(p.readEnd), "k");
    close(p.readEnd);
}

TEST(FdStreambuf, WithoutDescriptorEveryOperationIsEndOfFile)
{
    FdStreambuf buffer;
    std::iostream stream(&buffer);
    stream << 'x';
    stream.flush();
    EXPECT_EQ(stream.get(), std::char_traits<char>::eof());
}
