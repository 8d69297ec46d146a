#pragma once
// A pseudo-terminal pair for the serial-line tests: the code under test opens the terminal side
// by its path, the test plays the peer on the other side. Waits for the peer's bytes fail only
// when nothing arrives for kMustSucceedMs.

#include "../support/Waiting.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class PtyPair {
public:
    PtyPair()
    {
        m_peer = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        if (m_peer < 0 || ::grantpt(m_peer) != 0 || ::unlockpt(m_peer) != 0 ||
            ::ptsname_r(m_peer, name, sizeof name) != 0 || ::fcntl(m_peer, F_SETFL, O_NONBLOCK) != 0)
            throw std::runtime_error("cannot make a pseudo-terminal pair");
        m_path = name;
    }
    ~PtyPair() { closePeer(); }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // The terminal side's path, which the code under test opens.
    const std::string& path() const { return m_path; }
    int peer() const { return m_peer; }
    // Hangs up the line: the terminal side's reads fail from then on.
    void closePeer()
    {
        if (m_peer >= 0)
            ::close(m_peer);
        m_peer = -1;
    }

    // Writes every byte; false when the line took nothing for kMustSucceedMs.
    bool send(const std::vector<uint8_t>& bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t put = ::write(m_peer, bytes.data() + done, bytes.size() - done);
            if (put > 0)
                done += size_t(put);
            else if (put < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            else if (!ready(POLLOUT, int(kMustSucceedMs)))
                return false;
        }
        return true;
    }
    // The next `count` bytes; fewer when nothing more came for kMustSucceedMs.
    std::vector<uint8_t> receive(size_t count)
    {
        std::vector<uint8_t> bytes(count);
        size_t done = 0;
        while (done < count) {
            const ssize_t got = ::read(m_peer, bytes.data() + done, count - done);
            if (got > 0)
                done += size_t(got);
            else if (got < 0 && errno != EAGAIN && errno != EINTR)
                break;
            else if (!ready(POLLIN, int(kMustSucceedMs)))
                break;
        }
        bytes.resize(done);
        return bytes;
    }
    // True when no byte arrives within kNothingHappensMs.
    bool quiet() { return !ready(POLLIN, int(kNothingHappensMs)); }

private:
    bool ready(short events, int ms)
    {
        pollfd wait = {m_peer, events, 0};
        return ::poll(&wait, 1, ms) > 0 && (wait.revents & events);
    }

    int m_peer = -1;
    std::string m_path;
};
