#pragma once
// A virtual X server of its own for a run of the program, so that its window is drawn as on a
// desk and can be grabbed. The server picks a free display number itself, so runs side by side
// never share one, and it ends with the process that started it, however that ends.

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

class VirtualDisplay {
public:
    // Starts `server` (the path of Xvfb) with one screen of `screen` ("1280x800x24"); name() is
    // empty when it did not come up.
    VirtualDisplay(const std::string& server, const std::string& screen)
    {
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0)
            return;
        // Only calls that are safe between fork and exec run in the child: the test is threaded.
        const char* argv[] = {server.c_str(), "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                              nullptr};
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            dup2(ready[1], 3);
            execv(argv[0], const_cast<char**>(argv));
            _exit(127);
        }
        close(ready[1]);
        // The server writes its display number and a line end once it takes clients.
        char digit = 0;
        std::string number;
        while (m_pid > 0 && read(ready[0], &digit, 1) == 1 && digit != '\n')
            number += digit;
        close(ready[0]);
        if (!number.empty() && digit == '\n')
            m_name = ":" + number;
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }

    // ":93", the value of DISPLAY for the program.
    const std::string& name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};
