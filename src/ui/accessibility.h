#pragma once

// Fills what Qt Quick 6.4 leaves out of what a screen reader is told: disabled items say so,
// an open dialog is modal, static text is not offered as a keyboard stop, an action is
// listed once, and Press, where there is one, comes first. Install before the first window is created.
void installAccessibility();
