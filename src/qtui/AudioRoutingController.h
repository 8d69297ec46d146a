#pragma once
// The controller of the audio routing page of one encoder (`encoderIndex`) of the current
// channel. The page hands it its routing model when it is built; the page may not be left
// while the encoder writes MP4 and the routing has a single channel, which that wrapper does
// not record, and such a routing is never stored.

#include "qtui/EncoderSpecificController.h"

#include <QPointer>

class AudioRoutingModel;
class AudioRoutingSettings;
class UIManager;

struct QmlModule;

class AudioRoutingController : public EncoderSpecificController {
    Q_OBJECT

public:
    explicit AudioRoutingController(UIManager* manager);

    bool canSwitchChannels() override { return true; }
    // Refused, with the operator told why, while the routing is one the encoder cannot record.
    bool canDeactivate(Controller* other, bool covered) override;

    static void registerQmlType(const QmlModule& module);

public slots:
    // Null forgets the model; a destroyed model is forgotten by itself.
    void setModel(AudioRoutingModel* model);
    // The model's routing and levels go to `settings`, unless the routing is one the encoder
    // cannot record; false when nothing was stored.
    bool save(AudioRoutingSettings* settings);

private:
    bool recordable() const;

    UIManager* m_manager;
    QPointer<AudioRoutingModel> m_model;
};
