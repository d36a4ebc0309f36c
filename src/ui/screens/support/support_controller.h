#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class AppState;

// The support tab's own state: the error report that may go with the next message, and the
// hand-over of messages other screens prepared.
class SupportController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(int reportLines READ reportLines NOTIFY reportChanged)
    Q_PROPERTY(bool attach READ attach WRITE setAttach NOTIFY reportChanged)

public:
    explicit SupportController(QObject *parent = nullptr);

    AppState *state() const { return m_state; }
    void setState(AppState *state);
    int reportLines() const { return int(m_recentErrors.size()); }
    bool attach() const { return m_attach; }
    void setAttach(bool attach);

    // Sends the text (with the report when attached); false when there was nothing to send
    // or a reply is still awaited, so the input keeps its text.
    Q_INVOKABLE bool send(const QString &text);
    // The link of a reply's "link" item onto the clipboard.
    Q_INVOKABLE void copy(const QString &text);
    // Opens a reply's "human" item when its address is a safe web address.
    Q_INVOKABLE bool openHuman(const QString &url);

signals:
    void stateChanged();
    void reportChanged();
    // A message another screen prepared is ready for the input: the view shows it, and sends
    // it when `send` says so.
    void draftArrived(const QString &text, bool send);
    void toastRequested(const QString &text);

private:
    void takeDraft();
    void readReport();

    QPointer<AppState> m_state;
    QList<QMetaObject::Connection> m_watching;
    QStringList m_recentErrors;
    bool m_attach = false;
};
