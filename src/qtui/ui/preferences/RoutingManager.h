#pragma once
// The model behind the video routing page: which channel's picture goes to which output
// connector of each routable card, and the per-output switch of the character overlay. The
// route tables belong to the cards' routers; this object fills them with their defaults when a
// device is registered, edits their current table while the page is open, stores them in
// prefs.ini ("device_routing_<position>/<source>_to_<destination>") and applies them, and keeps
// the char-out switches ("device_charout_<device>_<output>/charout_enabled").
//
// The page calls open() when it is made, attach() on save, cancel() when left unsaved, and
// freeze() before it hands over to the character-output page, so that the open() of its return
// keeps the unsaved edits. attach() emits routingStarted() before the first apply() and
// routingFinished() after the last, so the receivers stop and restart the channels around the
// change. GUI thread only.

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class QSettings;
class TessarayRouter;

struct QmlModule;

class RoutingManager : public QObject {
    Q_OBJECT
    // True when every route of the row is on; false when no router is registered at the row's
    // device position.
    Q_PROPERTY(bool channel1_outA READ channel1_outA NOTIFY routeInputStateChanged)
    Q_PROPERTY(bool channel2_outA READ channel2_outA NOTIFY routeInputStateChanged)
    Q_PROPERTY(bool channel1_outB READ channel1_outB NOTIFY routeInputStateChanged)
    Q_PROPERTY(bool channel2_outB READ channel2_outB NOTIFY routeInputStateChanged)
    Q_PROPERTY(bool channel3_outA READ channel3_outA NOTIFY routeInputStateChanged)
    Q_PROPERTY(bool channel4_outA READ channel4_outA NOTIFY routeInputStateChanged)
    Q_PROPERTY(bool channel3_outB READ channel3_outB NOTIFY routeInputStateChanged)
    Q_PROPERTY(bool channel4_outB READ channel4_outB NOTIFY routeInputStateChanged)
    Q_PROPERTY(bool channelOut1_aux1 READ channelOut1_aux1 NOTIFY routeInputStateChanged)
    Q_PROPERTY(bool channelOut2_aux1 READ channelOut2_aux1 NOTIFY routeInputStateChanged)
    Q_PROPERTY(bool channelOut1_aux2 READ channelOut1_aux2 NOTIFY routeInputStateChanged)
    Q_PROPERTY(bool channelOut2_aux2 READ channelOut2_aux2 NOTIFY routeInputStateChanged)
    Q_PROPERTY(bool channel1_outBmd1 READ channel1_outBmd1 NOTIFY routeInputStateChanged)
    Q_PROPERTY(bool channel2_outBmd1 READ channel2_outBmd1 NOTIFY routeInputStateChanged)
    Q_PROPERTY(bool channel1_outBmd2 READ channel1_outBmd2 NOTIFY routeInputStateChanged)
    Q_PROPERTY(bool channel2_outBmd2 READ channel2_outBmd2 NOTIFY routeInputStateChanged)
    Q_PROPERTY(bool channel3_outBmd3 READ channel3_outBmd3 NOTIFY routeInputStateChanged)
    Q_PROPERTY(bool channel4_outBmd3 READ channel4_outBmd3 NOTIFY routeInputStateChanged)
    Q_PROPERTY(bool channel3_outBmd4 READ channel3_outBmd4 NOTIFY routeInputStateChanged)
    Q_PROPERTY(bool channel4_outBmd4 READ channel4_outBmd4 NOTIFY routeInputStateChanged)
    // The char-out switch of one output; writing one that has no entry changes nothing.
    Q_PROPERTY(bool channel1_charOverlay READ channel1_charOverlay WRITE setChannel1_charOverlay NOTIFY
                   routeInputStateChanged)
    Q_PROPERTY(bool channel2_charOverlay READ channel2_charOverlay WRITE setChannel2_charOverlay NOTIFY
                   routeInputStateChanged)
    Q_PROPERTY(bool channel3_charOverlay READ channel3_charOverlay WRITE setChannel3_charOverlay NOTIFY
                   routeInputStateChanged)
    Q_PROPERTY(bool channel4_charOverlay READ channel4_charOverlay WRITE setChannel4_charOverlay NOTIFY
                   routeInputStateChanged)
    Q_PROPERTY(bool channel5_charOverlay READ channel5_charOverlay WRITE setChannel5_charOverlay NOTIFY
                   routeInputStateChanged)
    Q_PROPERTY(bool channel6_charOverlay READ channel6_charOverlay WRITE setChannel6_charOverlay NOTIFY
                   routeInputStateChanged)
    Q_PROPERTY(bool channel7_charOverlay READ channel7_charOverlay WRITE setChannel7_charOverlay NOTIFY
                   routeInputStateChanged)
    Q_PROPERTY(bool channel8_charOverlay READ channel8_charOverlay WRITE setChannel8_charOverlay NOTIFY
                   routeInputStateChanged)
    // Nothing sets it, so the page keeps its DeckLink rows hidden.
    Q_PROPERTY(bool bmdAvailable READ bmdAvailable CONSTANT)

public:
    struct CharOverlay {
        uint64_t device = 0; // the index the router reports for its card
        uint64_t output = 0;
        bool enabled = false;
        bool operator==(const CharOverlay&) const = default;
    };

    explicit RoutingManager(QObject* parent = nullptr);
    ~RoutingManager() override;

    // Registers the router of the device at `position` of the system's device list, once at
    // start-up: fills its default table, then loads its stored routes and applies them. A null
    // router is refused; a position registered already keeps its first router.
    void addDevice(uint64_t position, TessarayRouter* router);

    bool bmdAvailable() const { return false; }
    const std::vector<CharOverlay>& charOverlays() const { return m_charOverlays; }

    bool channel1_outA() const { return routeRowOn(0); }
    bool channel2_outA() const { return routeRowOn(1); }
    bool channel1_outB() const { return routeRowOn(2); }
    bool channel2_outB() const { return routeRowOn(3); }
    bool channel3_outA() const { return routeRowOn(4); }
    bool channel4_outA() const { return routeRowOn(5); }
    bool channel3_outB() const { return routeRowOn(6); }
    bool channel4_outB() const { return routeRowOn(7); }
    bool channelOut1_aux1() const { return routeRowOn(8); }
    bool channelOut2_aux1() const { return routeRowOn(9); }
    bool channelOut1_aux2() const { return routeRowOn(10); }
    bool channelOut2_aux2() const { return routeRowOn(11); }
    bool channel1_outBmd1() const { return routeRowOn(12); }
    bool channel2_outBmd1() const { return routeRowOn(13); }
    bool channel1_outBmd2() const { return routeRowOn(14); }
    bool channel2_outBmd2() const { return routeRowOn(15); }
    bool channel3_outBmd3() const { return routeRowOn(16); }
    bool channel4_outBmd3() const { return routeRowOn(17); }
    bool channel3_outBmd4() const { return routeRowOn(18); }
    bool channel4_outBmd4() const { return routeRowOn(19); }

    bool channel1_charOverlay() const { return charOverlay(1, 0); }
    bool channel2_charOverlay() const { return charOverlay(1, 1); }
    bool channel3_charOverlay() const { return charOverlay(2, 0); }
    bool channel4_charOverlay() const { return charOverlay(2, 1); }
    bool channel5_charOverlay() const { return charOverlay(3, 0); }
    bool channel6_charOverlay() const { return charOverlay(3, 1); }
    bool channel7_charOverlay() const { return charOverlay(3, 2); }
    bool channel8_charOverlay() const { return charOverlay(3, 3); }
    void setChannel1_charOverlay(bool on) { setCharOverlay(1, 0, on); }
    void setChannel2_charOverlay(bool on) { setCharOverlay(1, 1, on); }
    void setChannel3_charOverlay(bool on) { setCharOverlay(2, 0, on); }
    void setChannel4_charOverlay(bool on) { setCharOverlay(2, 1, on); }
    void setChannel5_charOverlay(bool on) { setCharOverlay(3, 0, on); }
    void setChannel6_charOverlay(bool on) { setCharOverlay(3, 1, on); }
    void setChannel7_charOverlay(bool on) { setCharOverlay(3, 2, on); }
    void setChannel8_charOverlay(bool on) { setCharOverlay(3, 3, on); }

    static void registerQmlType(const QmlModule& module);

public slots:
    // Reloads the stored routes and switches (re-applying the routes) and takes the snapshot
    // that cancel() restores; after freeze() it only clears the freeze.
    void open();
    void close() {}
    void freeze() { m_frozen = true; }
    // Stores and applies every table and stores the char-out switches.
    void attach();
    // The default tables and switches, in memory only until attach().
    void reset();
    // The snapshot of the last open(), in memory only: the cards keep what was applied.
    void cancel();
    // A press of a route button; `isActive` is the button's state before the press. Type 1
    // routes the source channel's input, other types its playout; type 2 (an aux output) keeps
    // exactly one source on the destination.
    void onRoute(size_t device, size_t sourceChannel, size_t destChannel, size_t type, bool isActive, bool notifyUI);
    void onRoute(size_t device, size_t sourceChannel, size_t destChannel, size_t type, bool isActive);

signals:
    void routeInputStateChanged();
    void routingStarted();
    void routingFinished();
    void charoverlayChanged();
    void charoverlayRequest(size_t channelIndex, bool isInput, bool isActive);

private:
    bool routeRowOn(size_t row) const;
    bool charOverlay(uint64_t device, uint64_t output) const;
    void setCharOverlay(uint64_t device, uint64_t output, bool on);
    void loadDevice(QSettings& prefs, uint64_t position, TessarayRouter& router);
    // The request for the channel whose picture feeds the entry's output, when one is routed.
    void requestCharOverlay(const CharOverlay& entry);

    bool m_frozen = false;
    std::map<uint64_t, TessarayRouter*> m_routers; // by device position, not owned
    std::vector<CharOverlay> m_charOverlays;
    std::vector<CharOverlay> m_savedCharOverlays;
    std::vector<CharOverlay> m_defaultCharOverlays;
};
