#pragma once

#include <nlohmann/json.hpp>
#include <map>
#include <optional>
#include <set>
#include <string>

// The one demo account of the development service and everything it owns: sessions, pending
// logins, payments, devices and the personal link. Not thread-safe: DevService locks around it.
class DemoAccount {
public:
    using Json = nlohmann::ordered_json;

    struct Options {
        int loginConfirmAfterPolls = 3;   // a device login confirms itself on this poll (0: never)
        int paymentConfirmAfterPolls = 2; // a payment is paid on this status poll (0: never)
        bool subscriptionActive = true;
    };

    DemoAccount(std::string origin, Options options);

    static constexpr const char *demoPhoneCode = "123456";

    // Sessions.
    std::string newSession();
    bool isSession(const std::string &token) const;
    void endSession(const std::string &token);

    // Device and television logins.
    Json startDeviceLogin();
    // Absent when the key is unknown or expired; otherwise the poll answer.
    std::optional<Json> pollDeviceLogin(const std::string &key);
    bool approveTvCode(const std::string &code);
    void confirmPendingLogins();

    bool isPersonalLink(const std::string &link) const;
    bool isPersonalLinkPath(const std::string &path) const;
    void rotateLink();

    Json profile() const;
    Json servers() const;
    Json config() const;
    Json xraySubscription() const;
    std::string routerConfig(const std::string &country) const;

    bool unbindDevice(const Json &id);
    Json startPayment(const std::string &tariff, int devices);
    std::optional<bool> pollPayment(const std::string &id);

private:
    struct PendingLogin {
        std::string code;
        int polls = 0;
        bool confirmed = false;
    };
    struct Payment {
        int days = 30;
        int polls = 0;
        bool paid = false;
    };

    std::string personalLink() const;
    Json profileFor(const std::string &label, const std::string &address) const;

    std::string m_origin;
    Options m_options;
    std::string m_linkSecret;
    int m_daysLeft = 27;
    bool m_active;
    Json m_devices;
    std::set<std::string> m_sessions;
    std::map<std::string, PendingLogin> m_logins;
    std::map<std::string, Payment> m_payments;
    int m_counter = 0;
};
