#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppState;
struct Profile;

// The profile tab's account header and actions: link rotation, the terms page, sign-out.
class ProfileController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY accountChanged)
    Q_PROPERTY(double avatarSeed READ avatarSeed NOTIFY accountChanged)
    Q_PROPERTY(QString signInLine READ signInLine NOTIFY accountChanged)
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)
    // "VPN на роутер": when the catalogue offers it, never on a television.
    Q_PROPERTY(bool routerRow READ routerRow NOTIFY routerRowChanged)

public:
    explicit ProfileController(QObject *parent = nullptr);

    AppState *state() const { return m_state; }
    void setState(AppState *state);
    QString displayName() const;
    double avatarSeed() const;
    QString signInLine() const;
    static QString versionLine();
    bool routerRow() const;

    // After the user confirmed: a new personal link, then the profile that carries it.
    Q_INVOKABLE void rotateLink();
    Q_INVOKABLE void openTerms();
    Q_INVOKABLE void logout();

signals:
    void stateChanged();
    void accountChanged();
    void routerRowChanged();
    void toastRequested(const QString &text);

private:
    QCoro::Task<> _rotate();
    const Profile *profile() const;

    QPointer<AppState> m_state;
    QList<QMetaObject::Connection> m_watching;
};
