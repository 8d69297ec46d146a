/*
 * Plays a growing file of recorded reports as a HID device. A read hands out the front of a queue
 * that takeAppended() refills whenever it is empty. Two file offsets are kept: how far this device
 * has parsed, and, in the cursor shared through the opener, how far records were handed out. The
 * next device starts at the second, so records parsed but never read come again.
 */
#include "system/HidReplayFile.h"

#include "base/TessarayDbg.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace {

// How often a read waiting for the peer looks at the file again.
constexpr auto kLookEvery = std::chrono::milliseconds(20);

} // namespace

// The offset is read through m_cursor because the parameter is already moved from; m_cursor is
// declared before m_readUpTo and so is set first.
HidReplayFile::HidReplayFile(std::string path, std::shared_ptr<Cursor> cursor)
    : m_path(std::move(path)), m_cursor(std::move(cursor)), m_readUpTo(m_cursor->offset)
{
}

bool HidReplayFile::takeAppended()
{
    std::ifstream file(m_path, std::ios::binary);
    if (!file.is_open())
        return false;
    file.seekg(std::streamoff(m_readUpTo));
    if (!file)
        return true; // shorter than what was read: nothing new
    const std::vector<uint8_t> tail{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad())
        return true;
    // The offset grows by whole records only: with 30 new bytes holding two records of 12, it
    // moves 24 and the last 6 are read again at the next look.
    for (HidReplayRecord& record : parseHidReplayPrefix(tail)) {
        m_readUpTo += record.bytes;
        m_pending.push_back(std::move(record));
    }
    return true;
}

int HidReplayFile::read(unsigned char* buffer, size_t size, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_pending.empty()) {
        if (!takeAppended())
            return -1;
        if (!m_pending.empty() || std::chrono::steady_clock::now() >= end)
            break;
        // Never sleeps past the time limit: with 5 ms left it waits 5, not 20.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kLookEvery, end - std::chrono::steady_clock::now()));
    }
    if (m_pending.empty())
        return 0;
    const HidReplayRecord next = std::move(m_pending.front());
    m_pending.pop_front();
    // Moved before the failure check, so a failing record is used up too and a reopened device
    // does not meet it again.
    m_cursor->offset += next.bytes;
    if (next.read.fails)
        return -1;
    const size_t count = std::min(size, next.read.bytes.size());
    if (count > 0)
        std::memcpy(buffer, next.read.bytes.data(), count);
    return int(count);
}

// The replay has no lamps.
int HidReplayFile::write(const unsigned char*, size_t size) { return int(size); }

std::optional<std::wstring> HidReplayFile::manufacturer() { return L"replay"; }
std::optional<std::wstring> HidReplayFile::product() { return L"replay"; }
std::optional<std::wstring> HidReplayFile::serialNumber() { return L"replay"; }

HidDeviceOpener followHidReplay(std::string path)
{
    // Held by shared pointer so that copies of the opener share one position and one log mark.
    struct Followed {
        std::shared_ptr<HidReplayFile::Cursor> cursor = std::make_shared<HidReplayFile::Cursor>();
        bool missingReported = false;
    };
    auto followed = std::make_shared<Followed>();
    return [path = std::move(path), followed](unsigned short, unsigned short) -> std::unique_ptr<HidDevice> {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            if (!followed->missingReported)
                TSY_LOG("JogShuttle: cannot replay \"%s\": there is no such file", path.c_str());
            followed->missingReported = true;
            return nullptr;
        }
        followed->missingReported = false;
        return std::make_unique<HidReplayFile>(path, followed->cursor);
    };
}
