/*
 * Builds the account's device rows from the session profile, hiding keys in m_gone, and keeps the
 * "used of allowed" text beside them. setState rebinds to a new AppState and watches its profile;
 * each profile change clears m_gone and rebuilds the rows. unbind and approve start detached
 * coroutines that post to the service and report back through toasts and unbindFinished.
 */
#include "ui/screens/account/devices_controller.h"

#include "api/api.h"
#include "app/async.h"
#include "state/app_state.h"
#include "ui/screens/account/messages.h"
#include "ui/state_binding.h"

namespace {
using namespace AccountText;

const QList<BoundDevice> &boundDevices(const AppState *state)
{
    // A static empty list lets every caller hold a reference whether or not there is a state or
    // profile.
    static const QList<BoundDevice> none;
    if (!state)
        return none;
    const std::optional<Profile> &profile = state->session().profile();
    return profile ? profile->devices : none;
}
} // namespace

DevicesController::DevicesController(QObject *parent) : QObject(parent) {}

void DevicesController::setState(AppState *state)
{
    const bool changed = rebindState(m_state, m_watching, state, [this](AppState &s) {
        return QList{connect(&s.session(), &SessionState::profileChanged, this, &DevicesController::profileChanged)};
    });
    if (!changed)
        return;
    // Keys hidden under the previous state mean nothing for the new one.
    m_gone.clear();
    emit stateChanged();
    updateRows();
}

void DevicesController::profileChanged()
{
    m_gone.clear(); // a profile that still lists a device is right about it
    updateRows();
}

void DevicesController::updateRows()
{
    QList<QVariantMap> rows;
    for (const BoundDevice &device : boundDevices(m_state)) {
        if (m_gone.contains(device.key))
            continue;
        rows.append(QVariantMap{{QStringLiteral("key"), device.key},
                                {QStringLiteral("label"), device.label},
                                {QStringLiteral("icon"), iconFor(device.label)}});
    }
    m_rows.setRows(rows);
    const Profile *profile = m_state && m_state->session().profile() ? &*m_state->session().profile() : nullptr;
    // E.g. three rows with five allowed give "3 из 5"; with no profile or no allowance, the dash
    // stands in for the limit.
    const QString count = devicesOf(m_rows.count(), profile && profile->devicesAllowed ? *profile->devicesAllowed : unknownAllowance);
    // countTextChanged is emitted only when the text really differs.
    if (count == m_countText)
        return;
    m_countText = count;
    emit countTextChanged();
}

QString DevicesController::iconFor(const QString &label)
{
    const QString lower = label.toLower();
    const auto any = [&lower](std::initializer_list<const char *> words) {
        return std::any_of(words.begin(), words.end(), [&lower](const char *word) { return lower.contains(QString::fromUtf8(word)); });
    };
    // The first match wins, by substring of the lowercased label: "Living room TV" gives "tv", and
    // a label matching no word falls back to "phone".
    if (any({"tv", "телев"}))
        return QStringLiteral("tv");
    if (any({"mac", "windows", "ноут", "pc"}))
        return QStringLiteral("laptop");
    if (any({"ipad", "планш"}))
        return QStringLiteral("tablet");
    return QStringLiteral("phone");
}

void DevicesController::unbind(const QString &key)
{
    // The key is taken by value so it lives in the coroutine frame, and the finish signal is
    // skipped if the controller is gone by then.
    detach([](QPointer<DevicesController> self, QString key) -> QCoro::Task<> {
        const bool unbound = co_await self->_unbind(key);
        if (self)
            emit self->unbindFinished(key, unbound);
    }(this, key));
}

QCoro::Task<bool> DevicesController::_unbind(QString key)
{
    QPointer<DevicesController> self(this);
    QPointer<AppState> state = m_state;
    // listed refers into the profile held now; device is dereferenced only before the first
    // suspension, while that reference is still valid.
    const QList<BoundDevice> &listed = boundDevices(state);
    const auto device = std::find_if(listed.begin(), listed.end(), [&key](const BoundDevice &d) { return d.key == key; });
    if (!state || !state->api() || device == listed.end())
        co_return false;
    Json body = Json::object();
    // The service is sent the device's id, not the key used for rows.
    body["id"] = device->id;
    try {
        co_await state->api()->post(QStringLiteral("/devices/unbind"), std::move(body));
    } catch (...) {
        if (self)
            emit toastRequested(userMessage(std::current_exception(), unbindNoConnection));
        co_return false;
    }
    // Freed on the service: the row goes even if the reload below fails.
    if (!self)
        co_return true;
    // Hidden at once; if the refresh below leads to profileChanged, m_gone is cleared and the new
    // profile decides.
    m_gone.insert(key);
    updateRows();
    try {
        if (state)
            co_await state->refreshMe();
    } catch (...) {
        // The next profile load lists what is left.
    }
    co_return true;
}

void DevicesController::approve(const QString &code)
{
    // Only the length is checked; the characters themselves are sent as given.
    if (code.size() == 6)
        detach(_approve(code));
}

QCoro::Task<> DevicesController::_approve(QString code)
{
    // Checked before self is taken, so nothing is sent without a state and an API.
    if (!m_state || !m_state->api())
        co_return;
    QPointer<DevicesController> self(this);
    Json body = Json::object();
    body["code"] = code.toStdString();
    // The success text is the default; a throwing post replaces it with the error's message.
    QString toast = deviceConnected;
    try {
        co_await m_state->api()->post(QStringLiteral("/auth/tv/approve"), std::move(body));
    } catch (...) {
        toast = userMessage(std::current_exception(), approveNoConnection);
    }
    if (self)
        emit toastRequested(toast);
}
