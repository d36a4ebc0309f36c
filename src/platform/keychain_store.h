#pragma once

#include "platform/secure_store.h"

// QtKeychain: the macOS keychain, the Secret Service on Linux. Items are kept under one
// service name for this application only.
class KeychainStore : public SecureStore {
public:
    explicit KeychainStore(QString service = QStringLiteral("Korvalink"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
};
