#include "endurance.h"

#include "api/api.h"
#include "app/async.h"
#include "state/app_state.h"
#include "support/fake_engine.h"
#include "support/find_item.h"

#include <QCoreApplication>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtCore/private/qhooks_p.h>
#include <atomic>
#include <malloc.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {
std::atomic<qint64> liveObjects{0};

void objectAdded(QObject *) { ++liveObjects; }
void objectRemoved(QObject *) { --liveObjects; }

qint64 residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

// What the allocations in the allocator's main arena hold (the main thread's, where the state
// and the interface live), without the free pages it keeps.
qint64 heapInUseKb()
{
    const struct mallinfo2 heap = mallinfo2();
    return qint64((heap.uordblks + heap.hblkhd) / 1024);
}

// Lets the loop run: frames drawn, replies read, objects handed to deleteLater gone.
QCoro::Task<> breathe(std::chrono::milliseconds time = 20ms) { co_await sleepFor(time); }

// Lets the last replies, deferred deletions and repaints finish: two quiet seconds, then
// longer while objects still come and go (a reply held up on a busy machine), up to ten.
QCoro::Task<> settle()
{
    co_await breathe(2s);
    for (int second = 0; second < 8; ++second) {
        const qint64 before = liveObjects.load();
        co_await breathe(1s);
        if (liveObjects.load() == before)
            break;
    }
}

QCoro::Task<> connectCycle(AppState &state, FakeEngine &engine, int cycle)
{
    engine.startFailure = cycle % 10 == 9 ? QStringLiteral("VPN не запустился. Закройте другие VPN-программы и попробуйте ещё раз")
                                          : QString();
    co_await state.connectVpn();
    if (cycle % 5 == 4 && state.connection().status() == ConnectionState::VpnStatus::On)
        co_await state.reconnect(QStringLiteral("Сеть сменилась — переподключаемся"));
    co_await state.disconnectVpn();
    engine.configs.clear(); // the stand-in records every configuration for tests; a real engine keeps none
    co_await breathe();
}

QCoro::Task<> tourOnce(AppState &state, QQuickWindow &window)
{
    for (const AppState::Tab tab : {AppState::Tab::Subscription, AppState::Tab::Support, AppState::Tab::Profile, AppState::Tab::Home}) {
        state.openTab(tab);
        co_await breathe(40ms);
    }
    if (QQuickItem *home = findItem(window.contentItem(), QStringLiteral("homeTab")))
        QMetaObject::invokeMethod(home, "showServers", Q_ARG(QVariant, QVariant()));
    co_await breathe(80ms);
    if (QQuickItem *servers = findItem(window.contentItem(), QStringLiteral("servers")))
        QMetaObject::invokeMethod(servers, "close");
    co_await breathe(40ms);
}

// Signs out and in again with the account's personal link, as its sign-in page would.
QCoro::Task<> signOutAndIn(AppState &state)
{
    const std::optional<QString> link = state.session().personalLink();
    co_await state.logout();
    if (!link || !state.api())
        co_return;
    Json body = Json::object();
    body["link"] = link->toStdString();
    Json answer = co_await state.api()->post(QStringLiteral("/auth/link"), std::move(body));
    co_await state.saveToken(std::move(answer));
    co_await breathe();
}
} // namespace

void countLiveObjects()
{
    qtHookData[QHooks::AddQObject] = reinterpret_cast<quintptr>(&objectAdded);
    qtHookData[QHooks::RemoveQObject] = reinterpret_cast<quintptr>(&objectRemoved);
}

QCoro::Task<> endure(AppState &state, QQuickWindow &window, FakeEngine &engine, std::function<void(QString)> report)
{
    constexpr int rounds = 10;
    int connects = 0;
    for (int round = 1; round <= rounds; ++round) {
        for (int i = 0; i < 500 / rounds; ++i)
            co_await connectCycle(state, engine, connects++);
        for (int i = 0; i < 2000 / rounds; ++i)
            co_await state.sync();
        for (int i = 0; i < 200 / rounds; ++i)
            co_await tourOnce(state, window);
        for (int i = 0; i < 100 / rounds; ++i)
            co_await state.sendSupport(QStringLiteral("Сообщение %1").arg(round * 100 + i));
        for (int i = 0; i < 50 / rounds; ++i)
            co_await signOutAndIn(state);
        co_await settle();
        report(QStringLiteral("endurance round %1 rss_kb=%2 heap_kb=%3 objects=%4")
                   .arg(round)
                   .arg(residentKb())
                   .arg(heapInUseKb())
                   .arg(liveObjects.load()));
    }
}
