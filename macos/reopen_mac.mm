// Clicking the Dock icon while no window is visible brings the hidden window back.
#import <AppKit/AppKit.h>

#include <QGuiApplication>
#include <QWindow>

void installReopenHandler()
{
    [[NSNotificationCenter defaultCenter]
        addObserverForName:NSApplicationDidBecomeActiveNotification
                    object:nil
                     queue:[NSOperationQueue mainQueue]
                usingBlock:^(NSNotification *) {
                    const auto windows = QGuiApplication::topLevelWindows();
                    const bool anyVisible = std::any_of(windows.begin(), windows.end(),
                                                        [](QWindow *w) { return w->isVisible(); });
                    if (anyVisible)
                        return;
                    for (QWindow *window : windows) {
                        if (window->isTopLevel() && window->flags().testFlag(Qt::Window)) {
                            window->show();
                            window->raise();
                            window->requestActivate();
                        }
                    }
                }];
}
