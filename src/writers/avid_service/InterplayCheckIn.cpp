#include "writers/avid_service/InterplayCheckIn.h"

#include "writers/avid_service/CheckInEndpoint.h"
#include "writers/avid_service/CheckInReply.h"
#include "writers/avid_service/CheckInTexts.h"

#include "base/LogFileName.h"
#include "base/TSYThreadPool.h"
#include "base/TessarayDbg.h"
#include "settings/AtomicSave.h"
#include "utils/PathHelpers.h"

#include "soapAssetsPortBindingProxy.h"

#include <sys/socket.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

namespace {

// An AAF file holds header metadata only: a larger file is not a clip's AAF file.
constexpr std::streamoff kMaxAafBytes = std::streamoff(256) << 20;
// The longest reply the SOAP layer reads.
constexpr uint64_t kMaxReplyBytes = uint64_t(16) << 20;
// A service that stops answering must not hold a pool thread for ever.
constexpr int kConnectTimeoutSeconds = 30;
constexpr int kStallTimeoutSeconds = 120;

std::atomic<unsigned> g_jobCount{0};

constexpr const char* kNotOpened = "file is not opened";

// The whole file; false (logged, with the logged text in `failure`) when it cannot be opened or
// read or is too large.
bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& failure)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        TSY_LOG("%s", kNotOpened);
        failure = kNotOpened;
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxAafBytes) {
        failure = "not sent: not an AAF file of a clip (" + std::to_string(size) + " bytes)";
        TSY_LOG("CheckIn: %s is %s", path.c_str(), failure.c_str());
        return false;
    }
    bytes.resize(size_t(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        TSY_LOG("%s", kNotOpened);
        failure = kNotOpened;
        return false;
    }
    return true;
}

void keepText(unsigned job, const std::string& path, const std::string& text)
{
    QString error;
    if (saveFileAtomically(QString::fromStdString(path), QByteArray::fromStdString(text), &error, true) ==
        SaveResult::Saved)
        TSY_LOG("CheckIn[%u]: wrote %s", job, path.c_str());
    else
        TSY_LOG("CheckIn[%u]: can't write %s: %s", job, path.c_str(), error.toUtf8().constData());
}

bool prepareTls(soap* context)
{
    static std::once_flag initialised;
    std::call_once(initialised, soap_ssl_init);
    // No certificate files named: the system's trusted authorities; the server's certificate
    // and its name must check out.
    return soap_ssl_client_context(context, SOAP_SSL_DEFAULT, nullptr, nullptr, nullptr, nullptr, nullptr) ==
           SOAP_OK;
}

// A SOAP context in MTOM mode, freed with everything it read.
struct SoapContext {
    SoapContext() : context(soap_new1(SOAP_ENC_MTOM)) {}
    ~SoapContext()
    {
        soap_destroy(context);
        soap_end(context);
        soap_free(context);
    }
    SoapContext(const SoapContext&) = delete;
    SoapContext& operator=(const SoapContext&) = delete;
    soap* const context;
};

// Sends the check-in, logs its result code and keeps the reply and the fault text in the job's
// files; returns the result code.
int exchange(unsigned job, const CheckInRequest& request, std::vector<unsigned char>& aaf, std::string& id)
{
    SoapContext holder;
    soap* const context = holder.context;
    context->connect_timeout = kConnectTimeoutSeconds;
    context->send_timeout = kStallTimeoutSeconds;
    context->recv_timeout = kStallTimeoutSeconds;
    context->recv_maxlength = kMaxReplyBytes;
    context->socket_flags = MSG_NOSIGNAL;
    const ReplyCapture capture(context);

    ns3__UserCredentialsType credentials;
    credentials.Username = request.username;
    credentials.Password = request.password;
    ns3__CheckInAAFType checkIn;
    checkIn.InterplayURI = request.uri;
    checkIn.AAF.__ptr = aaf.data();
    checkIn.AAF.__size = int(aaf.size());
    checkIn.AAF.id = id.data();
    ns3__CheckInAAFResponseType response;

    int code = SOAP_OK;
    if (endpointSecurity(request.url) == EndpointSecurity::Tls && !prepareTls(context))
        code = context->error;
    AssetsPortBindingProxy proxy(context);
    if (code == SOAP_OK) {
        proxy.soap_endpoint = request.url.c_str();
        proxy.soap_header(&credentials);
        code = proxy.CheckInAAF(&checkIn, &response);
    }
    TSY_LOG("soap sent with code %d", code);

    const std::string stem =
        getLogFileName("logs\\CheckIn_%04i%02i%02i_%02i%02i%02i") + "_" + std::to_string(job);
    if (response.soap)
        keepText(job, stem + "_errorLog2.txt", keepableText(capture.bytes(), request.password));
    if (code != SOAP_OK) {
        std::ostringstream fault;
        soap_stream_fault(context, fault);
        keepText(job, stem + "_errorLog.txt", keepableText(fault.str(), request.password));
    }
    return code;
}

// What the pool thread runs: the request and whom to tell.
struct CheckInJob {
    std::unique_ptr<CheckInRequest> request;
    CheckInDone done;
};

void runCheckInJob(void* argument)
{
    const std::unique_ptr<CheckInJob> job(static_cast<CheckInJob*>(argument));
    const CheckInResult result = checkInWorker(std::move(job->request));
    if (job->done)
        job->done(result);
}

} // namespace

void startCheckIn(TSYThreadPool& pool, const std::string& aafPath, const std::string& username,
                  const std::string& password, const std::string& url, const std::string& uri, CheckInDone done)
{
    auto job = std::make_unique<CheckInJob>(CheckInJob{
        std::make_unique<CheckInRequest>(CheckInRequest{aafPath, username, password, url, uri}), std::move(done)});
    pool.acquire()->run(job.release(), &runCheckInJob);
}

CheckInResult checkInWorker(std::unique_ptr<CheckInRequest> request)
{
    const unsigned job = ++g_jobCount;
    std::string trimmed = request->aafPath;
    trimString(trimmed);
    std::vector<unsigned char> aaf;
    CheckInResult result;
    if (!readWholeFile(request->aafPath, aaf, result.text))
        return result;
    if (endpointSecurity(request->url) == EndpointSecurity::Refused) {
        result.text = "not sent: the service address must use https, or http to this machine";
        TSY_LOG("CheckIn[%u]: %s %s", job, trimmed.c_str(), result.text.c_str());
        return result;
    }
    std::string id = attachmentId(trimmed);
    TSY_LOG("CheckIn[%u]: sending %s as %s", job, trimmed.c_str(), id.c_str());
    const int code = exchange(job, *request, aaf, id);
    result.checkedIn = code == SOAP_OK;
    result.text = "soap sent with code " + std::to_string(code);
    return result;
}
