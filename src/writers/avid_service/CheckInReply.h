#pragma once
// The raw reply of a check-in as it was received, for the reply file. The SOAP context's own
// buffer holds only the last block read, is not terminated when full, and also serves for
// sending, so that after a short reply it may still hold the request with the password: the
// reply is therefore taken from the context's receive call itself. A reply that announces a
// length beyond the context's recv_maxlength is refused at its header: the SOAP layer would
// otherwise make room for all of an error reply's announced body before reading a byte of it.

#include <cstddef>
#include <string>

struct soap;

class ReplyCapture {
public:
    // The first bytes of a reply that are kept; the rest is still received and parsed.
    static constexpr size_t kKeptBytes = size_t(64) << 10;

    // From now on keeps what `context` receives through its receive call as it stands, and
    // refuses an oversize announced length (it takes the context's user pointer and header
    // parser); must live as long as the context receives.
    explicit ReplyCapture(soap* context);
    ReplyCapture(const ReplyCapture&) = delete;
    ReplyCapture& operator=(const ReplyCapture&) = delete;

    const std::string& bytes() const { return m_bytes; }

private:
    static size_t receiveAndKeep(soap* context, char* buffer, size_t length);
    static int parseHeaderWithinBound(soap* context, const char* key, const char* value);

    size_t (*m_receive)(soap*, char*, size_t);
    int (*m_parseHeader)(soap*, const char*, const char*);
    std::string m_bytes;
};
