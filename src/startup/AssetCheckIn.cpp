#include "startup/AssetCheckIn.h"

#include "base/TessarayDbg.h"
#include "settings/InterplaySettings.h"
#include "utils/PathHelpers.h"
#include "writers/avid_service/InterplayCheckIn.h"

#include <QMetaObject>

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

namespace {

// A copy of a clip's AAF file under the file's own name (the service sees that name), in an
// owner-only folder of its own that goes with the copy.
class AafCopy {
public:
    // Null when the file cannot be copied.
    static std::shared_ptr<AafCopy> of(const std::string& aafPath, const std::string& name)
    {
        std::error_code error;
        const fs::path base = fs::temp_directory_path(error);
        std::string folder = (base / "tsycheckinXXXXXX").string();
        if (error || name.empty() || !mkdtemp(folder.data()))
            return nullptr;
        std::shared_ptr<AafCopy> copy(new AafCopy(folder, folder + "/" + name));
        if (!fs::copy_file(aafPath, copy->m_path, error))
            return nullptr;
        return copy;
    }
    ~AafCopy()
    {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    AafCopy(const AafCopy&) = delete;
    AafCopy& operator=(const AafCopy&) = delete;

    const std::string& path() const { return m_path; }

private:
    AafCopy(std::string folder, std::string path) : m_folder(std::move(folder)), m_path(std::move(path)) {}

    const std::string m_folder;
    const std::string m_path;
};

QString operatorMessage(const std::string& name, const std::string& outcome)
{
    return QStringLiteral("Check-in of %1: %2").arg(QString::fromStdString(name), QString::fromStdString(outcome));
}

} // namespace

struct AssetCheckInState {
    std::mutex mutex;
    QObject* context = nullptr; // null once the check-in is taken away
    TSYThreadPool* pool = nullptr;
    CheckInHost host;

    // Has `call` run on the GUI thread; false (nothing done) once the check-in is taken away.
    bool post(std::function<void()> call)
    {
        std::lock_guard lock(mutex);
        if (!context)
            return false;
        QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
        return true;
    }
};

namespace {

using SharedPtr = std::shared_ptr<AssetCheckInState>;

void tellLater(const SharedPtr& shared, const std::string& name, bool checkedIn, const std::string& outcome)
{
    shared->post([shared, name, checkedIn, outcome] { shared->host.tell(checkedIn, operatorMessage(name, outcome)); });
}

// GUI thread.
void startWithSettings(const SharedPtr& shared, const AmtCheckInRequest& request, const std::shared_ptr<AafCopy>& copy,
                       const std::string& name)
{
    const InterplaySettings* settings = shared->host.settingsFor(request);
    if (!settings) {
        TSY_LOG("CheckIn: %s: no project's settings fit the clip's service address, folder and user", name.c_str());
        shared->host.tell(false, operatorMessage(name, GetAmtErrorString(kAmtErrorCheckInNotConfigured)));
        return;
    }
    const std::string uri = settings->uri().toStdString();
    // Not the address: one with a login in it is refused by the job, but would show here.
    TSY_LOG("CheckIn: %s goes to the folder %s", name.c_str(), uri.c_str());
    // The copy lives as long as the job.
    startCheckIn(*shared->pool, copy->path(), settings->username().toStdString(), settings->password().toStdString(),
                 settings->url().toStdString(), uri, [shared, copy, name](const CheckInResult& result) {
                     tellLater(shared, name, result.checkedIn, result.text);
                 });
}

// The writer thread, as the clip closes.
int32_t checkInClip(const SharedPtr& shared, const AmtCheckInRequest& request)
{
    std::string trimmed = request.aafPath;
    trimString(trimmed);
    const std::string name = getFileName(trimmed);
    const std::shared_ptr<AafCopy> copy = AafCopy::of(request.aafPath, name);
    if (!copy) {
        TSY_LOG("CheckIn: %s: file is not opened", request.aafPath.c_str());
        tellLater(shared, name, false, "file is not opened");
        return kAmtErrorBadClip;
    }
    if (!shared->post([shared, request, copy, name] { startWithSettings(shared, request, copy, name); }))
        return kAmtErrorCheckInNotConfigured;
    return 0;
}

} // namespace

AssetCheckIn::AssetCheckIn(TSYThreadPool& pool, CheckInHost host, QObject* parent)
    : QObject(parent), m_state(std::make_shared<AssetCheckInState>())
{
    m_state->context = this;
    m_state->pool = &pool;
    m_state->host = std::move(host);
    setAmtCheckIn([state = m_state](const AmtCheckInRequest& request) { return checkInClip(state, request); });
}

AssetCheckIn::~AssetCheckIn()
{
    setAmtCheckIn({});
    std::lock_guard lock(m_state->mutex);
    m_state->context = nullptr;
}
