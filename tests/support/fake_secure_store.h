/*
 * An in-memory SecureStore. Every call throws SecureStoreError while failing is set, reads append
 * -changed while readsBackWrong is set, and successful writes are counted.
 */
#pragma once

#include "platform/secure_store.h"

#include <QMap>

// An in-memory key store that can be told to fail or to read back something else.
class FakeSecureStore : public SecureStore {
public:
    QMap<QString, QString> items;
    bool failing = false;
    bool readsBackWrong = false;
    int writes = 0;

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        check();
        // A missing key yields nullopt, unlike a stored empty string.
        if (!items.contains(key))
            co_return std::nullopt;
        co_return readsBackWrong ? items.value(key) + QStringLiteral("-changed") : items.value(key);
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        check();
        // Counted after check, so a failing write leaves writes unchanged.
        ++writes;
        items.insert(key, value);
        co_return;
    }
    QCoro::Task<> remove(QString key) override
    {
        check();
        items.remove(key);
        co_return;
    }

private:
    void check() const
    {
        if (failing)
            throw SecureStoreError("the key store is locked");
    }
};
