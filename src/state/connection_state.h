/*
 * Declares the connection state that QML reads as an uncreatable type, with one read-only property
 * per piece of tunnel state. Properties share notify signals in the same groups that the setters
 * update together. Fix and connectError share failureChanged. serverId, automatic and serverName
 * share serverChanged. Reconnecting and its reason share reconnectingChanged. Values change only
 * through the C++ setters, and QML has no setter to call.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The tunnel as the views see it: status, the failure and its remedy, the chosen server, smart
// mode, and a stall or reconnect in progress. Each property tells its listeners only when it
// changes.
class ConnectionState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of AppState")

    Q_PROPERTY(VpnStatus status READ status NOTIFY statusChanged)
    Q_PROPERTY(VpnFix fix READ fix NOTIFY failureChanged)
    Q_PROPERTY(QString connectError READ connectError NOTIFY failureChanged)
    Q_PROPERTY(QString serverId READ serverId NOTIFY serverChanged)
    Q_PROPERTY(bool automatic READ automatic NOTIFY serverChanged)
    Q_PROPERTY(QString serverName READ serverName NOTIFY serverChanged)
    Q_PROPERTY(bool smartMode READ smartMode NOTIFY smartModeChanged)
    Q_PROPERTY(bool stalled READ stalled NOTIFY stalledChanged)
    Q_PROPERTY(bool reconnecting READ reconnecting NOTIFY reconnectingChanged)
    Q_PROPERTY(QString reconnectReason READ reconnectReasonText NOTIFY reconnectingChanged)

public:
    // Both enums are registered with Q_ENUM so QML can compare status and fix against named values
    // instead of bare integers.
    enum class VpnStatus { Off, Connecting, On, Error };
    Q_ENUM(VpnStatus)
    enum class VpnFix { Retry, Renew, Country };
    Q_ENUM(VpnFix)

    using QObject::QObject;

    VpnStatus status() const { return m_status; }
    VpnFix fix() const { return m_fix; }
    QString connectError() const { return m_connectError; }
    QString serverId() const { return m_serverId; }
    bool automatic() const;
    // The chosen country's label, or "Автовыбор".
    QString serverName() const { return m_serverName; }
    bool smartMode() const { return m_smartMode; }
    bool stalled() const { return m_stalled; }
    bool reconnecting() const { return m_reconnecting; }
    const std::optional<QString> &reconnectReason() const { return m_reconnectReason; }

    void setStatus(VpnStatus status);
    void setFailure(VpnFix fix, QString message);
    void setServer(QString id, QString name);
    void setSmartMode(bool on);
    void setStalled(bool stalled);
    void setReconnecting(bool reconnecting, std::optional<QString> reason);

signals:
    void statusChanged();
    void failureChanged();
    void serverChanged();
    void smartModeChanged();
    void stalledChanged();
    void reconnectingChanged();

private:
    // QML sees an absent reason as an empty string, since the property is a plain QString.
    QString reconnectReasonText() const { return m_reconnectReason.value_or(QString()); }

    VpnStatus m_status = VpnStatus::Off;
    VpnFix m_fix = VpnFix::Retry;
    QString m_connectError;
    QString m_serverId;
    QString m_serverName;
    // Smart mode starts on. The other flags start off, the status starts at Off, and the remedy
    // starts at Retry.
    bool m_smartMode = true;
    bool m_stalled = false;
    bool m_reconnecting = false;
    std::optional<QString> m_reconnectReason;
};
