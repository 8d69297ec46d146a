/*
 * Turns a rig description into live boards and keeps the process's active rig. Rig::create works
 * board by board, making the outputs, then the inputs that may loop them back, then the clock.
 * loadRig puts file reading in front of that, and activeRig calls it on first use, falling back to
 * the default description. The active rig is shared through one mutex-guarded pointer that
 * setActiveRig replaces.
 */
#include "sdk/vcard/Rig.h"

#include "base/TessarayDbg.h"
#include "sdk/vcard/DiskCapture.h"
#include "sdk/vcard/FileSignalSource.h"
#include "sdk/vcard/LoopbackSource.h"
#include "sdk/vcard/ManualClock.h"
#include "sdk/vcard/MemoryCapture.h"
#include "sdk/vcard/QuadrantSource.h"
#include "sdk/vcard/RigFile.h"
#include "sdk/vcard/TestSignalSource.h"
#include "utils/Prefs.h"

#include <mutex>

namespace vcard {

namespace {

std::unique_ptr<SignalSource> makeSource(const InputDescription& in, const std::vector<std::shared_ptr<OutputPort>>& outputs,
                                         std::string& error)
{
    switch (in.source) {
    case SourceKind::Bars:
        return std::make_unique<TestSignalSource>(in.startTimecode);
    case SourceKind::File:
        return FileSignalSource::open(in.path, in.startTimecode, error);
    case SourceKind::Loopback:
        // The negative test comes first, since a negative index cast to size_t would turn into a
        // huge one. The list holds the outputs of the input's own board, so a loopback cannot
        // reach another board.
        if (in.loopbackOutput < 0 || static_cast<size_t>(in.loopbackOutput) >= outputs.size()) {
            error = "loopback of output " + std::to_string(in.loopbackOutput) + ", which the board does not have";
            return nullptr;
        }
        return std::make_unique<LoopbackSource>(outputs[static_cast<size_t>(in.loopbackOutput)]);
    case SourceKind::None:
        break;
    }
    return std::make_unique<NoSignalSource>();
}

std::shared_ptr<OutputSink> makeSink(const OutputDescription& out, int board, int port)
{
    if (out.sink == SinkKind::Disk) {
        // Appended piece by piece: g++ 12 reports a false overlap on the concatenated form at -O3.
        std::string name = "b";
        // Output 2 of board 0 is named b0o2, which keeps disk sinks apart when several share a
        // folder.
        name.append(std::to_string(board)).append("o").append(std::to_string(port));
        return std::make_shared<DiskCapture>(out.folder, name);
    }
    return std::make_shared<MemoryCapture>(out.depth);
}

// Guards g_active, including the time it takes to build the first rig.
std::mutex g_activeMutex;
std::shared_ptr<Rig> g_active;

} // namespace

std::shared_ptr<Rig> Rig::create(const RigDescription& spec, std::string& error)
{
    auto rig = std::make_shared<Rig>();
    for (size_t b = 0; b < spec.boards.size(); ++b) {
        const auto& board = spec.boards[b];
        const int index = static_cast<int>(b);
        // Filled before the inputs, because makeSource looks up loopback outputs here and shares
        // their ownership.
        std::vector<std::shared_ptr<OutputPort>> outputs;
        for (size_t o = 0; o < board.outputs.size(); ++o)
            outputs.push_back(std::make_shared<OutputPort>(static_cast<int>(o), makeSink(board.outputs[o], index, static_cast<int>(o))));
        std::vector<std::unique_ptr<InputPort>> inputs;
        for (size_t i = 0; i < board.inputs.size(); ++i) {
            auto source = makeSource(board.inputs[i], outputs, error);
            if (!source) {
                // Puts the place in front of the reason makeSource gave. Returning here drops the
                // rig with the boards built so far.
                error = "board " + std::to_string(b) + " input " + std::to_string(i) + ": " + error;
                return nullptr;
            }
            // The wrapper asks the inner source for twice the size: an input of 1920x1080 makes it
            // render 3840x2160. The port still gets the quadrant's own format.
            if (board.inputs[i].quadrant >= 0)
                source = std::make_unique<QuadrantSource>(std::move(source), board.inputs[i].quadrant);
            inputs.push_back(std::make_unique<InputPort>(static_cast<int>(i), std::move(source), board.inputs[i].format,
                                                         board.inputs[i].script));
        }
        std::unique_ptr<Clock> clock;
        if (board.manualClock)
            clock = std::make_unique<ManualClock>();
        else
            clock = createRealtimeClock("vcard" + std::to_string(index));
        // Moving the outputs away leaves loopback sources intact, as they hold their own shared
        // pointers to the ports.
        rig->boards_.push_back(std::make_shared<Board>(index, board, std::move(inputs), std::move(outputs), std::move(clock)));
    }
    return rig;
}

std::vector<std::shared_ptr<Board>> Rig::boardsOf(const std::string& maker) const
{
    std::vector<std::shared_ptr<Board>> found;
    for (const auto& b : boards_) {
        // An exact, case-sensitive match; a maker without boards gives an empty list.
        if (b->spec().maker == maker)
            found.push_back(b);
    }
    return found;
}

std::shared_ptr<Rig> loadRig(const std::string& path, std::string& error)
{
    const auto spec = readRigFile(path, error);
    if (!spec)
        return nullptr;
    auto rig = Rig::create(*spec, error);
    // readRigFile has already put the path into its errors, so it is added just for those from
    // Rig::create.
    if (!rig)
        error = "rig file '" + path + "': " + error;
    return rig;
}

std::shared_ptr<Rig> activeRig()
{
    // Held while the rig is built, so that threads arriving together get the same one. The mutex
    // is not recursive: code run during the build must not call activeRig or setActiveRig.
    std::lock_guard lock(g_activeMutex);
    if (!g_active) {
        // The rig file prefs.ini names, or the built-in default when it names none or one that
        // cannot be used.
        std::string error;
        const std::string path = readPrefsString(kRigPrefsKey);
        if (!path.empty()) {
            // A failure leaves g_active null, which leads to the default rig below. That rig is
            // then kept, so the file is not tried again on the next call.
            g_active = loadRig(path, error);
            if (!g_active)
                TSY_LOG("vcard: %s; the default rig is used", error.c_str());
        }
        if (!g_active)
            g_active = Rig::create(defaultRigDescription(), error);
    }
    return g_active;
}

void setActiveRig(std::shared_ptr<Rig> rig)
{
    std::lock_guard lock(g_activeMutex);
    // Users of the previous rig keep it alive through their own pointers. Installing null makes
    // the next activeRig call read the preferences again.
    g_active = std::move(rig);
}

} // namespace vcard
