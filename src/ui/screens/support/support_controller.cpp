/*
 * Keeps the support tab's view of recent error-log lines and whether they go with the next
 * message, rereading them whenever the log reports a change. Drafts that other screens leave in
 * the state reach the view through takeDraft: once queued on binding, then on each draft signal
 * through a queued connection. send attaches the offered lines when asked and then removes exactly
 * those lines from the log.
 */
#include "ui/screens/support/support_controller.h"

#include "api/service_url.h"
#include "app/async.h"
#include "app/error_log.h"
#include "platform/desktop_services.h"
#include "state/app_state.h"
#include "ui/state_binding.h"

#include <QTimer>

SupportController::SupportController(QObject *parent) : QObject(parent)
{
    readReport();
    // The tab lives for the whole run: the report it offers follows the log.
    connect(&ErrorLogNotifier::instance(), &ErrorLogNotifier::changed, this, &SupportController::readReport);
}

void SupportController::readReport()
{
    QStringList lines;
    try {
        // A log that cannot be read counts as no lines, which also turns attaching off.
        lines = ErrorLog::recent();
    } catch (const std::exception &) {
        // No report to offer.
    }
    if (lines == m_recentErrors)
        return;
    m_recentErrors = lines;
    if (m_recentErrors.isEmpty())
        m_attach = false;
    emit reportChanged();
}

void SupportController::setState(AppState *state)
{
    const bool changed = rebindState(m_state, m_watching, state, [this](AppState &s) {
        QTimer::singleShot(0, this, &SupportController::takeDraft); // a draft left before the tab existed
        // Queued, so the draft is taken on the next loop turn, after the code that emitted the
        // signal has finished.
        return QList{connect(&s, &AppState::supportDraftChanged, this, &SupportController::takeDraft, Qt::QueuedConnection)};
    });
    if (changed)
        emit stateChanged();
}

void SupportController::setAttach(bool attach)
{
    if (attach == m_attach)
        return;
    m_attach = attach;
    emit reportChanged();
}

void SupportController::takeDraft()
{
    if (!m_state || !m_state->hasSupportDraft())
        return;
    // The send flag is read before the draft is taken out of the state.
    const bool send = m_state->supportDraftSends();
    const QString draft = m_state->takeSupportDraft();
    // A blank draft is still taken out, but never shown.
    if (!draft.trimmed().isEmpty())
        emit draftArrived(draft, send);
}

bool SupportController::send(const QString &text)
{
    // Whitespace-only text counts as empty and is refused.
    const QString message = text.trimmed();
    if (message.isEmpty() || !m_state || m_state->support().busy())
        return false;
    // The lines are copied now, so the lines removed from the log afterwards are exactly the ones
    // sent.
    const QStringList lines = m_attach ? m_recentErrors : QStringList();
    m_state->requestSendSupport(ErrorLog::withReport(message, lines));
    if (!lines.isEmpty()) {
        // The lines that went out with the message leave the log (the log's notice updates
        // what is offered); any others stay offered.
        m_attach = false;
        ErrorLog::remove(lines);
        emit reportChanged();
    }
    return true;
}

void SupportController::copy(const QString &text)
{
    if (m_state)
        m_state->services().clipboard.setText(text);
}

bool SupportController::openHuman(const QString &url)
{
    const std::optional<QUrl> page = openableWebUrl(url);
    // No state or an unacceptable address returns false and opens nothing.
    if (!page || !m_state)
        return false;
    openPageOrCopy(m_state->services().urlOpener, m_state->services().clipboard, *page, this);
    return true;
}
