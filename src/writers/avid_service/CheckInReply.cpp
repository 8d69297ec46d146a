#include "writers/avid_service/CheckInReply.h"

#include <stdsoap2.h>

#include <algorithm>

ReplyCapture::ReplyCapture(soap* context) : m_receive(context->frecv)
{
    context->user = this;
    context->frecv = &ReplyCapture::receiveAndKeep;
}

size_t ReplyCapture::receiveAndKeep(soap* context, char* buffer, size_t length)
{
    auto* capture = static_cast<ReplyCapture*>(context->user);
    const size_t received = capture->m_receive(context, buffer, length);
    capture->m_bytes.append(buffer, std::min(received, kKeptBytes - capture->m_bytes.size()));
    return received;
}
