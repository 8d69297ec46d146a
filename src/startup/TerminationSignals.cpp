#include "startup/TerminationSignals.h"

#include "base/TessarayDbg.h"
#include "utils/AppControl.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler may only do what is safe in a signal handler: it writes the signal's number into
// a pipe that the event loop watches.
int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_received = 0;

void handleTermination(int number)
{
    if (g_received != 0)
        _exit(128 + number);
    g_received = number;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        TSY_LOG("Termination signals are not caught: no pipe (%s)", std::strerror(errno));
        return;
    }
    g_received = 0;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::onSignal);
    struct sigaction action{};
    action.sa_handler = handleTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kSignals)
        sigaction(number, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    for (const int number : kSignals)
        std::signal(number, SIG_DFL);
    close(g_pipe[0]);
    close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignals::onSignal()
{
    unsigned char byte = 0;
    if (read(g_pipe[0], &byte, 1) != 1)
        return;
    // Further signals reach the handler, which ends the process; the pipe has nothing more to say.
    m_notifier->setEnabled(false);
    TSY_LOG("Ended by signal SIG%s: stopping every channel", sigabbrev_np(byte));
    quitApplication();
}
