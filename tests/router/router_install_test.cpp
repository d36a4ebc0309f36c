#include "router/router_install.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

TEST(RouterAnswers, PairsBlockersRefreshErrorsIdsAndTails)
{
    const RouterPairs pairs = parsePairs(QStringLiteral("foreign=\r\nnft = 1\nnoise\n\nmsg=a=b\nnft=0\n"));
    EXPECT_EQ(pairs.value(QStringLiteral("foreign")), QString());
    EXPECT_TRUE(pairs.contains(QStringLiteral("foreign")));
    EXPECT_EQ(pairs.value(QStringLiteral("nft")), QStringLiteral("0")); // the later line wins
    EXPECT_EQ(pairs.value(QStringLiteral("msg")), QStringLiteral("a=b"));
    EXPECT_FALSE(pairs.contains(QStringLiteral("noise")));

    const QString foreign = QStringLiteral("На роутере уже настроен другой VPN (WireGuard). Чтобы его не сломать, Korvalink на этот роутер не ставим");
    const QString old = QStringLiteral("Прошивка OpenWrt слишком старая (нужна 22.03 или новее). Обновите её и попробуйте снова");
    const QString small = QStringLiteral("На роутере мало места для VPN (нужно ~40 МБ свободно или 256 МБ ОЗУ)");
    const struct {
        const char *check;
        const QString *blocker;
    } checks[] = {
        {"foreign=WireGuard\nnft=1\noverlay_kb=90000", &foreign},
        {"foreign=\nnft=1\noverlay_kb=90000", nullptr},
        {"foreign=\noverlay_kb=90000", &old},
        {"nft=0\noverlay_kb=90000", &old},
        {"nft=1\noverlay_kb=40000\npkg=opkg\nmem_kb=200000", &small},
        {"nft=1\noverlay_kb=40000\npkg=opkg\nmem_kb=200001", nullptr},
        {"nft=1\noverlay_kb=40000\npkg=apk\nmem_kb=900000", &small},
        {"nft=1\noverlay_kb=40001\npkg=none\nmem_kb=1", nullptr},
        {"nft=1\noverlay_kb=lots\npkg=opkg\nmem_kb=", &small},
    };
    for (const auto &c : checks) {
        const std::optional<QString> blocker = installBlocker(parsePairs(QString::fromUtf8(c.check)));
        EXPECT_EQ(blocker, c.blocker ? std::optional(*c.blocker) : std::nullopt) << c.check;
    }

    const struct {
        const char *output;
        const char *message;
    } refreshes[] = {
        {"http=402\nmsg=Оплатите роутер в боте", "Оплатите роутер в боте"},
        {"http=402\nmsg=<html>Payment Required</html>", "Добавьте роутер в подписку во вкладке «Подписка»"},
        {"http=403", "В подписке не осталось мест для устройств — отключите одно во вкладке «Подписка»"},
        {"http=409\nmsg=  ", "Выбранная страна сейчас недоступна — выберите другую или Автовыбор"},
        {"http=410", "Не удалось получить настройки VPN, попробуйте ещё раз"},
        {"http=000", "Роутер не достучался до сервера Korvalink. Проверьте, что у роутера есть интернет"},
        {"http=0", "Роутер не достучался до сервера Korvalink. Проверьте, что у роутера есть интернет"},
        {"http=500\nmsg=Внутренняя ошибка", "Не удалось получить настройки VPN, попробуйте ещё раз"},
        {"<!DOCTYPE html><html>oops</html>", "Не удалось получить настройки VPN, попробуйте ещё раз"},
    };
    for (const auto &r : refreshes)
        EXPECT_EQ(refreshError(QString::fromUtf8(r.output)), QString::fromUtf8(r.message)) << r.output;

    EXPECT_EQ(routerHwid(QStringLiteral("ssh-ed25519 SHA256:u9Ab+/cD0eF1gH2iJ3kL4mN5oP6qR7sT8uV9wX0yZ1a")), QStringLiteral("router-u9AbcD0eF1gH2iJ3"));
    EXPECT_EQ(routerHwid(QStringLiteral("odd-key AB:CD")), QStringLiteral("router-oddkeyABCD"));
    EXPECT_EQ(routerHwid(QString()), QStringLiteral("router-"));
    EXPECT_EQ(routerHwid(QStringLiteral("x SHA256:a SHA256:Привет12")), QStringLiteral("router-12"));
    EXPECT_EQ(_tail(QString(1000, QLatin1Char('x')) + QStringLiteral("end")).size(), 400);
    EXPECT_TRUE(_tail(QString(1000, QLatin1Char('x')) + QStringLiteral("end")).endsWith(QStringLiteral("xend")));
    EXPECT_EQ(_tail(QStringLiteral("short")), QStringLiteral("short"));
    EXPECT_TRUE(routerScript().startsWith("#!/bin/sh /etc/rc.common\n"));
}
