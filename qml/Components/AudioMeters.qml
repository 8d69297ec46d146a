import QtQuick 2.15
import Tessaray 1.0

// A level meter for every audio channel of a channel's audio model (rows are channel pairs),
// side by side from the first channel, each a bar of 60 segments 8 units wide, one unit high and
// one unit apart; hidden while the model has no channels. The meter of channel n is named
// "audioMeter<n>".
Row {
    id: meters
    // The channel's AudioChannelModel, or null.
    property var audioModel: null
    // The height of every meter; a shorter meter keeps its segments and the gaps between them in
    // proportion.
    property real meterHeight: 119
    readonly property real segmentSpacing: Math.min(1, meterHeight / 119)

    visible: audioModel !== null && audioModel.sizeModel > 0
    spacing: 2

    Repeater {
        model: meters.audioModel

        Row {
            spacing: meters.spacing

            AudioMeter {
                objectName: "audioMeter" + (2 * index)
                width: 8
                height: meters.meterHeight
                spacing: meters.segmentSpacing
                audioChannel: model.leftChannel
            }
            AudioMeter {
                objectName: "audioMeter" + (2 * index + 1)
                width: 8
                height: meters.meterHeight
                spacing: meters.segmentSpacing
                audioChannel: model.rightChannel
            }
        }
    }
}
