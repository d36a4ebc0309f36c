import QtQuick
import Korvalink

// Text filled with the brand gradient across its own box.
KlBrandText {
    Accessible.role: Accessible.StaticText
    Accessible.focusable: false // read, never a stop for the keyboard
    Accessible.name: text
}
