#pragma once
// A scripted RS-422 switch box on the peer side of a pseudo-terminal pair: its thread cuts what
// the line brings into commands at each ";", keeps them, and answers each as the script says,
// in chunks with a pause between them, so that the code under test may read one answer in
// several reads. The box can also stay silent, or hang up the line.

#include "PtyPair.h"
#include "../support/Waiting.h"

#include "deckctrl/PollWakeup.h"

#include <poll.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SwitchBoxAnswer {
    std::vector<std::string> chunks; // none: silence
    bool hangUp = false;             // after the chunks, the line is hung up
};

class SwitchBoxPeer {
public:
    using Script = std::function<SwitchBoxAnswer(const std::string& command)>;

    // A box that answers the identification with `version` and echoes every other command.
    static Script answering(std::string version)
    {
        return [version](const std::string& command) {
            const bool identify = command == "VER?;";
            std::string answer = identify ? "\r\n>VER:" : "\r\n>";
            answer += identify ? version : command;
            return SwitchBoxAnswer{{answer}};
        };
    }

    explicit SwitchBoxPeer(Script script) : m_script(std::move(script)), m_thread([this] { run(); }) {}
    ~SwitchBoxPeer()
    {
        m_stop.set();
        m_thread.join();
    }
    SwitchBoxPeer(const SwitchBoxPeer&) = delete;
    SwitchBoxPeer& operator=(const SwitchBoxPeer&) = delete;

    const std::string& path() const { return m_line.path(); }

    // The commands received, once there are at least `count` (fewer when no more came within
    // kMustSucceedMs).
    std::vector<std::string> received(size_t count)
    {
        spinUntil([&] { return commands().size() >= count; });
        return commands();
    }

private:
    std::vector<std::string> commands()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_commands;
    }

    void run()
    {
        std::string pending;
        while (m_line.peer() >= 0) {
            pollfd fds[2] = {{m_line.peer(), POLLIN, 0}, {m_stop.fd(), POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 || fds[1].revents != 0)
                return;
            char bytes[256];
            const ssize_t got = (fds[0].revents & POLLIN) ? ::read(m_line.peer(), bytes, sizeof bytes) : 0;
            if (got <= 0) {
                // No terminal side open (yet, or any more): the line is hung up until it is opened.
                pauseBetweenPolls();
                continue;
            }
            pending.append(bytes, size_t(got));
            for (size_t end = pending.find(';'); end != std::string::npos; end = pending.find(';')) {
                const std::string command = pending.substr(0, end + 1);
                pending.erase(0, end + 1);
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_commands.push_back(command);
                }
                answer(m_script(command));
            }
        }
    }

    void answer(const SwitchBoxAnswer& answer)
    {
        for (size_t i = 0; i < answer.chunks.size(); ++i) {
            if (i > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(kNothingHappensMs));
            m_line.send(std::vector<uint8_t>(answer.chunks[i].begin(), answer.chunks[i].end()));
        }
        if (answer.hangUp)
            m_line.closePeer();
    }

    PtyPair m_line;
    PollWakeup m_stop;
    Script m_script;
    std::mutex m_mutex;
    std::vector<std::string> m_commands;
    std::thread m_thread;
};
