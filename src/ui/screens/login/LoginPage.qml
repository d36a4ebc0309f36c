import QtQuick
import Korvalink

// One page of the sign-in screen; the screen hands every page both.
Column {
    required property LoginController login
    required property LoginScreen screen
}
