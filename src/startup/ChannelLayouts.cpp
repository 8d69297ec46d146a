/*
 * Builds the channel plans of each hardware mode from the inputs and outputs the cards report.
 * Most layouts first gather streams over the devices, either card by card or into the joint lists
 * of Collected, and then pair them by position. PlanBuilder turns each pairing into a record, so
 * the order of the add() calls is the channel numbering. Missing positions become null pointers
 * through entry(). Nothing is opened or attached here, though the quad-split case does create its
 * output objects.
 */
#include "startup/ChannelLayouts.h"

#include "base/TessarayDbg.h"
#include "capture/CaptureSystem.h"
#include "output/QuadSplitOutput.h"
#include "utils/Syscfg.h"
#include "videoio/VideoIOManager.h"

#include <algorithm>
#include <utility>

namespace {

using Input = std::shared_ptr<TessarayInputSrc>;
using Output = std::shared_ptr<TessarayOutputStreamer>;

// Entry k of a device's or a layout's list, none past its end.
template <class T>
std::shared_ptr<T> entry(const std::vector<std::shared_ptr<T>>& list, size_t k)
{
    return k < list.size() ? list[k] : nullptr;
}

// The pointers are borrowed from the manager, so a list must not outlive the devices; each layout
// builds its own and drops it on return.
std::vector<const TessarayVideoIODevice*> deviceList(const VideoIOManager& devices)
{
    std::vector<const TessarayVideoIODevice*> list;
    for (size_t i = 0; i < devices.deviceCount(); ++i)
        list.push_back(&devices.device(i));
    return list;
}

bool isBluefish(const TessarayVideoIODevice& device) { return device.vendorType() == kVendorBluefish; }

bool hasBluefish(const VideoIOManager& devices)
{
    const auto list = deviceList(devices);
    return std::any_of(list.begin(), list.end(), [](const auto* device) { return isBluefish(*device); });
}

// Shared asks for the interface's LTC device, SharedAndChannel for a pool device as well, and None
// leaves the input's timecode alone.
enum class Timecode { None, Shared, SharedAndChannel };

// Numbers the channels in the order they are added.
class PlanBuilder {
public:
    void add(ChannelType type, Input input, Output output, Output second, Timecode timecode = Timecode::Shared,
             int timecodeIndex = -1)
    {
        ChannelPlan plan;
        plan.type = type;
        // The count before the push is the next free number, so the first channel gets 0.
        plan.index = int(m_plans.size());
        // Without an input there is nothing to give a timecode to.
        plan.sharedTimecode = input && timecode != Timecode::None;
        plan.channelTimecodeIndex = input && timecode == Timecode::SharedAndChannel ? timecodeIndex : -1;
        // The moves come after the two timecode fields on purpose: a moved-from shared_ptr is
        // null, and the tests of the input above would then see no input.
        plan.input = std::move(input);
        plan.output = std::move(output);
        plan.secondOutput = std::move(second);
        m_plans.push_back(std::move(plan));
    }
    // Hands the list over and leaves the builder spent, so it is called once, as the last step of
    // a layout.
    ChannelPlans take() { return std::move(m_plans); }

private:
    ChannelPlans m_plans;
};

// The lists a layout gathers over the devices: inputs, outputs and second outputs.
struct Collected {
    std::vector<Input> inputs;
    std::vector<Output> outputs;
    std::vector<Output> seconds;

    // Every input of the device, and its output at each input position where it has one.
    void addPaired(const TessarayVideoIODevice& device)
    {
        // The loop is bounded by the inputs, so outputs beyond them are left out: a card with 2
        // inputs and 4 outputs adds two of each.
        for (size_t k = 0; k < device.inputs().size(); ++k) {
            inputs.push_back(device.inputs()[k]);
            if (k < device.outputs().size())
                outputs.push_back(device.outputs()[k]);
        }
    }
};

// Every Bluefish444 input, with the output at its position where the card has one.
Collected pairedBluefish(const VideoIOManager& devices)
{
    Collected bluefish;
    for (const auto* device : deviceList(devices)) {
        if (isBluefish(*device))
            bluefish.addPaired(*device);
    }
    return bluefish;
}

// A channel per input of every device, with the output at the same position.
void addEveryInput(PlanBuilder& plans, const std::vector<const TessarayVideoIODevice*>& list)
{
    // Numbers run on across the devices: with 4 inputs on the first and 2 on the second, the
    // second device's channels are 4 and 5.
    for (const auto* device : list) {
        for (size_t k = 0; k < device->inputs().size(); ++k)
            plans.add(ChannelType::Single, device->inputs()[k], entry(device->outputs(), k), nullptr);
    }
}

const char* typeName(ChannelType type) { return type == ChannelType::Raw ? "raw" : "stereo"; }

} // namespace

ChannelPlans stereoLayout(const VideoIOManager& devices, ChannelType type)
{
    PlanBuilder plans;
    if (devices.deviceCount() == 0) {
        TSY_LOG("No video devices: no %s channels", typeName(type));
        return plans.take();
    }
    const auto list = deviceList(devices);
    for (size_t i = 0; i < list.size(); ++i) {
        const TessarayVideoIODevice& device = *list[i];
        if (!isBluefish(device))
            continue;
        // The test protects front(), which must not be called on an empty list. A skipped card
        // uses up no channel number, so the numbers stay without gaps; the logged number is the
        // position in the device list.
        if (device.inputs().empty()) {
            TSY_LOG("Bluefish device %d has no input: no %s channel", int(i), typeName(type));
            continue;
        }
        plans.add(type, device.inputs().front(), entry(device.outputs(), 0), nullptr);
    }
    return plans.take();
}

ChannelPlans fourKLayout(const VideoIOManager& devices)
{
    // A Bluefish444 card found here also proves that the list has an element 0, which the code
    // below reads without a further test.
    if (!hasBluefish(devices))
        return ajaLayout(devices, 1);
    const auto list = deviceList(devices);
    Output second;
    // Starts at 1 because device 0 already gives the first output. Devices whose output list is
    // empty are passed over until one yields an output; if none does, the channel has no second
    // output.
    for (size_t i = 1; i < list.size() && !second; ++i)
        second = entry(list[i]->outputs(), 0);
    PlanBuilder plans;
    plans.add(ChannelType::Quad, entry(list[0]->inputs(), 0), entry(list[0]->outputs(), 0), second);
    return plans.take();
}

ChannelPlans dualLinkLayout(const VideoIOManager& devices)
{
    // Pairing over all cards comes first, so channel k takes entry k of the joint lists, not of a
    // single card.
    const Collected bluefish = pairedBluefish(devices);
    PlanBuilder plans;
    for (size_t k = 0; k < bluefish.inputs.size(); ++k)
        plans.add(ChannelType::Single, bluefish.inputs[k], entry(bluefish.outputs, k), nullptr);
    return plans.take();
}

ChannelPlans vjHd4kLayout(const VideoIOManager& devices)
{
    Collected collected;
    for (const auto* device : deviceList(devices)) {
        if (isBluefish(*device)) {
            // Unlike addPaired, this takes all outputs of the card, also those beyond its inputs;
            // the Quad playout channel below depends on these extra ones.
            collected.inputs.insert(collected.inputs.end(), device->inputs().begin(), device->inputs().end());
            collected.outputs.insert(collected.outputs.end(), device->outputs().begin(), device->outputs().end());
        } else if (device->vendorType() == kVendorDeckLink && device->model() == kModelDeckLinkSdi) {
            // A card without an output still adds an empty entry, so each later DeckLink card
            // keeps its position and stays with the same channel.
            collected.seconds.push_back(entry(device->outputs(), 0));
        }
    }
    PlanBuilder plans;
    const size_t inputs = collected.inputs.size();
    for (size_t k = 0; k < inputs; ++k)
        plans.add(ChannelType::Single, collected.inputs[k], entry(collected.outputs, k), entry(collected.seconds, k));
    // Takes the first output past the inputs and no more: with 4 inputs and 6 outputs, outputs[4]
    // becomes channel 4 and outputs[5] gets no channel. The size test keeps the index in range.
    if (collected.outputs.size() > inputs)
        plans.add(ChannelType::Quad, nullptr, collected.outputs[inputs], nullptr);
    return plans.take();
}

ChannelPlans highFpsLayout(const VideoIOManager& devices)
{
    // One entry in each list per card, so there is an output place (maybe none) for every input.
    Collected collected;
    for (const auto* device : deviceList(devices)) {
        // The model alone is enough here, whatever the vendor type says.
        const bool fits = isBluefish(*device) || device->model() == kModelBluefish2i2o;
        // A card with neither input nor output is dropped, since it would give a channel bound to
        // nothing; a card with just one of the two still gets its channel.
        if (fits && (!device->inputs().empty() || !device->outputs().empty())) {
            collected.inputs.push_back(entry(device->inputs(), 0));
            collected.outputs.push_back(entry(device->outputs(), 0));
        }
    }
    TSY_LOG("Custom input mode: %d inputs", int(collected.inputs.size()));
    PlanBuilder plans;
    // Direct indexing into the outputs holds because both lists grew together, one entry per card.
    for (size_t k = 0; k < collected.inputs.size(); ++k)
        plans.add(ChannelType::Single, collected.inputs[k], collected.outputs[k], nullptr);
    return plans.take();
}

ChannelPlans rgb3gLayout(const VideoIOManager& devices)
{
    PlanBuilder plans;
    addEveryInput(plans, deviceList(devices));
    return plans.take();
}

ChannelPlans vj8InputLayout(const VideoIOManager& devices)
{
    Collected bluefish = pairedBluefish(devices);
    // The four inputs of each card come in reverse connector order; a group of four that is
    // not complete keeps its order.
    auto& inputs = bluefish.inputs;
    // With 8 inputs the order becomes 3 2 1 0 7 6 5 4; with 6 only the first group turns, giving 3
    // 2 1 0 4 5. Inputs from the ninth on are not moved. The outputs keep their order, so channel
    // 0 plays input 3 on output 0. Timecode indices are given after the reversal and so follow the
    // channel number.
    for (size_t group = 0; group + 4 <= std::min<size_t>(inputs.size(), 8); group += 4)
        std::reverse(inputs.begin() + long(group), inputs.begin() + long(group) + 4);
    PlanBuilder plans;
    for (size_t k = 0; k < inputs.size(); ++k)
        plans.add(ChannelType::Single, inputs[k], entry(bluefish.outputs, k), nullptr, Timecode::SharedAndChannel,
                  int(k));
    return plans.take();
}

ChannelPlans ajaLayout(const VideoIOManager& devices, int maxChannels)
{
    PlanBuilder plans;
    const auto list = deviceList(devices);
    // Only the first AJA card counts; further ones add no channels.
    const auto aja = std::find_if(list.begin(), list.end(),
                                  [](const auto* device) { return device->vendorType() == kVendorAja; });
    if (aja == list.end())
        return plans.take();
    const TessarayVideoIODevice& device = **aja;
    // The limit is raised to 0 before the cast, as a negative int would become a huge size_t and
    // lift the limit altogether.
    const size_t channels = std::min(size_t(std::max(maxChannels, 0)), device.inputs().size());
    const size_t outputs = std::min(size_t(std::max(maxChannels, 0)), device.outputs().size());
    for (size_t k = 0; k < channels; ++k) {
        plans.add(ChannelType::Single, device.inputs()[k], k < outputs ? device.outputs()[k] : nullptr, nullptr,
                  Timecode::None);
    }
    return plans.take();
}

ChannelPlans firstInputLayout(const VideoIOManager& devices)
{
    PlanBuilder plans;
    // A device without inputs or outputs still gets a channel, so channel numbers equal device
    // positions.
    for (const auto* device : deviceList(devices))
        plans.add(ChannelType::Single, entry(device->inputs(), 0), entry(device->outputs(), 0), nullptr);
    return plans.take();
}

ChannelPlans oneFourKOutLayout(const VideoIOManager& devices)
{
    PlanBuilder plans;
    // Reads device 0 unconditionally; planChannels calls this layout only after checking that
    // there is a device.
    plans.add(ChannelType::Single, nullptr, entry(devices.device(0).outputs(), 0), nullptr);
    return plans.take();
}

ChannelPlans sixInputLayout(const VideoIOManager& devices)
{
    // Gathering into two lists puts the input-only channels first whatever the card order: one
    // four-input card and one card with two inputs and two outputs give channels 0 to 3 without
    // output and 4 and 5 with one.
    Collected paired;
    std::vector<Input> inputOnly;
    for (const auto* device : deviceList(devices)) {
        if (!isBluefish(*device))
            continue;
        if (device->model() == kModelBluefish2i2o)
            paired.addPaired(*device);
        else if (device->model() == kModelBluefish4i)
            inputOnly.insert(inputOnly.end(), device->inputs().begin(), device->inputs().end());
    }
    PlanBuilder plans;
    for (size_t k = 0; k < inputOnly.size(); ++k)
        plans.add(ChannelType::Single, inputOnly[k], nullptr, nullptr, Timecode::SharedAndChannel, int(k));
    for (size_t k = 0; k < paired.inputs.size(); ++k)
        plans.add(ChannelType::Single, paired.inputs[k], entry(paired.outputs, k), nullptr,
                  Timecode::SharedAndChannel, int(k));
    return plans.take();
}

std::optional<ChannelPlans> bluefishLayout(const VideoIOManager& devices, const std::string& syscfg)
{
    const auto list = deviceList(devices);
    std::vector<const TessarayVideoIODevice*> bluefishCards;
    std::vector<const TessarayVideoIODevice*> deckLinkCards;
    for (const auto* device : list) {
        if (isBluefish(*device))
            bluefishCards.push_back(device);
        else if (device->vendorType() == kVendorDeckLink)
            deckLinkCards.push_back(device);
    }
    // An empty optional, returned when the AJA layout has no channels either, lets planChannels go
    // on to the general layout.
    if (bluefishCards.empty()) {
        ChannelPlans aja = ajaLayout(devices, 4);
        return aja.empty() ? std::nullopt : std::optional(std::move(aja));
    }

    PlanBuilder plans;
    // The card counts are tested before element 0 of either list is read, so their order matters.
    // If any condition fails, this mode is laid out like the others below, with at most four input
    // channels.
    if (syscfg == kSyscfg4i1oH264 && bluefishCards.size() == 1 && !deckLinkCards.empty() &&
        bluefishCards[0]->inputs().size() == 4 && deckLinkCards[0]->outputs().size() == 1) {
        // The four pictures share the DeckLink output as quadrants of one picture.
        const auto quadrants = makeQuadSplitOutputs(deckLinkCards[0]->outputs()[0], captureSystem().threadPool());
        for (int k = 0; k < 4; ++k)
            plans.add(ChannelType::Single, bluefishCards[0]->inputs()[size_t(k)], quadrants[size_t(k)], nullptr,
                      Timecode::SharedAndChannel, k);
        return plans.take();
    }

    Collected collected;
    // In the eight-input mode no second outputs are gathered, so every channel there gets none.
    for (const auto* device : list) {
        if (isBluefish(*device))
            collected.addPaired(*device);
        else if (device->vendorType() == kVendorDeckLink && device->model() == kModelDeckLinkSdi &&
                 syscfg != kSyscfg8Inputs)
            collected.seconds.push_back(entry(device->outputs(), 0));
    }
    const size_t inputs = collected.inputs.size();
    // With six inputs gathered, "single" gives 1 input channel, the eight-input mode 6 and every
    // other mode 4.
    const size_t channels = syscfg == kSyscfgSingle ? std::min<size_t>(inputs, 1)
                            : syscfg == kSyscfg8Inputs ? std::min<size_t>(inputs, 8)
                                                   : std::min<size_t>(inputs, 4);
    for (size_t k = 0; k < channels; ++k)
        plans.add(ChannelType::Single, collected.inputs[k], entry(collected.outputs, k),
                  entry(collected.seconds, k), Timecode::SharedAndChannel, int(k));
    const size_t outputs = std::min<size_t>(collected.outputs.size(), 4);
    const ChannelType playout = outputs == 4 ? ChannelType::Single : ChannelType::Quad;
    // addPaired never gathers more outputs than inputs, so outputs are left over only where the
    // mode held the channels below both counts, as "single" does. There, 4 inputs and 4 outputs
    // give one input channel and three Single playouts; 2 and 2 give one input channel and one
    // Quad playout.
    for (size_t k = channels; k < outputs; ++k)
        plans.add(playout, nullptr, collected.outputs[k], entry(collected.seconds, k));
    return plans.take();
}

ChannelPlans generalLayout(const VideoIOManager& devices)
{
    const auto list = deviceList(devices);
    PlanBuilder plans;
    addEveryInput(plans, list);
    // A second pass, so that all input channels are numbered before the first playout channel.
    for (const auto* device : list) {
        // The input count is the position of the first output without an input: a device with 2
        // inputs and 4 outputs plays out on output 2, one without inputs on output 0.
        if (device->outputs().size() > device->inputs().size())
            plans.add(ChannelType::Single, nullptr, device->outputs()[device->inputs().size()], nullptr);
    }
    return plans.take();
}
