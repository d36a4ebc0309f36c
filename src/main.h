#pragma once

class QGuiApplication;

namespace korvalink {
// The entry of the application library: wires the state, the error log and the activity
// tracker, shows the interface, and runs the event loop until the program ends.
int main(QGuiApplication &application);
} // namespace korvalink
