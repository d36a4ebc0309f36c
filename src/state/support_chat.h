#pragma once

#include <QAbstractListModel>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// One message of the support conversation. `items` are the reply's attachments as maps:
// {"kind": "link", "link": text} or {"kind": "human", "url": text}; other kinds are kept and
// shown as nothing.
struct ChatMessage {
    QString text;
    bool fromUser = false;
    QVariantList items;
};

// The support conversation for the whole run, oldest first; it starts with the greeting.
class SupportChat : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of AppState")
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { TextRole = Qt::UserRole + 1, FromUserRole, ItemsRole };

    static const QString greeting;

    explicit SupportChat(QObject *parent = nullptr);

    const QList<ChatMessage> &messages() const { return m_messages; }
    bool busy() const { return m_busy; }

    void append(ChatMessage message);
    void setBusy(bool busy);
    // Back to the greeting alone, not busy: a new conversation.
    void reset();
    // Changes with every reset: an answer to an earlier conversation is dropped.
    quint64 conversation() const { return m_conversation; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void busyChanged();
    void countChanged();
    // The conversation started again (a sign-out): the view drops what the user was typing.
    void conversationReset();

private:
    quint64 m_conversation = 0;
    QList<ChatMessage> m_messages;
    bool m_busy = false;
};
