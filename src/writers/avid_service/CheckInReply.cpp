#include "writers/avid_service/CheckInReply.h"

#include <stdsoap2.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <strings.h>

ReplyCapture::ReplyCapture(soap* context) : m_receive(context->frecv), m_parseHeader(context->fparsehdr)
{
    context->user = this;
    context->frecv = &ReplyCapture::receiveAndKeep;
    context->fparsehdr = &ReplyCapture::parseHeaderWithinBound;
}

int ReplyCapture::parseHeaderWithinBound(soap* context, const char* key, const char* value)
{
    if (context->recv_maxlength != 0 && ::strcasecmp(key, "Content-Length") == 0) {
        errno = 0;
        const unsigned long long announced = std::strtoull(value, nullptr, 10);
        if (errno == ERANGE || announced > context->recv_maxlength)
            return context->error = SOAP_EOM;
    }
    return static_cast<ReplyCapture*>(context->user)->m_parseHeader(context, key, value);
}

size_t ReplyCapture::receiveAndKeep(soap* context, char* buffer, size_t length)
{
    auto* capture = static_cast<ReplyCapture*>(context->user);
    const size_t received = capture->m_receive(context, buffer, length);
    capture->m_bytes.append(buffer, std::min(received, kKeptBytes - capture->m_bytes.size()));
    return received;
}
