/*
 * Keeps a short list of distinct codes taken from nearby sightings, and listens through the bound
 * state's scanner only while the object is both active and bound. setState, setActive and the
 * destructor all end in follow. follow compares the wanted listening state with m_listening, so
 * each connect and scanner start is paired with one disconnect and stop. Ending a listen also
 * empties the list.
 */
#include "ui/screens/nearby_codes.h"

#include "nearby/nearby.h"
#include "nearby/nearby_scanner.h"
#include "state/app_state.h"

NearbyCodes::NearbyCodes(QObject *parent) : QObject(parent) {}

NearbyCodes::~NearbyCodes()
{
    // Dropping active first makes follow disconnect and stop the scanner if it was still
    // listening.
    m_active = false;
    follow();
}

void NearbyCodes::setState(AppState *state)
{
    if (state == m_state)
        return;
    // follow reaches the scanner only through m_state, so listening stops against the old state
    // before it changes; the saved flag then restarts it on the new one.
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
    if (!m_codes.isEmpty()) {
        m_codes.clear();
        emit codesChanged();
    }
}

void NearbyCodes::seen(const NearbySighting &sighting)
{
    const std::optional<QString> code = nearbyCodeOf(sighting);
    // Sightings without a code, repeats, and anything beyond mostShown (3) are ignored, so the
    // first three distinct codes stay until listening ends.
    if (!code || m_codes.contains(*code) || m_codes.size() >= mostShown)
        return;
    m_codes.append(*code);
    emit codesChanged();
}

QString NearbyCodes::buttonLabel(const QString &code) const
{
    // Splits after the third character: "123456" becomes the prefix followed by "123 456".
    return QStringLiteral("Рядом · ") + code.left(3) + QLatin1Char(' ') + code.mid(3);
}
