#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class AppState;
struct NearbySighting;

// Codes of televisions nearby that wait for an approval, listened for only while active.
class NearbyCodes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QStringList codes READ codes NOTIFY codesChanged)

public:
    // More would push the code cells out of a small window.
    static constexpr int mostShown = 3;

    explicit NearbyCodes(QObject *parent = nullptr);
    ~NearbyCodes() override;

    AppState *state() const { return m_state; }
    void setState(AppState *state);
    bool active() const { return m_active; }
    void setActive(bool active);
    QStringList codes() const { return m_codes; }

    // "Рядом · 123 456"
    Q_INVOKABLE QString buttonLabel(const QString &code) const;

signals:
    void stateChanged();
    void activeChanged();
    void codesChanged();

private:
    void follow();
    void seen(const NearbySighting &sighting);

    QPointer<AppState> m_state;
    bool m_active = false;
    bool m_listening = false;
    QStringList m_codes;
};
