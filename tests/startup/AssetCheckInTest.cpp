// The asset-service check-in as the start-up installs it: a clip meant for the service, finished
// by the toolkit's writer or by the OP-Atom writer, reaches a stand-in service on 127.0.0.1 with
// the project's folder and login and the AAF file as it lies beside the media; the outcome
// comes back to the GUI thread for the operator; the password shows in no log line and no
// message, and nothing of the check-in is left behind. Then which project's settings a clip
// takes, and where the interface tells the outcome.

#include "TestApplication.h"

#include "../support/LogCapture.h"
#include "../support/TempFolder.h"
#include "../support/Waiting.h"
#include "../writers/InsertFixtures.h"
#include "../writers/avid_service/LoopbackSoapServer.h"
#include "../writers/avid_service/MtomRequest.h"
#include "../writers/opatom/OPAtomClipFixture.h"

#include "base/TSYThreadPoolImpl.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/models/LogEntryModel.h"
#include "settings/InterplaySettings.h"
#include "settings/ProjectSettings.h"
#include "startup/AssetCheckIn.h"
#include "startup/AssetCheckInHost.h"
#include "writers/avid/TessarayAvidMXFWriter.h"
#include "writers/opatom/TessarayOPAtomWriter.h"

#include <QApplication>
#include <QThread>

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

using testing::HasSubstr;
using testing::Not;

namespace fs = std::filesystem;

namespace {

// The folder and user stand both in the project's settings and in the clip's parameters. The
// password is put into the settings alone, so a request that carries it must have drawn on them.
constexpr const char* kUser = "editor1";
constexpr const char* kPassword = "Secr3t-Pa55";
constexpr const char* kFolder = "Workgroup/Projects/Daily";
constexpr int kFrames = 3;

// The expected outcome hangs on this object's address: the test compares clip.reply with
// &kAccepted, not the text. A second accepting reply would be taken for a refusal until those
// comparisons are widened.
const std::string kAccepted = httpReply(
    "200 OK", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
              "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ns3=\"urn:tessaray:assets:types\">"
              "<SOAP-ENV:Body><ns3:CheckInAAFResponse><ns3:Result>checked in</ns3:Result>"
              "</ns3:CheckInAAFResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>");
// Content-Length has to match the body: "no such service" is 15 bytes.
const std::string kNotFound =
    "HTTP/1.1 404 Not Found\r\nContent-Length: 15\r\nConnection: close\r\n\r\nno such service";

// The system's temporary folder, pointed at a folder of the test while it lives.
class TemporaryFolderScope {
public:
    explicit TemporaryFolderScope(const std::string& folder)
    {
        // The old value is copied before setenv runs, because the pointer from getenv may no
        // longer hold after the environment changes.
        if (const char* old = std::getenv("TMPDIR"))
            m_old = old;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolderScope()
    {
        if (m_old)
            ::setenv("TMPDIR", m_old->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    // Empty optional means that TMPDIR was not set at all, in which case the destructor removes
    // it. A variable that was set to an empty string comes back as an empty string.
    std::optional<std::string> m_old;
};

// Frame rate and quality change together with the wrapper: an MXFInterplay clip gets 50 fps with
// quality 1010, any other wrapper 59.94 fps with quality 1008.
TessarayEncoderParams serviceClipParams(int32_t wrapper)
{
    TessarayEncoderParams params;
    params.resolution = TsyResolution::HD720p;
    params.frameRate = wrapper == TsyWrapper::MXFInterplay ? TsyRate::Fps50 : TsyRate::Fps59_94;
    params.codec = TsyCodec::DNxHD;
    params.quality = wrapper == TsyWrapper::MXFInterplay ? 1010 : 1008;
    params.pixelFormat = TsyPixelFormat::YUV8;
    params.wrapper = wrapper;
    params.useMxfClipFolders = true;
    params.tapeName = "TAPE 7";
    params.ewcEnabled = true;
    params.interplayUrl = "http://127.0.0.1/recorded-with";
    params.interplayUri = kFolder;
    params.interplayUsername = kUser;
    return params;
}

// One record for each call of host.tell. The thread has to be compared inside the callback, as it
// can't be found out afterwards.
struct Told {
    bool checkedIn;
    QString message;
    bool onGuiThread;
};

struct ClipCase {
    const char* name;
    int32_t wrapper;
    // Points at one of the two replies above; its address also decides whether the test expects
    // success or failure.
    const std::string* reply;
    const char* aafName;     // as the writer names it beside the media
    // When false, the request handed to settingsFor must have an empty folder and user, though the
    // clip's parameters hold both.
    bool fieldsCarried;      // the clip names its service settings to the check-in
    const char* told;
};

class FinishedClip : public testing::TestWithParam<ClipCase> {};

// Runs a whole clip through a real writer, then checks each station in turn: what settingsFor was
// asked, what the server received, what the operator was told, what was logged and what is left on
// disk.
TEST_P(FinishedClip, ReachesTheServiceWithTheProjectsFolderAndLoginAndTheOperatorHearsOfIt)
{
    const ClipCase& clip = GetParam();
    widgetApplication();
    TempFolder root;
    WorkingFolderScope inRoot(root.path());
    fs::create_directories(root / "logs");
    fs::create_directories(root / "tmp");
    // Set before the writer and the check-in start, so that temporary files land in a folder that
    // begins empty. The last check of the test relies on that.
    TemporaryFolderScope temporary(root / "tmp");
    LoopbackSoapServer server(*clip.reply);

    // The settings, both records and the host are declared before the pool, so they are destroyed
    // after it. Jobs of the pool work with callbacks that refer to them.
    InterplaySettings settings;
    settings.setUrl(QString::fromStdString(server.url()));
    settings.setUri(kFolder);
    settings.setUsername(kUser);
    settings.setPassword(kPassword);
    std::vector<AmtCheckInRequest> asked;
    std::vector<Told> told;
    CheckInHost host;
    // Keeps a copy of the request for the checks below and answers with a pointer to the local
    // settings, which therefore have to outlive the jobs.
    host.settingsFor = [&](const AmtCheckInRequest& request) {
        asked.push_back(request);
        return &settings;
    };
    host.tell = [&](bool checkedIn, const QString& message) {
        told.push_back({checkedIn, message, QThread::currentThread() == qApp->thread()});
    };
    TSYThreadPoolImpl pool(2);
    LogCapture log;
    std::string aafPath;
    {
        // Has to exist before the writer is made, because a writer keeps the check-in it finds at
        // its construction. The block ends its life only after the job is done.
        const AssetCheckIn checkIn(pool, host);
        std::shared_ptr<TessarayMediaFileWriter> writer;
        if (clip.wrapper == TsyWrapper::MXFInterplay)
            writer = std::make_shared<TessarayAvidMXFWriter>();
        else
            writer = std::make_shared<TessarayOPAtomWriter>(true);
        ASSERT_TRUE(writer->open(root / "media/Take1", serviceClipParams(clip.wrapper)));
        DnxFrames pictures;
        ASSERT_TRUE(pictures.ready());
        // Three frames, numbered 0 to 2; the same number serves as the frame field of the
        // timecode.
        for (int f = 0; f < kFrames; ++f) {
            Bytes coded = pictures.frame(f);
            int32_t bytes = 0;
            ASSERT_TRUE(writer->writeFrame(uint32_t(f), pictureBuffer(coded), nullptr,
                                           TessarayTimecode(1, 0, 0, f, false, 25), bytes));
        }
        // Closing finishes the clip and starts the check-in; no line of the test calls the
        // check-in itself.
        writer->close();
        // The clip's name serves as folder and as file stem: media/Take1 gives
        // media/Take1/Take1.AAF for the toolkit and media/Take1/Take1.aaf for OP-Atom.
        aafPath = root / (std::string("media/Take1/") + clip.aafName);
        ASSERT_TRUE(fs::exists(aafPath));
        // The outcome travels through the event loop of the GUI thread. Without processEvents in
        // the condition it would not be delivered, and the wait would run out.
        EXPECT_TRUE(spinUntil([&] {
            QCoreApplication::processEvents();
            return !told.empty();
        }));
        // The outcome can arrive while the job is still ending. Waiting for an idle pool lets the
        // job drop its copy of the AAF file and write its last log lines before either is checked.
        ASSERT_TRUE(pool.waitIdle(kMustSucceedMs));
    }
    const std::string logged = log.text();

    ASSERT_EQ(asked.size(), 1u);
    // Only the file name is compared, so the test doesn't settle which folder the request's path
    // names.
    EXPECT_EQ(fs::path(asked[0].aafPath).filename(), clip.aafName);
    EXPECT_EQ(asked[0].serviceFolder, clip.fieldsCarried ? kFolder : "");
    EXPECT_EQ(asked[0].user, clip.fieldsCarried ? kUser : "");

    ASSERT_EQ(server.requests().size(), 1u);
    const MtomRequest request = parseMtomRequest(server.requests().front());
    // The first part is the SOAP envelope and the second the AAF file. Both are indexed below,
    // hence the assertion.
    ASSERT_EQ(request.parts.size(), 2u);
    pugi::xml_document envelope;
    ASSERT_TRUE(envelope.load_string(request.parts[0].body.c_str())) << request.parts[0].body;
    // pugixml returns an empty string for a child that isn't there, so an absent element shows up
    // as a failed comparison and not as a crash.
    EXPECT_STREQ(elementAt(envelope, "Envelope/Body/CheckInAAF").child_value("ns3:InterplayURI"), kFolder);
    const pugi::xml_node credentials = elementAt(envelope, "Envelope/Header/UserCredentials");
    EXPECT_STREQ(credentials.child_value("ns3:Username"), kUser);
    EXPECT_STREQ(credentials.child_value("ns3:Password"), kPassword);
    EXPECT_EQ(request.parts[1].headers.get("content-id"), std::string("<") + clip.aafName + ">");
    // Comparing all bytes, and not only the size, also catches a file that was sent before the
    // writer had finished changing it.
    const Bytes sent(request.parts[1].body.begin(), request.parts[1].body.end());
    EXPECT_EQ(sent, readFileBytes(aafPath)) << "the final AAF file, as it lies beside the media";

    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].checkedIn, clip.reply == &kAccepted);
    // For the refused toolkit clip this gives "Check-in of Take1.AAF: soap sent with code 404".
    EXPECT_EQ(told[0].message.toStdString(), std::string("Check-in of ") + clip.aafName + ": " + clip.told);
    EXPECT_TRUE(told[0].onGuiThread);
    EXPECT_THAT(logged, HasSubstr(std::string("soap sent with code ") + (clip.reply == &kAccepted ? "0" : "404")));
    EXPECT_THAT(logged, Not(HasSubstr(kPassword)));
    EXPECT_TRUE(fs::is_empty(root / "tmp")) << "the copy sent goes with its job";
}

// The name of a case becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Writers, FinishedClip,
    testing::Values(
        // The toolkit moves the AAF file beside the media as soon as the clip is closed.
        ClipCase{"ToolkitClip", TsyWrapper::MXFInterplay, &kAccepted, "Take1.AAF", false, "soap sent with code 0"},
        ClipCase{"ToolkitClipRefused", TsyWrapper::MXFInterplay, &kNotFound, "Take1.AAF", false,
                 "soap sent with code 404"},
        ClipCase{"OPAtomClip", TsyWrapper::AvidMXF, &kAccepted, "Take1.aaf", true, "soap sent with code 0"}),
    [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

// Calls the installed check-in directly with a path at which no file was made. The settings must
// not be asked for, which the counter proves by staying at 0.
TEST(AssetCheckIn, AnAafFileThatCannotBeReadIsToldWithoutAskingForSettings)
{
    widgetApplication();
    TempFolder root;
    TSYThreadPoolImpl pool(1);
    int asked = 0;
    std::vector<Told> told;
    CheckInHost host;
    host.settingsFor = [&](const AmtCheckInRequest&) -> const InterplaySettings* {
        ++asked;
        return nullptr;
    };
    host.tell = [&](bool checkedIn, const QString& message) {
        told.push_back({checkedIn, message, QThread::currentThread() == qApp->thread()});
    };
    const AssetCheckIn checkIn(pool, host);
    // The error code comes back from the call at once, while the message for the operator still
    // needs the event loop below.
    EXPECT_EQ(installedAmtCheckIn()({root / "media/gone.aaf", "", "", ""}), kAmtErrorBadClip);
    EXPECT_TRUE(spinUntil([&] {
        QCoreApplication::processEvents();
        return !told.empty();
    }));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_FALSE(told[0].checkedIn);
    EXPECT_EQ(told[0].message, "Check-in of gone.aaf: file is not opened");
    EXPECT_TRUE(told[0].onGuiThread);
    EXPECT_EQ(asked, 0);
}

// Separates two effects of destroying the AssetCheckIn: the installed function becomes empty, and
// a copy taken earlier can still be called but answers with an error.
TEST(AssetCheckIn, ClipsClosedOnceItIsGoneAreNotCheckedIn)
{
    widgetApplication();
    TSYThreadPoolImpl pool(1);
    AmtCheckIn installed;
    {
        CheckInHost host;
        host.settingsFor = [](const AmtCheckInRequest&) -> const InterplaySettings* { return nullptr; };
        host.tell = [](bool, const QString&) {};
        const AssetCheckIn checkIn(pool, host);
        installed = installedAmtCheckIn();
        ASSERT_TRUE(installed);
    }
    EXPECT_FALSE(installedAmtCheckIn());
    TempFolder root;
    // A readable file of 100 bytes, so the result below can't stem from a file that fails to open,
    // which gives kAmtErrorBadClip.
    const std::string aaf = root / "Take1.aaf";
    writeFileBytes(aaf, Bytes(100, 7));
    // A writer made before keeps the check-in it was made with.
    EXPECT_EQ(installed({aaf, "", "", ""}), kAmtErrorCheckInNotConfigured);
}

// ---------------------------------------------------------------------------------------------

ChannelUIManager* addChannel(UIManager& ui, const char* url, const char* folder, const char* user)
{
    // The count is read before the channel is added, so the channels get 0, 1 and 2 in the order
    // of the calls.
    auto* channel = new ChannelUIManager(ChannelUIManager::Single, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         ui.count(), &ui);
    ui.addChannel(channel);
    // The setters change the channel's own settings object, whose address the lookup test expects
    // back.
    InterplaySettings* settings = channel->projectSettingsObject()->interplaySettings();
    settings->setUrl(url);
    settings->setUri(folder);
    settings->setUsername(user);
    return channel;
}

TEST(AssetCheckInHost, TakesTheSettingsOfTheProjectTheClipNamesTheCurrentChannelsFirst)
{
    widgetApplication();
    TempFolder root;
    WorkingFolderScope inRoot(root.path());
    // Each channel with a project of its own.
    std::ofstream("prefs.ini") << "[prefs]\nproject_name=News\nproject_name_1=Sport\nproject_name_2=Late\n";
    UIManager ui;
    // Made while there is no channel yet. The later lookups find channels added since, so the host
    // has to search the UIManager at each call and not keep a list from the start.
    const CheckInHost host = checkInHost(ui);
    EXPECT_EQ(host.settingsFor({"/m/a.aaf", "", "", ""}), nullptr) << "no channel, no project";
    std::vector<ChannelUIManager*> channels{addChannel(ui, "https://a.example/services", "News", "anna"),
                                            addChannel(ui, "https://b.example/services", "Sport", "ben"),
                                            addChannel(ui, "https://b.example/services", "Sport", "bea")};
    ui.start();
    // Channel 2 shares its URL and folder with channel 1 and comes after it, so being preferred
    // can't be the result of list order.
    ui.setCurrentChannelByIndex(2);
    // An empty field fits any project, and the filled ones must all fit the same project. The
    // second URL alone fits channels 1 and 2 and yields 2, the current one; with user "ben" only 1
    // is left. That URL with folder "News" yields none, since no single channel has both.
    const struct {
        const char* url;
        const char* folder;
        const char* user;
        int channel; // -1: none fits
    } cases[] = {
        {"", "", "", 2},
        {"https://a.example/services", "News", "anna", 0},
        {"https://b.example/services", "", "", 2},
        {"https://b.example/services", "Sport", "ben", 1},
        {"https://b.example/services", "Sport", "bea", 2},
        {"", "News", "", 0},
        {"https://b.example/services", "News", "", -1},
        {"https://c.example/services", "", "", -1},
    };
    for (const auto& c : cases) {
        const InterplaySettings* expected =
            c.channel < 0 ? nullptr : channels[size_t(c.channel)]->projectSettingsObject()->interplaySettings();
        // Compares addresses: the answer must be the channel's own object, not an equal copy.
        EXPECT_EQ(host.settingsFor({"/m/a.aaf", c.url, c.folder, c.user}), expected)
            << c.url << " " << c.folder << " " << c.user;
    }
    ui.stop();
}

TEST(AssetCheckInHost, TellsACheckedInClipInAnInformationBoxAndAFailureInTheLogAndAnErrorBox)
{
    widgetApplication();
    TempFolder root;
    WorkingFolderScope inRoot(root.path());
    UIManager ui;
    const CheckInHost host = checkInHost(ui);
    // The channel is added for its log; its service settings stay empty, as telling an outcome
    // doesn't need them.
    const LogEntryModel* log = addChannel(ui, "", "", "")->loggerModel();
    const struct {
        bool checkedIn;
        PopupBox::NotificationType box;
    } cases[] = {{true, PopupBox::TYPE_CONFIRM}, {false, PopupBox::TYPE_ERROR}};
    for (const auto& c : cases) {
        const QString message =
            QStringLiteral("Check-in of Take1.AAF: soap sent with code %1").arg(c.checkedIn ? 0 : 4);
        // Counted anew for each case, so the check is on growth: no new entry for a success, one
        // for a failure.
        const int entries = log->rowCount();
        host.tell(c.checkedIn, message);
        // Both cases use the same UIManager, so the failure's box has to take the place of the
        // earlier success's box.
        ASSERT_NE(ui.popupNotifier()->popup(), nullptr);
        EXPECT_EQ(ui.popupNotifier()->popup()->message(), message);
        EXPECT_EQ(ui.popupNotifier()->popup()->type(), c.box);
        EXPECT_EQ(log->rowCount(), entries + (c.checkedIn ? 0 : 1));
        if (!c.checkedIn) {
            ASSERT_NE(log->unread(), nullptr);
            EXPECT_EQ(log->unread()->message(), message);
            EXPECT_EQ(log->unread()->type(), LogEntry::Error);
        }
    }
}

} // namespace
