#pragma once

#include "ui/keyed_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

class AppState;

// The devices bound to the account: the list with an icon per device, freeing a place, and
// approving the sign-in of another device by its six-digit code.
class DevicesController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *state READ state WRITE setState NOTIFY stateChanged)
    // Rows of key, label and icon, in the service's order.
    Q_PROPERTY(KeyedListModel *devices READ devices CONSTANT)
    Q_PROPERTY(QString countText READ countText NOTIFY countTextChanged)

public:
    explicit DevicesController(QObject *parent = nullptr);

    AppState *state() const { return m_state; }
    void setState(AppState *state);
    KeyedListModel *devices() { return &m_rows; }
    QString countText() const { return m_countText; }

    // "tv", "laptop", "tablet" or "phone" for a device's label.
    Q_INVOKABLE static QString iconFor(const QString &label);

    // After the user confirmed: frees the device's place. Ends with unbindFinished.
    Q_INVOKABLE void unbind(const QString &key);
    // Sends a code of exactly six characters; anything else is dropped without a word.
    Q_INVOKABLE void approve(const QString &code);

signals:
    void stateChanged();
    void countTextChanged();
    void unbindFinished(const QString &key, bool unbound);
    void toastRequested(const QString &text);

private:
    QCoro::Task<bool> _unbind(QString key);
    QCoro::Task<> _approve(QString code);
    void profileChanged();
    void updateRows();

    QPointer<AppState> m_state;
    QList<QMetaObject::Connection> m_watching;
    // Unbound on the service but still in the profile held: the reload after the unbind failed.
    QSet<QString> m_gone;
    KeyedListModel m_rows{{"key", "label", "icon"}};
    QString m_countText;
};
