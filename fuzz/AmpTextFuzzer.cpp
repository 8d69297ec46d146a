// The text one AMP controller sends over TCP, as the connection reads it: the input is cut into
// received chunks (the first byte chooses their size) and fed to the frame reader of one
// connection over three decks, whose stand-in handler answers every command. Nothing is read past
// a chunk, a refusal ends the connection, and every reply is one of the connection's own.

#include "FuzzSupport.h"

#include "../tests/deckctrl/FakeAmpCmdHandler.h"
#include "deckctrl/TessarayDeckCtrlTcpConnHandler.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

// Replies are "1001\n", "2222\n" or upper-case hexadecimal digits.
bool isReplyText(std::string_view replies)
{
    return replies.find_first_not_of("0123456789ABCDEF\n") == std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t chunkSize = size_t{data[0]} + 1;
    const std::string_view text = fuzzText(data + 1, size - 1);
    std::vector<char> storage;
    FakeAmpCommandLog log({0x10, 0x01});
    TessarayDeckCtrlTcpConnHandler connection(-1, fakeDecks(storage, 3), log.factory(), nullptr);
    std::string replies;
    for (size_t at = 0; at < text.size(); at += chunkSize) {
        // Each chunk in a buffer of its own size, so that a read past it is seen.
        const std::string_view chunk = text.substr(at, chunkSize);
        const std::vector<char> received(chunk.begin(), chunk.end());
        const TessarayResult result = connection.receive(received.data(), received.size(), replies);
        FUZZ_CHECK(isReplyText(replies));
        if (tsyFailed(result))
            break;
    }
    return 0;
}
