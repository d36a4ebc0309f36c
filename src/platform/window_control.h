#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWindow;

// Show, focus, hide and end the main window, and turn its close button into a request.
class WindowControl {
public:
    virtual ~WindowControl() = default;
    virtual void setPreventClose(bool prevent) = 0;
    virtual void show() = 0; // un-minimises too
    virtual void focus() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0; // ends the program
    std::function<void()> onCloseRequested;
};

class QuickWindowControl : public QObject, public WindowControl {
public:
    explicit QuickWindowControl(QWindow *window);
    void setPreventClose(bool prevent) override;
    void show() override;
    void focus() override;
    void hide() override;
    void destroy() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWindow> m_window;
    bool m_preventClose = false;
};
