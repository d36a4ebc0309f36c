/*
 * Holds the support conversation as a flat list model whose first row is always the greeting after
 * construction or reset. append adds rows at the end with the insert notifications a view needs,
 * and data maps the three roles onto each message's text, sender flag and items. reset also bumps
 * a conversation counter, so a caller that saved conversation() earlier can tell its answer
 * belongs to a finished conversation.
 */
#include "state/support_chat.h"

const QString SupportChat::greeting =
    QStringLiteral("Здравствуйте! Я помощник Korvalink. Расскажите, что случилось, — проверю подписку и подключение.");

SupportChat::SupportChat(QObject *parent) : QAbstractListModel(parent) { m_messages.append({greeting, false, {}}); }

void SupportChat::append(ChatMessage message)
{
    // The new row goes at the current end, and the view is told of it before it exists, as insert
    // notifications require.
    const int row = int(m_messages.size());
    beginInsertRows({}, row, row);
    m_messages.append(std::move(message));
    endInsertRows();
    emit countChanged();
}

void SupportChat::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void SupportChat::reset()
{
    beginResetModel();
    m_messages = {{greeting, false, {}}};
    endResetModel();
    // Bumped after the model reset, so any number saved before reset() no longer equals
    // conversation().
    ++m_conversation;
    emit countChanged();
    // Goes through setBusy so busyChanged is emitted only if the chat was busy.
    setBusy(false);
    emit conversationReset();
}

int SupportChat::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_messages.size()); }

QVariant SupportChat::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const ChatMessage &message = m_messages[index.row()];
    switch (role) {
    case TextRole: return message.text;
    case FromUserRole: return message.fromUser;
    case ItemsRole: return message.items;
    default: return {};
    }
}

QHash<int, QByteArray> SupportChat::roleNames() const
{
    return {{TextRole, "text"}, {FromUserRole, "fromUser"}, {ItemsRole, "items"}};
}
