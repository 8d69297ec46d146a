import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// The safe area of the current channel's preview: a closed box or its corners only.
Item {
    id: page
    objectName: "SafeOverlaysTab"

    property QtObject tab: null
    property ChannelUIManager channel: null
    readonly property OverlaySettings overlay: channel && channel.channelSettings ? channel.channelSettings.overlay : null
    readonly property SafeOverlayData safe: overlay ? overlay.safe : null

    // Each dimension of the user's area steps by 1, and the area is shown.
    function step(columns, rows) {
        safe.userValue = Qt.size(safe.userValue.width + columns, safe.userValue.height + rows)
        safe.value = safe.userValue
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        OverlayPartEditor {
            Layout.fillWidth: true
            part: page.safe
            name: "safe"
            title: qsTr("safe area")
            presets: [75, 80, 85, 90, 95].map(p => ({text: p + "%", value: Qt.size(p, p)}))

            StepperRow {
                objectName: "safeUserWidth"
                label: qsTr("user width")
                valueText: page.safe ? page.safe.userValue.width + "%" : ""
                downEnabled: page.safe !== null && page.safe.userValue.width > 0
                upEnabled: page.safe !== null && page.safe.userValue.width < 100
                onDown: page.step(-1, 0)
                onUp: page.step(1, 0)
            }
            StepperRow {
                objectName: "safeUserHeight"
                label: qsTr("user height")
                valueText: page.safe ? page.safe.userValue.height + "%" : ""
                downEnabled: page.safe !== null && page.safe.userValue.height > 0
                upEnabled: page.safe !== null && page.safe.userValue.height < 100
                onDown: page.step(0, -1)
                onUp: page.step(0, 1)
            }
        }

        SettingSwitch {
            objectName: "safeBoxSwitch"
            text: qsTr("closed box")
            enabled: page.safe !== null
            on: page.safe !== null && page.safe.box
            onSwitched: page.safe.box = wanted
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
