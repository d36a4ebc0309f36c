#pragma once

// Fills what Qt Quick 6.4 leaves out of what a screen reader is told: disabled items say so,
// an open dialog is modal, static text is not offered as a keyboard stop, and an action is
// listed once. Install before the first window is created.
void installAccessibility();
