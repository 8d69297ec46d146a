#pragma once
// The conversion tab of a channel's preferences: the card's input conversion, output
// conversion, simultaneous output conversion and HDMI 3D packing lists, and the 24p-to-59i
// switch. The values are the machine's, so the tabs of all channels show the same ones. Choosing
// anything but "none" on one of the two output lists sets the other back to "none". A change
// takes effect when the card is next set up (the page restarts the program for it).

#include "qtui/ui/models/Tab.h"

class BaseConversionModel;

struct QmlModule;

class ConvTab : public FixedTab {
    Q_OBJECT
    Q_PROPERTY(QObject* inputConversion READ inputConversion CONSTANT)
    Q_PROPERTY(QObject* outputConversion READ outputConversion CONSTANT)
    Q_PROPERTY(QObject* simulOutputConversion READ simulOutputConversion CONSTANT)
    Q_PROPERTY(QObject* hdmi3DOutputPacking READ hdmi3DOutputPacking CONSTANT)
    Q_PROPERTY(bool ptoi READ ptoi WRITE setPtoi NOTIFY ptoiChanged)

public:
    // `hdmiAvailable`: the card has the HDMI output whose 3D packing the page offers.
    ConvTab(bool hdmiAvailable, QObject* parent);

    QObject* inputConversion() const;
    QObject* outputConversion() const;
    QObject* simulOutputConversion() const;
    QObject* hdmi3DOutputPacking() const;

    bool ptoi() const;
    // Nothing when unchanged; otherwise "iptoi" is stored as 0 or 1 and announced.
    void setPtoi(bool on);

    // The tab is made on an 8-processor machine whose first video device is a DeckLink card.
    static bool offeredOnThisMachine();
    // The HDMI packing is offered when that card is the machine's only video device.
    static bool hdmiOnThisMachine();

    static void registerQmlType(const QmlModule& module);

public slots:
    bool hdmiAvailable() const { return m_hdmiAvailable; }

signals:
    void ptoiChanged();

private:
    const bool m_hdmiAvailable;
    BaseConversionModel* m_input;
    BaseConversionModel* m_output;
    BaseConversionModel* m_simulOutput;
    BaseConversionModel* m_hdmi3DPacking;
};
