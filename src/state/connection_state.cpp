/*
 * Setters for the tunnel state the views read. Each one compares the incoming value with the
 * stored one, and only when something differs does it store the value and emit the signal bound to
 * that property.
 */
#include "state/connection_state.h"

#include "state/country_list_model.h"

// The server counts as automatic exactly when its id equals the model's automatic id, so this flag
// follows serverId with no storage of its own.
bool ConnectionState::automatic() const { return m_serverId == CountryListModel::automaticId; }

void ConnectionState::setStatus(VpnStatus status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

// Fix and message change together under one signal, so a new message with the same fix still
// notifies the views.
void ConnectionState::setFailure(VpnFix fix, QString message)
{
    if (fix == m_fix && message == m_connectError)
        return;
    m_fix = fix;
    m_connectError = std::move(message);
    emit failureChanged();
}

void ConnectionState::setServer(QString id, QString name)
{
    if (id == m_serverId && name == m_serverName)
        return;
    m_serverId = std::move(id);
    m_serverName = std::move(name);
    emit serverChanged();
}

void ConnectionState::setSmartMode(bool on)
{
    if (on == m_smartMode)
        return;
    m_smartMode = on;
    emit smartModeChanged();
}

void ConnectionState::setStalled(bool stalled)
{
    if (stalled == m_stalled)
        return;
    m_stalled = stalled;
    emit stalledChanged();
}

// The reason is compared too: a new reason while reconnecting stays true still emits
// reconnectingChanged.
void ConnectionState::setReconnecting(bool reconnecting, std::optional<QString> reason)
{
    if (reconnecting == m_reconnecting && reason == m_reconnectReason)
        return;
    m_reconnecting = reconnecting;
    m_reconnectReason = std::move(reason);
    emit reconnectingChanged();
}
