#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppState;
struct NearbySighting;

// The code of the television nearby that waits for an approval, listened for only while
// active. Advertisements are not authenticated: a neighbour's television is heard as well as
// ours, so only one code is offered, the strongest signal heard, for the user to compare with
// the screen; it never approves anything by itself.
class NearbyCodes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QString code READ code NOTIFY codeChanged)

public:
    explicit NearbyCodes(QObject *parent = nullptr);
    ~NearbyCodes() override;

    AppState *state() const { return m_state; }
    void setState(AppState *state);
    bool active() const { return m_active; }
    void setActive(bool active);
    // Empty until one is heard.
    QString code() const { return m_code; }

signals:
    void stateChanged();
    void activeChanged();
    void codeChanged();

private:
    void follow();
    void seen(const NearbySighting &sighting);

    QPointer<AppState> m_state;
    bool m_active = false;
    bool m_listening = false;
    QString m_code;
    int m_strength = 0;
};
