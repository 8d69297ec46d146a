#pragma once
// The tape deck simulator (peer/deck_simulator.py, Python's standard library) as a child
// process: it opens its own pseudo-terminal pair and says which device the code under test
// opens, takes control lines (status bits, timecode, transport mode, points, silence) on its
// standard input, and logs every command it receives, with its answer, into a file the test
// reads. Closing its input ends it.

#include "../support/TempFolder.h"
#include "../support/Waiting.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

// One command as the deck received it.
struct DeckCommand {
    std::string bytes; // hexadecimal, space-separated, checksum included: "61 0c 33 a0"
    std::string name;  // "CURRENT_TIME_SENSE"
    std::string reply; // the answer's bytes as above; "-" when the deck kept silent
};

class DeckSimulatorPeer {
public:
    // `options` after the script's own: "--start", "--rate", "--mode", "--clock".
    explicit DeckSimulatorPeer(const std::vector<std::string>& options = {})
        : m_logPath(m_folder.path() + "/deck-log.txt")
    {
        std::vector<std::string> args = {TSY_PYTHON3, TSY_DECK_SIMULATOR, "--log", m_logPath};
        args.insert(args.end(), options.begin(), options.end());
        int input[2], output[2];
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
            throw std::runtime_error("cannot make the deck simulator's pipes");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        m_control = input[1];
        m_said = output[0];
        if (spawned != 0)
            throw std::runtime_error("cannot start the deck simulator");
        const std::string first = readSaidLine();
        if (!first.starts_with("device "))
            throw std::runtime_error("the deck simulator did not say its device: " + first);
        m_devicePath = first.substr(7);
    }
    ~DeckSimulatorPeer()
    {
        ::close(m_control);
        ::close(m_said);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    DeckSimulatorPeer(const DeckSimulatorPeer&) = delete;
    DeckSimulatorPeer& operator=(const DeckSimulatorPeer&) = delete;

    // The device the master opens as its serial port.
    const std::string& devicePath() const { return m_devicePath; }

    // Sends one control line and waits until the deck has taken it (and every line before it).
    void control(const std::string& line)
    {
        const std::string mark = "mark " + std::to_string(++m_marks);
        const std::string text = line + "\n" + mark + "\n";
        ASSERT_EQ(::write(m_control, text.data(), text.size()), ssize_t(text.size()));
        ASSERT_TRUE(spinUntil([&] { return logHas(mark); })) << "the deck did not take " << line;
    }

    // Every command received so far, in order.
    std::vector<DeckCommand> commands() const
    {
        std::vector<DeckCommand> received;
        std::ifstream log(m_logPath);
        for (std::string line; std::getline(log, line);) {
            std::vector<std::string> fields;
            std::stringstream columns(line);
            for (std::string field; std::getline(columns, field, '\t');)
                fields.push_back(field);
            if (fields.size() == 4)
                received.push_back({fields[1], fields[2], fields[3]});
        }
        return received;
    }
    size_t count(const std::string& name) const
    {
        size_t seen = 0;
        for (const auto& command : commands())
            seen += command.name == name;
        return seen;
    }

private:
    bool logHas(const std::string& text) const
    {
        std::ifstream log(m_logPath);
        for (std::string line; std::getline(log, line);)
            if (line.ends_with("\t" + text))
                return true;
        return false;
    }
    std::string readSaidLine()
    {
        std::string line;
        char byte = 0;
        while (true) {
            pollfd ready = {m_said, POLLIN, 0};
            if (::poll(&ready, 1, int(kMustSucceedMs)) <= 0)
                return line;
            if (::read(m_said, &byte, 1) != 1 || byte == '\n')
                return line;
            line += byte;
        }
    }

    TempFolder m_folder;
    std::string m_logPath;
    pid_t m_pid = -1;
    int m_control = -1;
    int m_said = -1;
    int m_marks = 0;
    std::string m_devicePath;
};
