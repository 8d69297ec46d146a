// Check-in of an AAF file to a stand-in asset service on 127.0.0.1: what the request carries on
// the wire (read here with the test's own multipart and XML reading), what is logged and kept in
// the log folder for success and for each kind of failure, the addresses that may carry the
// credentials, and that neither the password nor a change to the recording ever shows.

#include "LoopbackSoapServer.h"
#include "MtomRequest.h"
#include "UntrustedTlsServer.h"

#include "writers/avid_service/CheckInEndpoint.h"
#include "writers/avid_service/CheckInTexts.h"
#include "writers/avid_service/InterplayCheckIn.h"

#include "base/TSYThreadPoolImpl.h"

#include "../../support/LogCapture.h"
#include "../../support/TempFolder.h"
#include "../../support/Waiting.h"

#include <stdsoap2.h>

#include <gmock/gmock.h>

#include <filesystem>
#include <future>

using testing::HasSubstr;
using testing::Not;

namespace {

constexpr const char* kUser = "editor1";
constexpr const char* kPassword = "Secr3t-Pa55";
constexpr const char* kFolder = "interplay://Workgroup/Projects/Daily";

const std::string kOkReply = httpReply(
    "200 OK", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
              "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ns3=\"urn:tessaray:assets:types\">"
              "<SOAP-ENV:Body><ns3:CheckInAAFResponse><ns3:Result>checked in</ns3:Result>"
              "</ns3:CheckInAAFResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>");
const std::string kFaultReply = httpReply(
    "500 Internal Server Error",
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
    "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><SOAP-ENV:Fault>"
    "<faultcode>SOAP-ENV:Server</faultcode><faultstring>Bad folder</faultstring>"
    "</SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>");

// AAF bytes with what a careless reader would take for text ends and part boundaries.
std::vector<uint8_t> aafBytes()
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 5000; ++i)
        bytes.push_back(uint8_t(i * 7 + (i >> 8)));
    const std::string tricky = "\r\n--\0cid:\r\n\r\n";
    bytes.insert(bytes.begin() + 100, tricky.begin(), tricky.end());
    return bytes;
}

// A closed loopback port: listened on for a moment, then let go.
std::string closedPortUrl()
{
    uint16_t port = 0;
    ::close(listenOnLoopback(port));
    return "http://127.0.0.1:" + std::to_string(port) + "/services/Assets";
}

// The working folder of one test, with the log folder below it and one AAF file of a recording.
class CheckInTest : public testing::Test {
protected:
    void SetUp() override { placeAaf("media/take.aaf"); }

    void placeAaf(const std::string& relative)
    {
        m_aafPath = relative;
        std::filesystem::create_directories(std::filesystem::path(m_root / relative).parent_path());
        writeFileBytes(m_root / relative, aafBytes());
    }

    CheckInResult checkIn(const std::string& url) { return checkIn(m_aafPath, url); }
    CheckInResult checkIn(const std::string& aafPath, const std::string& url)
    {
        return checkInWorker(
            std::make_unique<CheckInRequest>(CheckInRequest{aafPath, kUser, kPassword, url, kFolder}));
    }

    // The text of the one kept file whose name ends with `suffix`; empty when there is none.
    std::string keptFile(const std::string& suffix) const
    {
        std::string text;
        int found = 0;
        for (const auto& entry : logFiles()) {
            const std::string name = entry.filename().string();
            if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                text = readFileText(entry.string());
                ++found;
            }
        }
        EXPECT_LE(found, 1) << suffix;
        return text;
    }

    std::vector<std::filesystem::path> logFiles() const
    {
        std::vector<std::filesystem::path> files;
        std::error_code none;
        for (const auto& entry : std::filesystem::directory_iterator(m_root / "logs", none))
            files.push_back(entry.path());
        return files;
    }

    // Neither the log lines nor any kept file holds the password; the recording is as it was.
    void expectSafeOutcome(const std::string& logged) const
    {
        EXPECT_THAT(logged, Not(HasSubstr(kPassword)));
        for (const auto& file : logFiles()) {
            EXPECT_THAT(readFileText(file.string()), Not(HasSubstr(kPassword))) << file;
            EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
                << file;
        }
        EXPECT_EQ(readFileBytes(m_root / m_aafPath), aafBytes());
        size_t files = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(m_root / m_aafPath).parent_path()))
            ++files;
        EXPECT_EQ(files, 1u) << "nothing written beside the recording";
    }

    TempFolder m_root;
    WorkingFolderScope m_inRoot{m_root.path()};
    std::string m_aafPath;
};

// ---------------------------------------------------------------------------------------------

struct SentCase {
    const char* name;
    const char* aafPath;    // relative to the working folder, as given to the check-in
    const char* href;       // the envelope's reference to the attachment
    const char* contentId;  // the attachment's Content-ID header
};

class CheckInSent : public CheckInTest, public testing::WithParamInterface<SentCase> {
protected:
    void SetUp() override { placeAaf(GetParam().aafPath); }
};

TEST_P(CheckInSent, CarriesTheCredentialsFolderAndFileAndKeepsTheReply)
{
    LoopbackSoapServer server(kOkReply);
    LogCapture log;
    const CheckInResult result = checkIn(server.url());
    const std::string logged = log.text();
    EXPECT_TRUE(result.checkedIn);
    EXPECT_EQ(result.text, "soap sent with code 0");

    ASSERT_EQ(server.requests().size(), 1u);
    const MtomRequest request = parseMtomRequest(server.requests().front());
    EXPECT_EQ(request.requestLine, "POST /services/Assets HTTP/1.1");
    const std::string contentType = request.headers.get("content-type");
    EXPECT_THAT(contentType, HasSubstr("multipart/related"));
    EXPECT_EQ(headerParameter(contentType, "type"), "application/xop+xml");
    EXPECT_EQ(request.headers.get("soapaction"), "\"\"");
    ASSERT_EQ(request.parts.size(), 2u);

    // The root part: the envelope, with the credentials in the header and the file by reference.
    const MimePart& root = request.parts[0];
    EXPECT_EQ(root.headers.get("content-id"), headerParameter(contentType, "start"));
    EXPECT_THAT(root.headers.get("content-type"), HasSubstr("application/xop+xml"));
    pugi::xml_document envelope;
    ASSERT_TRUE(envelope.load_string(root.body.c_str())) << root.body;
    const pugi::xml_node credentials = elementAt(envelope, "Envelope/Header/UserCredentials");
    EXPECT_EQ(namespaceOf(credentials), "urn:tessaray:assets:types");
    EXPECT_STREQ(credentials.child_value("ns3:Username"), kUser);
    EXPECT_STREQ(credentials.child_value("ns3:Password"), kPassword);
    const pugi::xml_node checkInElement = elementAt(envelope, "Envelope/Body/CheckInAAF");
    EXPECT_EQ(namespaceOf(checkInElement), "urn:tessaray:assets:types");
    std::vector<std::string> children;
    for (const pugi::xml_node child : checkInElement.children())
        children.push_back(child.name());
    EXPECT_THAT(children, testing::ElementsAre("ns3:InterplayURI", "ns3:AAF")); // nothing else is sent
    EXPECT_STREQ(checkInElement.child_value("ns3:InterplayURI"), kFolder);
    const pugi::xml_node include = elementAt(envelope, "Envelope/Body/CheckInAAF/AAF/Include");
    EXPECT_EQ(namespaceOf(include), "http://www.w3.org/2004/08/xop/include");
    EXPECT_STREQ(include.attribute("href").value(), GetParam().href);

    // The attachment: the file's exact bytes under the id the reference names, and no header
    // that a file name could have added.
    const MimePart& attachment = request.parts[1];
    EXPECT_EQ(attachment.headers.get("content-id"), GetParam().contentId);
    EXPECT_EQ(attachment.headers.fields.size(), 2u) << "Content-ID and Content-Transfer-Encoding only";
    EXPECT_EQ(std::vector<uint8_t>(attachment.body.begin(), attachment.body.end()), aafBytes());

    EXPECT_THAT(logged, HasSubstr("soap sent with code 0"));
    EXPECT_THAT(keptFile("_errorLog2.txt"), HasSubstr("checked in"));
    EXPECT_EQ(keptFile("_errorLog.txt"), "");
    expectSafeOutcome(logged);
}

INSTANTIATE_TEST_SUITE_P(
    Names, CheckInSent,
    testing::Values(SentCase{"Plain", "media/take.aaf", "cid:take.aaf", "<take.aaf>"},
                    // the name after a backslash, as in a stored "D:\media\take.aaf"
                    SentCase{"Backslash", "media/D:\\media\\take.aaf", "cid:take.aaf", "<take.aaf>"},
                    // blanks and tabs at the ends belong to the file's name, not to the id
                    SentCase{"TrailingBlanks", "media/take.aaf \t", "cid:take.aaf", "<take.aaf>"},
                    SentCase{"LeadingBlanks", "  /media/take.aaf", "cid:take.aaf", "<take.aaf>"},
                    SentCase{"Blank", "media/take one.aaf", "cid:take%20one.aaf", "<take%20one.aaf>"},
                    SentCase{"LineBreak", "media/take\r\nX-Injected: 1.aaf", "cid:take%0D%0AX-Injected%3A%201.aaf",
                             "<take%0D%0AX-Injected%3A%201.aaf>"}),
    [](const testing::TestParamInfo<SentCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------

enum class Peer { Reply, ClosedPort, Multicast };

struct FailureCase {
    const char* name;
    Peer peer;
    const char* reply; // the stand-in's answer (Peer::Reply)
    int code;
    const char* faultText;
    bool replyKept;
};

class CheckInFailure : public CheckInTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(CheckInFailure, LogsTheCodeAndKeepsTheFault)
{
    const FailureCase& failure = GetParam();
    LoopbackSoapServer server(failure.reply ? failure.reply : "");
    std::string url;
    switch (failure.peer) {
    case Peer::Reply: url = server.url(); break;
    case Peer::ClosedPort: url = closedPortUrl(); break;
    // The kernel refuses a TCP connection to a multicast address at once: nothing leaves the machine.
    case Peer::Multicast: url = "https://224.0.0.1/services/Assets"; break;
    }
    LogCapture log;
    const CheckInResult result = checkIn(url);
    const std::string logged = log.text();

    EXPECT_FALSE(result.checkedIn);
    EXPECT_EQ(result.text, "soap sent with code " + std::to_string(failure.code));
    EXPECT_THAT(logged, HasSubstr("soap sent with code " + std::to_string(failure.code)));
    EXPECT_THAT(keptFile("_errorLog.txt"), HasSubstr(failure.faultText));
    if (failure.replyKept)
        EXPECT_THAT(keptFile("_errorLog2.txt"), HasSubstr(failure.faultText));
    else
        EXPECT_EQ(keptFile("_errorLog2.txt"), "");
    expectSafeOutcome(logged);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CheckInFailure,
    testing::Values(FailureCase{"SoapFault", Peer::Reply, kFaultReply.c_str(), SOAP_SVR_FAULT, "Bad folder", true},
                    FailureCase{"HttpError", Peer::Reply,
                                "HTTP/1.1 404 Not Found\r\nContent-Length: 15\r\nConnection: close\r\n\r\n"
                                "no such service",
                                404, "404", true},
                    FailureCase{"Refused", Peer::ClosedPort, nullptr, SOAP_TCP_ERROR, "Connection refused", false},
                    FailureCase{"Unreachable", Peer::Multicast, nullptr, SOAP_TCP_ERROR, "connect failed", false}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------

struct NotSentCase {
    const char* name;
    bool aafThere;
    const char* url; // nullptr: the stand-in's
    const char* logged;
};

class CheckInNotSent : public CheckInTest, public testing::WithParamInterface<NotSentCase> {};

TEST_P(CheckInNotSent, SendsNothingAndKeepsNothing)
{
    LoopbackSoapServer server(kOkReply);
    LogCapture log;
    const CheckInResult result =
        checkIn(GetParam().aafThere ? m_aafPath : "media/missing.aaf", GetParam().url ? GetParam().url : server.url());
    const std::string logged = log.text();

    EXPECT_FALSE(result.checkedIn);
    EXPECT_THAT(result.text, HasSubstr(GetParam().logged));
    EXPECT_THAT(logged, HasSubstr(GetParam().logged));
    EXPECT_THAT(logged, Not(HasSubstr("soap sent")));
    EXPECT_EQ(server.answered(), 0u);
    EXPECT_TRUE(logFiles().empty());
    expectSafeOutcome(logged);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, CheckInNotSent,
    testing::Values(NotSentCase{"MissingFile", false, nullptr, "file is not opened"},
                    // plain http leaves the machine: the password would travel in clear
                    NotSentCase{"PlainHttpElsewhere", true, "http://192.0.2.7/services/Assets", "not sent"},
                    // without an address the SOAP layer would write the request to standard output
                    NotSentCase{"NoAddress", true, "", "not sent"},
                    NotSentCase{"OtherScheme", true, "ftp://127.0.0.1/services/Assets", "not sent"}),
    [](const testing::TestParamInfo<NotSentCase>& info) { return std::string(info.param.name); });

TEST_F(CheckInTest, RefusesAServerWhoseCertificateNoAuthoritySigned)
{
    UntrustedTlsServer server;
    LogCapture log;
    const CheckInResult result = checkIn(server.url());
    const std::string logged = log.text();

    EXPECT_FALSE(result.checkedIn);
    EXPECT_THAT(logged, HasSubstr("soap sent with code " + std::to_string(SOAP_SSL_ERROR)));
    EXPECT_THAT(keptFile("_errorLog.txt"), HasSubstr("certificate verify failed"));
    EXPECT_EQ(server.received(), "") << "nothing may be sent before the certificate checks out";
    expectSafeOutcome(logged);
}

TEST_F(CheckInTest, RunsOnAPoolThreadWithoutTheCallerWaitingAndTellsTheOutcomeAsItEnds)
{
    LoopbackSoapServer server(kOkReply);
    std::promise<CheckInResult> done;
    std::future<CheckInResult> told = done.get_future();
    {
        TSYThreadPoolImpl pool(1);
        startCheckIn(pool, m_aafPath, kUser, kPassword, server.url(), kFolder,
                     [&](const CheckInResult& result) { done.set_value(result); });
        ASSERT_EQ(told.wait_for(kMustSucceed), std::future_status::ready);
        EXPECT_EQ(told.get().text, "soap sent with code 0");
        EXPECT_FALSE(keptFile("_errorLog2.txt").empty()) << "kept before the caller is told";
    } // the pool waits for its job to end
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_THAT(server.requests().front(), HasSubstr(kFolder));
}

// ---------------------------------------------------------------------------------------------

TEST(CheckInEndpoint, CredentialsGoOnlyOverTlsOrToThisMachine)
{
    const struct {
        const char* url;
        EndpointSecurity expected;
    } cases[] = {
        {"https://assets.example.com/services/Assets", EndpointSecurity::Tls},
        {"HTTPS://Assets.Example.com:8443/services/Assets", EndpointSecurity::Tls},
        {"http://127.0.0.1:8080/services/Assets", EndpointSecurity::Loopback},
        {"http://127.9.9.9/services/Assets", EndpointSecurity::Loopback},
        {"http://LOCALHOST/services", EndpointSecurity::Loopback},
        {"http://[::1]:8080/services/Assets", EndpointSecurity::Loopback},
        {"http://192.0.2.7/services/Assets", EndpointSecurity::Refused},
        {"http://127.0.0.1.example.com/services/Assets", EndpointSecurity::Refused},
        {"http://localhost.example.com/", EndpointSecurity::Refused},
        {"http://[::2]/", EndpointSecurity::Refused},
        {"http://user@127.0.0.1/services/Assets", EndpointSecurity::Refused},
        {"https://user:word@assets.example.com/", EndpointSecurity::Refused},
        {"ftp://127.0.0.1/services/Assets", EndpointSecurity::Refused},
        {"https:///services/Assets", EndpointSecurity::Refused},
        {"127.0.0.1/services/Assets", EndpointSecurity::Refused},
        {"", EndpointSecurity::Refused},
    };
    for (const auto& c : cases)
        EXPECT_EQ(endpointSecurity(c.url), c.expected) << c.url;
}

TEST(CheckInTexts, AttachmentIdAndKeptText)
{
    EXPECT_EQ(attachmentId("D:\\media\\take.aaf"), "cid:take.aaf");
    EXPECT_EQ(attachmentId("D:/media/take.aaf"), "cid:take.aaf");
    EXPECT_EQ(attachmentId("/m/t\xC3\xA0ke~1_a-b.aaf"), "cid:t%C3%A0ke~1_a-b.aaf");
    EXPECT_EQ(attachmentId("/m/a<b>@\"%.aaf"), "cid:a%3Cb%3E%40%22%25.aaf");

    EXPECT_EQ(keepableText(std::string("reply\0after", 11), ""), "reply");
    EXPECT_EQ(keepableText("user pw and pw again", "pw"), "user ******** and ******** again");
}

} // namespace
