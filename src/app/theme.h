#pragma once

class QGuiApplication;

// The house look for the whole application: the bundled fonts (Inter for text, Unbounded for
// headlines, JetBrains Mono for codes), Inter as the default, and the dark palette.
void buildTheme(QGuiApplication &application);
