#pragma once
// One SDI card (or one sub-device of a card) as the rest of the system sees it: maker and
// model, what it can capture, the input sources and output streamers made for its connectors,
// and the routing objects that send channels to connectors.
//
// Discovery creates and opens every device on the start-up thread and owns the list for the
// life of the program; afterwards the device's fields do not change and readers on other
// threads only read them. The device has no lock; its sources and streamers lock themselves.

#include "utils/CardCapabilities.h"
#include "utils/MediaCodes.h"
#include "videoio/TessarayInputSrc.h"
#include "videoio/TessarayOutputStreamer.h"
#include "videoio/TessarayRouter.h"

#include <memory>
#include <string>
#include <vector>

class TessarayCardOverheatingGuard;

// Maker codes (`vendorType`).
constexpr int kVendorDeckLink = 2;
constexpr int kVendorBluefish = 3;
constexpr int kVendorAja = 4;

// Model codes (`model`); other subsystems test them, so the numbers are fixed.
constexpr int kModelOther = 0;
constexpr int kModelDeckLink3D = 2;      // "DeckLink HD Extreme 3D+"
constexpr int kModelDeckLinkSdi = 3;     // "DeckLink SDI", "DeckLink Mini Monitor"
constexpr int kModelBluefish2i2o = 4;    // card mode 1
constexpr int kModelBluefish1i3o = 5;    // card mode 2
constexpr int kModelBluefish4i = 6;      // card mode 4
constexpr int kModelBluefish4o = 7;      // card mode 3
constexpr int kModelBluefish1o = 8;      // card mode 5
constexpr int kModelAja = 9;

// It answers what it can capture (inputs, rasters, rates, pixel formats, sync) as CardCapabilities.
class TessarayVideoIODevice : public CardCapabilities {
public:
    explicit TessarayVideoIODevice(uint64_t deviceIndex);
    // The subclass stops and closes what it opened first; then the routing implementation,
    // the router, the output streamers and the input sources go, in that order.
    virtual ~TessarayVideoIODevice();
    TessarayVideoIODevice(const TessarayVideoIODevice&) = delete;
    TessarayVideoIODevice& operator=(const TessarayVideoIODevice&) = delete;

    // Opens the card and builds its sources, streamers and routing; called once by discovery.
    virtual bool open() = 0;
    virtual int vendorType() const = 0;
    virtual int model() const = 0;
    // No device of this system routes channels to connectors.
    virtual bool supportsRouting() const = 0;
    // The card's temperature and fan watch; only Bluefish444 devices have one.
    virtual TessarayCardOverheatingGuard* overheatingGuard() { return nullptr; }

    const std::string& name() const { return m_name; }
    uint64_t deviceIndex() const { return m_deviceIndex; }
    const std::vector<std::shared_ptr<TessarayInputSrc>>& inputs() const { return m_inputs; }
    const std::vector<std::shared_ptr<TessarayOutputStreamer>>& outputs() const { return m_outputs; }
    TessarayRouter* router() const { return m_router.get(); }
    TessarayRoutingImpl* routingImpl() const { return m_routingImpl.get(); }

protected:
    // Declared so that destruction runs routing implementation, router, outputs, inputs.
    std::string m_name;
    uint64_t m_deviceIndex;
    std::vector<std::shared_ptr<TessarayInputSrc>> m_inputs;
    std::vector<std::shared_ptr<TessarayOutputStreamer>> m_outputs;
    std::unique_ptr<TessarayRouter> m_router;
    std::unique_ptr<TessarayRoutingImpl> m_routingImpl;
};
