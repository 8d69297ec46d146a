import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// Which channel feeds each output connector of the routable cards, and the character overlay
// of each output. The routing manager holds the edits: saving (the save button or Enter)
// stores and applies them, leaving unsaved (cancel or Escape) drops them.
Item {
    id: page
    objectName: "VideoRoutingView"

    readonly property RoutingManager manager: ui.routingManager
    readonly property bool hiddenOn4k: ui.vj_4k || ui.vl3g_4k

    // A channel button's press: the route from the channel's input, then from its playout.
    function pressOutput(button) {
        const wasOn = manager[button.route]
        manager.onRoute(button.device, button.source, button.destination, 1, wasOn, false)
        manager.onRoute(button.device, button.source, button.destination, 0, wasOn, true)
    }
    // An aux button keeps exactly one source on its output.
    function pressAux(button) {
        manager.onRoute(button.device, button.source, button.destination, 2, manager[button.route], true)
    }
    function button(route, device, source, destination, shown) {
        return { route: route, device: device, source: source, destination: destination,
                 shown: shown === undefined ? true : shown }
    }

    readonly property var rows: [
        { name: "outA", title: qsTr("output A"), shown: !hiddenOn4k, aux: false, charOverlay: "channel1_charOverlay",
          buttons: [ui.vlb ? button("channel1_outA", 2, 0, 2) : button("channel1_outA", 0, 0, 0),
                    ui.vlb ? button("channel2_outA", 2, 1, 2) : button("channel2_outA", 0, 1, 0)] },
        { name: "outB", title: qsTr("output B"), shown: !hiddenOn4k, aux: false, charOverlay: "channel2_charOverlay",
          buttons: [ui.vlb ? button("channel1_outB", 3, 0, 3) : button("channel1_outB", 0, 0, 1),
                    ui.vlb ? button("channel2_outB", 3, 1, 3) : button("channel2_outB", 0, 1, 1)] },
        { name: "secondOutA", title: qsTr("output C"), shown: ui.vj && !hiddenOn4k, aux: false,
          charOverlay: "channel3_charOverlay",
          buttons: [button("channel3_outA", 1, 0, 0), button("channel4_outA", 1, 1, 0)] },
        { name: "secondOutB", title: qsTr("output D"), shown: ui.vj && !hiddenOn4k, aux: false,
          charOverlay: "channel4_charOverlay",
          buttons: [button("channel3_outB", 1, 0, 1), button("channel4_outB", 1, 1, 1)] },
        { name: "bmd1", title: qsTr("DeckLink 1"), shown: ui.vj && manager.bmdAvailable, aux: false,
          charOverlay: "channel5_charOverlay",
          buttons: [button("channel1_outBmd1", 2, 0, 0), button("channel2_outBmd1", 2, 1, 0, !ui.vj_4k)] },
        { name: "bmd2", title: qsTr("DeckLink 2"), shown: ui.vj && manager.bmdAvailable, aux: false,
          charOverlay: "channel6_charOverlay",
          buttons: [button("channel1_outBmd2", 3, 0, 1), button("channel2_outBmd2", 3, 1, 1, !ui.vj_4k)] },
        { name: "bmd3", title: qsTr("DeckLink 3"), shown: ui.vj && manager.bmdAvailable, aux: false,
          charOverlay: "channel7_charOverlay",
          buttons: [ui.vj_4k ? button("channel2_outBmd1", 2, 1, 0) : button("channel3_outBmd3", 4, 2, 2),
                    button("channel4_outBmd3", 4, 3, 2, !ui.vj_4k)] },
        { name: "bmd4", title: qsTr("DeckLink 4"), shown: ui.vj && manager.bmdAvailable, aux: false,
          charOverlay: "channel8_charOverlay",
          buttons: [ui.vj_4k ? button("channel2_outBmd2", 3, 1, 1) : button("channel3_outBmd4", 5, 2, 3),
                    button("channel4_outBmd4", 5, 3, 3, !ui.vj_4k)] },
        { name: "aux1", title: qsTr("aux 1"), shown: (ui.vl3g || ui.vj) && !hiddenOn4k, aux: true, charOverlay: "",
          buttons: [button("channelOut1_aux1", 0, 0, 2), button("channelOut2_aux1", 0, 1, 2)] },
        { name: "aux2", title: qsTr("aux 2"), shown: ui.vj && !hiddenOn4k, aux: true, charOverlay: "",
          buttons: [button("channelOut1_aux2", 1, 0, 2), button("channelOut2_aux2", 1, 1, 2)] }
    ]

    Component.onCompleted: manager.open()
    Component.onDestruction: manager.close()

    Connections {
        target: ui
        function onSave() { page.manager.attach() }
        function onCancel() { page.manager.cancel() }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Label {
                Layout.fillWidth: true
                text: qsTr("video routing")
                color: Theme.text
                font.pointSize: Theme.largePointSize
            }
            PageButton {
                objectName: "routingResetButton"
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("reset")
                enabled: !ui.anyChannelActive
                onClicked: page.manager.reset()
            }
            PageButton {
                objectName: "routingCancelButton"
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("cancel")
                onClicked: ui.switchBackWithoutSaving()
            }
            PageButton {
                objectName: "routingSaveButton"
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("save")
                onClicked: ui.switchBack()
            }
        }

        Repeater {
            model: page.rows

            RowLayout {
                objectName: "routingRow_" + modelData.name
                visible: modelData.shown
                enabled: !ui.anyChannelActive
                spacing: 8

                Label {
                    Layout.preferredWidth: Theme.buttonWidth
                    text: modelData.title
                    color: Theme.text
                    font.pointSize: Theme.pointSize
                }
                PageButton {
                    objectName: modelData.charOverlay + "Button"
                    visible: modelData.charOverlay !== ""
                    Layout.preferredWidth: Theme.buttonWidth
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("char out")
                    checked: visible && page.manager[modelData.charOverlay]
                    onClicked: page.manager[modelData.charOverlay] = !page.manager[modelData.charOverlay]
                }
                Repeater {
                    model: modelData.buttons

                    PageButton {
                        readonly property var route: modelData
                        objectName: route.route + "Button"
                        visible: route.shown
                        Layout.preferredWidth: Theme.buttonWidth
                        Layout.preferredHeight: Theme.buttonHeight
                        text: qsTr("channel %1").arg(route.source + 1)
                        checked: page.manager[route.route]
                        onClicked: parent.aux ? page.pressAux(route) : page.pressOutput(route)
                    }
                }
                readonly property bool aux: modelData.aux
                // The channel the row's output shows now: the one of its checked button, else its first.
                readonly property var activeRoute: {
                    const routes = modelData.buttons.filter(function (route) { return route.shown && page.manager[route.route] })
                    return routes.length > 0 ? routes[0] : modelData.buttons[0]
                }
                // The character output of that channel is set up on its page; the routes stay as
                // they are when this page shows again.
                PageButton {
                    objectName: "routingRow_" + modelData.name + "_charOutSetupButton"
                    visible: !parent.aux
                    Layout.preferredWidth: Theme.buttonWidth
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("char out\nsetup")
                    onClicked: {
                        page.manager.freeze()
                        ui.switchToCharoutConfig(parent.activeRoute.source, 0)
                    }
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
