import QtQuick 2.15
import QtQuick.Controls 2.15
import "."

// The name of a setting beside its control on the setup pages.
Label {
    color: Theme.text
    font.pointSize: Theme.pointSize
}
