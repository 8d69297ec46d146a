#include "deckctrl/SerialPort.h"

#include "base/TessarayDbg.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <optional>

namespace {

using SerialClock = std::chrono::steady_clock;

struct SerialSpeed {
    uint32_t baudRate;
    speed_t speed;
};

constexpr SerialSpeed kSerialSpeeds[] = {
    {9600, B9600}, {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
};

constexpr tcflag_t kByteSizes[] = {CS5, CS6, CS7, CS8}; // 5 to 8 data bits

std::optional<tcflag_t> parityBits(SerialParity parity)
{
    switch (parity) {
    case SerialParity::None:
        return tcflag_t{0};
    case SerialParity::Odd:
        return tcflag_t{PARENB | PARODD};
    case SerialParity::Even:
        return tcflag_t{PARENB};
    case SerialParity::Mark:
        return tcflag_t{PARENB | PARODD | CMSPAR};
    case SerialParity::Space:
        return tcflag_t{PARENB | CMSPAR};
    }
    return std::nullopt;
}

// Milliseconds for poll until `deadline` (none: -1, no limit), rounded up; 0 once it has passed.
int pollTimeoutUntil(const std::optional<SerialClock::time_point>& deadline)
{
    if (!deadline)
        return -1;
    const auto left = *deadline - SerialClock::now();
    if (left <= SerialClock::duration::zero())
        return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return int(std::min<decltype(ms)>(ms, INT_MAX));
}

constexpr tcflag_t kParityFlags = PARENB | PARODD | CMSPAR;

// The terminal side of a pseudo-terminal pair (Unix 98 slaves have the majors 136 to 143).
bool isPseudoTerminal(int fd)
{
    struct stat device {};
    return ::fstat(fd, &device) == 0 && S_ISCHR(device.st_mode) && major(device.st_rdev) >= 136 &&
           major(device.st_rdev) <= 143;
}

enum class LineWait { Ready, TimedOut, Stopped, HungUp, Failed };

// Waits until the line is ready for `events`, the stop event is set or `timeoutMs` (-1: no
// limit) has passed; the stop event wins when both are there.
LineWait waitForLine(int fd, short events, int timeoutMs, const PollWakeup& stop, int& error)
{
    pollfd fds[2] = {{fd, events, 0}, {stop.fd(), POLLIN, 0}}; // poll skips a stop event of -1
    for (;;) {
        const int ready = ::poll(fds, 2, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            error = errno;
            return LineWait::Failed;
        }
        if (ready == 0)
            return LineWait::TimedOut;
        if (fds[1].revents != 0)
            return LineWait::Stopped;
        // Bytes still held after a hang-up are read first.
        return (fds[0].revents & events) ? LineWait::Ready : LineWait::HungUp;
    }
}

} // namespace

const char* serialParityName(int code)
{
    static const char* const names[] = {"none", "odd", "even", "mark", "space"};
    return code >= 0 && code < int(std::size(names)) ? names[code] : "invalid";
}

const char* serialStopBitsName(int code)
{
    static const char* const names[] = {"1", "1.5", "2"};
    return code >= 0 && code < int(std::size(names)) ? names[code] : "invalid";
}

int applyLineSettings(termios& state, const SerialLineSettings& settings)
{
    const auto speed = std::find_if(std::begin(kSerialSpeeds), std::end(kSerialSpeeds),
                                    [&](const SerialSpeed& known) { return known.baudRate == settings.baudRate; });
    const std::optional<tcflag_t> parity = parityBits(settings.parity);
    const bool twoStopBits = settings.stopBits == SerialStopBits::Two;
    if (speed == std::end(kSerialSpeeds) || settings.byteSize < 5 || settings.byteSize > 8 || !parity ||
        (!twoStopBits && settings.stopBits != SerialStopBits::One))
        return EINVAL;
    cfmakeraw(&state);
    state.c_iflag &= ~tcflag_t{INPCK};
    if (settings.parity != SerialParity::None)
        state.c_iflag |= INPCK;
    state.c_cflag &= ~tcflag_t{CSIZE | CSTOPB | kParityFlags};
    state.c_cflag |= kByteSizes[settings.byteSize - 5] | *parity | CLOCAL | CREAD;
    if (twoStopBits)
        state.c_cflag |= CSTOPB;
    // The descriptor is non-blocking and the waits are ours: a read takes what the line holds
    // and fails with EAGAIN when it holds nothing, so that a read of nothing means a hang-up.
    state.c_cc[VMIN] = 1;
    state.c_cc[VTIME] = 0;
    cfsetispeed(&state, speed->speed);
    cfsetospeed(&state, speed->speed);
    return 0;
}

SerialPort::~SerialPort()
{
    close();
}

int SerialPort::open(const std::string& path)
{
    close();
    // No O_CREAT: only an existing device. The line must not become this process's
    // controlling terminal, and our waits are polls, so the descriptor never blocks.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // Exclusive: further opens of the line fail with EBUSY while we hold it.
    if (::ioctl(fd, TIOCEXCL) != 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    m_fd = fd;
    return 0;
}

int SerialPort::close()
{
    if (m_fd < 0)
        return EBADF;
    const int closed = ::close(m_fd);
    m_fd = -1; // released by the system even when close reports an error
    return closed == 0 ? 0 : errno;
}

int SerialPort::getState(termios& state) const
{
    return ::tcgetattr(m_fd, &state) == 0 ? 0 : errno;
}

bool SerialPort::setUp(const SerialLineSettings& settings, const SerialTimeouts& timeouts, const char* who)
{
    termios state{};
    if (const int error = getState(state)) {
        TSY_LOG("%s: Failed to Get Comm State, error = 0x%08X", who, unsigned(error));
        return false;
    }
    int error = applyLineSettings(state, settings);
    if (error == 0)
        error = setState(state);
    if (error != 0) {
        TSY_LOG("%s: Failed to set Comm State, error = 0x%08X", who, unsigned(error));
        return false;
    }
    setTimeouts(timeouts);
    return true;
}

int SerialPort::setState(const termios& state)
{
    if (::tcsetattr(m_fd, TCSANOW, &state) == 0)
        return 0;
    const int error = errno;
    // A pseudo-terminal carries no parity: some kernels ignore a parity change there, others
    // refuse it. Such a line keeps the parity it has and takes the rest.
    termios current{};
    if (error != EINVAL || !isPseudoTerminal(m_fd) || ::tcgetattr(m_fd, &current) != 0)
        return error;
    termios withLineParity = state;
    withLineParity.c_cflag = (state.c_cflag & ~kParityFlags) | (current.c_cflag & kParityFlags);
    return ::tcsetattr(m_fd, TCSANOW, &withLineParity) == 0 ? 0 : error;
}

SerialIoResult SerialPort::read(uint8_t* buffer, size_t size, const PollWakeup& stop)
{
    return transfer(true, size, stop, [&](size_t done) { return ::read(m_fd, buffer + done, size - done); });
}

SerialIoResult SerialPort::write(const uint8_t* bytes, size_t size, const PollWakeup& stop)
{
    return transfer(false, size, stop, [&](size_t done) { return ::write(m_fd, bytes + done, size - done); });
}

SerialIoResult SerialPort::transfer(bool reading, size_t size, const PollWakeup& stop,
                                    const std::function<ssize_t(size_t done)>& move)
{
    SerialIoResult result;
    if (m_fd < 0) {
        result.error = EBADF;
        return result;
    }
    const uint64_t perByteMs = reading ? m_timeouts.readTotalPerByteMs : m_timeouts.writeTotalPerByteMs;
    const uint64_t totalMs = perByteMs * std::min<uint64_t>(size, UINT32_MAX) +
                             (reading ? m_timeouts.readTotalConstantMs : m_timeouts.writeTotalConstantMs);
    std::optional<SerialClock::time_point> deadline;
    if (totalMs != 0)
        deadline = SerialClock::now() + std::chrono::milliseconds(totalMs);
    while (result.bytes < size) {
        const ssize_t moved = move(result.bytes);
        if (moved > 0) {
            result.bytes += size_t(moved);
            continue;
        }
        if (moved < 0 && errno == EINTR)
            continue;
        // A line with nothing to move fails with EAGAIN (see applyLineSettings); moving nothing
        // at all means the line is hung up (end of file).
        if (moved == 0 || errno != EAGAIN) {
            result.error = moved == 0 ? EIO : errno;
            return result;
        }
        int timeoutMs = pollTimeoutUntil(deadline);
        if (reading && result.bytes > 0 && m_timeouts.readIntervalMs != 0)
            timeoutMs = timeoutMs < 0 ? int(m_timeouts.readIntervalMs)
                                      : std::min(timeoutMs, int(m_timeouts.readIntervalMs));
        LineWait outcome = LineWait::TimedOut;
        if (timeoutMs != 0) {
            result.waited = true;
            outcome = waitForLine(m_fd, reading ? POLLIN : POLLOUT, timeoutMs, stop, result.error);
        }
        switch (outcome) {
        case LineWait::Ready:
            break;
        case LineWait::TimedOut:
            // A read returns what came in time; a write must be done.
            if (!reading)
                result.error = ETIMEDOUT;
            return result;
        case LineWait::Stopped:
            result.stopped = true;
            if (!reading)
                result.error = ECANCELED;
            return result;
        case LineWait::HungUp:
            result.error = EIO;
            return result;
        case LineWait::Failed:
            return result;
        }
    }
    return result;
}
