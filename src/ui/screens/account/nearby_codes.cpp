/*
 * Tracks a single nearby code from the scanner while the object is active and has a state. follow
 * starts or stops listening whenever either changes, and clears the code when listening ends. seen
 * keeps the code heard with the strongest signal, replacing it only when a different code is heard
 * strictly louder.
 */
#include "ui/screens/account/nearby_codes.h"

#include "nearby/nearby.h"
#include "nearby/nearby_scanner.h"
#include "state/app_state.h"

NearbyCodes::NearbyCodes(QObject *parent) : QObject(parent) {}

NearbyCodes::~NearbyCodes()
{
    // Forcing inactive makes follow disconnect from and stop the scanner before the object is
    // destroyed.
    m_active = false;
    follow();
}

void NearbyCodes::setState(AppState *state)
{
    if (state == m_state)
        return;
    // Going inactive while the old state is still set lets follow stop that state's scanner; the
    // saved activity is then restored under the new state.
    const bool active = m_active;
    m_active = false;
    follow(); // stops listening through the old state's scanner
    m_state = state;
    m_active = active;
    follow();
    emit stateChanged();
}

void NearbyCodes::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    follow();
    emit activeChanged();
}

// Listens exactly while active with a state; what was found goes when listening ends.
void NearbyCodes::follow()
{
    const bool listen = m_active && m_state;
    if (listen == m_listening)
        return;
    m_listening = listen;
    // With no state there is no scanner to reach.
    if (!m_state)
        return;
    NearbyScanner &scanner = m_state->services().nearbyScanner;
    if (listen) {
        connect(&scanner, &NearbyScanner::seen, this, &NearbyCodes::seen);
        scanner.start();
        return;
    }
    disconnect(&scanner, &NearbyScanner::seen, this, &NearbyCodes::seen);
    scanner.stop();
    if (!m_code.isEmpty()) {
        m_code.clear();
        emit codeChanged();
    }
}

void NearbyCodes::seen(const NearbySighting &sighting)
{
    const std::optional<QString> code = nearbyCodeOf(sighting);
    if (!code)
        return;
    if (*code == m_code) {
        // A repeat of the held code can only raise the remembered strength, never lower it.
        m_strength = std::max(m_strength, sighting.rssi);
        return;
    }
    // A different code must be strictly stronger: with the held code at -60, a new code at -70 is
    // ignored and one at -55 replaces it.
    if (!m_code.isEmpty() && sighting.rssi <= m_strength)
        return;
    m_code = *code;
    m_strength = sighting.rssi;
    emit codeChanged();
}
