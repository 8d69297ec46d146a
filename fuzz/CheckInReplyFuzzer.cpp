// A check-in's reply as an asset service might send it: the SOAP layer's reading of the HTTP
// reply, its MIME parts and the answer's envelope, the fault text made of it, and what the
// check-in keeps of the reply and the fault for its files.

#include "FuzzSupport.h"

#include "writers/avid_service/CheckInReply.h"
#include "writers/avid_service/CheckInTexts.h"

#include "soapAssetsPortBindingProxy.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace {

constexpr const char* kSecret = "pw";

struct Input {
    const uint8_t* data = nullptr;
    size_t size = 0;
};
Input g_input;

size_t receiveInput(soap*, char* buffer, size_t length)
{
    const size_t taken = std::min(length, g_input.size);
    std::memcpy(buffer, g_input.data, taken);
    g_input.data += taken;
    g_input.size -= taken;
    return taken;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_input = {data, size};
    soap* const context = soap_new1(SOAP_ENC_MTOM);
    context->recv_maxlength = uint64_t(1) << 20;
    context->frecv = receiveInput;
    {
        const ReplyCapture capture(context);
        AssetsPortBindingProxy proxy(context);
        ns3__CheckInAAFResponseType response;
        const int code = proxy.recv_CheckInAAF(&response);
        FUZZ_CHECK(capture.bytes().size() <= std::min(size, ReplyCapture::kKeptBytes));
        FUZZ_CHECK(keepableText(capture.bytes(), kSecret).find(kSecret) == std::string::npos);
        if (code != SOAP_OK) {
            std::ostringstream fault;
            soap_stream_fault(context, fault);
            FUZZ_CHECK(keepableText(fault.str(), kSecret).find(kSecret) == std::string::npos);
        }
    }
    soap_destroy(context);
    soap_end(context);
    soap_free(context);
    return 0;
}
