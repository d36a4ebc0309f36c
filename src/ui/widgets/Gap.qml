import QtQuick

// Vertical space in a column.
Item {
    property real size: 12
    width: 1
    height: size
}
