#pragma once

class Activity;
class AppPaths;
class Clipboard;
class HostChannel;
class NearbyAdvertiser;
class NearbyScanner;
class Preferences;
class SecureStore;
class UrlOpener;

// The platform the state and its controllers work through; the entry builds the real ones,
// tests their own.
struct AppServices {
    Preferences &preferences;
    SecureStore &secureStore;
    HostChannel &host;
    const AppPaths &paths;
    Activity &activity;
    UrlOpener &urlOpener;
    Clipboard &clipboard;
    NearbyAdvertiser &nearby;
    NearbyScanner &nearbyScanner;
};
