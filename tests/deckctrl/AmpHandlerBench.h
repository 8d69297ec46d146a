#pragma once
// A command handler on a recording fake deck, with a clock the test moves, in a working folder
// of its own so that the prefs.ini switches of the log are the test's. Commands are given as
// their bytes without checksum: CMD1, CMD2 and the data, whose count is the data's size (as the
// transports resolve it); each goes in a buffer of exactly that size, so a read past the data
// is caught by the address checker.

#include "DeckReplyBytes.h"
#include "FakeAmpDevice.h"

#include "../support/TempFolder.h"
#include "deckctrl/TessarayAmpCmdHandlerImpl.h"
#include "utils/PrefsFlags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using Calls = std::vector<std::string>;

class AmpHandlerBench {
public:
    AmpHandlerBench() : m_scope(m_folder.path()), handler(device, [this] { return now; }) {}
    // The cached switch is the process's: it is left off for the next test.
    ~AmpHandlerBench() { prefsFlags().setEnabled(PrefsFlag::DeckCtrlLog, false); }

    Bytes send(const Bytes& command)
    {
        const int key = command.size() > 1 ? command[0] << 8 | command[1] : command.at(0) << 8;
        const Bytes data(command.begin() + std::min<ptrdiff_t>(2, ptrdiff_t(command.size())), command.end());
        Bytes reply = {0xEE}; // cleared by the handler
        EXPECT_TRUE(handler.handleCommand(key, data.size(), data.empty() ? nullptr : data.data(), reply));
        return reply;
    }

private:
    TempFolder m_folder;
    WorkingFolderScope m_scope;

public:
    uint32_t now = 1000;
    FakeAmpDevice device;
    TessarayAmpCmdHandlerImpl handler;
};
