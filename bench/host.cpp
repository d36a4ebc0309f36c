// The program as it ships, with two parts stood in so the benchmarks can reach every state
// here: the keychain is a file in the home folder (the session put there from
// KORVALINK_BENCH_TOKEN, the cached profile kept between launches), and the tunnel
// is a stand-in that starts, hangs or fails on request and samples its traffic on the real
// engine's schedule. Lines on standard input steer it:
//   state off|connecting|on|error   switch the VPN into that state
//   tv                              the sign-in screen's television mode
//   tour                            visit every tab, open the server chooser, back to the VPN tab
//   hide | show                     the window, as its close button and the tray do
//   onboarded                       "Начать" on the welcome page
//   quit                            end the program the normal way (settings written out)
//   endure                          weeks of use compressed (endurance.h), then "endurance done"
// It prints "home drawn" after the first frame that shows the VPN tab.
#include "app/async.h"
#include "endurance.h"
#include "main.h"
#include "state/app_activity.h"
#include "state/app_state.h"
#include "platform/secure_store.h"
#include "support/fake_engine.h"
#include "support/find_item.h"
#include "vpn/vpn_engine.h"

#include <QApplication>
#include <QCoroSignal>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {
// Written through at once: the benchmarks end the program by killing it.
class FileSecureStore : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        const QVariant value = m_file.value(key);
        co_return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        m_file.setValue(key, value);
        m_file.sync();
        co_return;
    }
    QCoro::Task<> remove(QString key) override
    {
        m_file.remove(key);
        m_file.sync();
        co_return;
    }

private:
    QSettings m_file{QDir::home().filePath(QStringLiteral("bench-keychain.ini")), QSettings::IniFormat};
};

// The tests' engine, with the real one's counter sampling: stats once a second, hidden
// windows' ticks skipped the same way.
class StandInEngine : public FakeEngine {
public:
    StandInEngine()
    {
        m_sampling.setInterval(1000);
        connect(&m_sampling, &QTimer::timeout, this, [this] {
            if (skipHiddenTick(++m_tick, AppActivity::instance().visible().value()))
                return;
            emit stats(VpnStats{4096, 1024, true});
        });
    }
    QCoro::Task<> start(QString config) override
    {
        co_await FakeEngine::start(std::move(config));
        m_sampling.start();
    }
    QCoro::Task<> stop() override
    {
        m_sampling.stop();
        co_await FakeEngine::stop();
    }

private:
    QTimer m_sampling;
    int m_tick = 0;
};

bool shownOnScreen(const QQuickItem *item)
{
    for (const QQuickItem *i = item; i; i = i->parentItem())
        if (!i->isVisible() || i->opacity() <= 0)
            return false;
    return true;
}

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

class Driver : public QObject {
public:
    Driver(AppState &state, QQuickWindow &window, StandInEngine &engine) : m_state(state), m_window(window), m_engine(engine)
    {
        m_homeWatch = connect(&window, &QQuickWindow::frameSwapped, this, [this] {
            QQuickItem *home = findItem(m_window.contentItem(), QStringLiteral("homeTab"));
            if (m_homeDrawn || !home || !shownOnScreen(home))
                return;
            m_homeDrawn = true; // frames already queued still arrive
            say("home drawn");
            disconnect(m_homeWatch);
        }, Qt::QueuedConnection);
        connect(&m_input, &QSocketNotifier::activated, this, [this] { readCommand(); });
    }

private:
    void readCommand()
    {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer - 1);
        if (n <= 0) {
            m_input.setEnabled(false);
            return;
        }
        m_pending += QString::fromUtf8(buffer, int(n));
        qsizetype end;
        while ((end = m_pending.indexOf(QLatin1Char('\n'))) >= 0) {
            run(m_pending.left(end).trimmed());
            m_pending.remove(0, end + 1);
        }
    }

    void run(const QString &command)
    {
        if (command == QLatin1String("hide"))
            m_window.hide();
        else if (command == QLatin1String("show"))
            m_window.show();
        else if (command == QLatin1String("tour"))
            tour(0);
        else if (command == QLatin1String("quit"))
            QCoreApplication::quit();
        else if (command == QLatin1String("onboarded"))
            m_state.finishOnboarding();
        else if (command == QLatin1String("tv"))
            signInOnTelevision();
        else if (command.startsWith(QLatin1String("state ")))
            switchVpn(command.mid(6));
        else if (command == QLatin1String("endure"))
            detach(endureThenSay());
    }

    void switchVpn(const QString &to)
    {
        if (to == QLatin1String("off")) {
            if (m_state.connection().status() != ConnectionState::VpnStatus::Off)
                m_state.requestToggle();
            return;
        }
        m_engine.startHangs = to == QLatin1String("connecting");
        m_engine.startFailure = to == QLatin1String("error")
            ? QStringLiteral("VPN не запустился. Закройте другие VPN-программы и попробуйте ещё раз")
            : QString();
        m_state.requestConnect();
    }

    // One tab a second, then the chooser, then home again.
    void tour(int step)
    {
        if (step < 4) {
            m_state.openTab(AppState::Tab(step == 3 ? 0 : step + 1));
        } else if (step == 4) {
            if (QQuickItem *home = findItem(m_window.contentItem(), QStringLiteral("homeTab")))
                QMetaObject::invokeMethod(home, "showServers", Q_ARG(QVariant, QVariant()));
        } else {
            say("tour done");
            return;
        }
        QTimer::singleShot(1000, this, [this, step] { tour(step + 1); });
    }

    QCoro::Task<> endureThenSay()
    {
        co_await endure(m_state, m_window, m_engine, [](const QString &line) { say(line.toUtf8().constData()); });
        say("endurance done");
    }

    void signInOnTelevision()
    {
        forEachObjectOf(m_window.contentItem(), "LoginController",
                        [](QObject *login) { QMetaObject::invokeMethod(login, "startDeviceLogin", Q_ARG(bool, true)); });
    }

    AppState &m_state;
    QQuickWindow &m_window;
    StandInEngine &m_engine;
    QSocketNotifier m_input{STDIN_FILENO, QSocketNotifier::Read};
    QString m_pending;
    QMetaObject::Connection m_homeWatch;
    bool m_homeDrawn = false;
};
} // namespace

int main(int argc, char **argv)
{
    countLiveObjects();
    QApplication::setApplicationName(QStringLiteral("Korvalink"));
    QApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    FileSecureStore store;
    const QString token = qEnvironmentVariable("KORVALINK_BENCH_TOKEN");
    if (!token.isEmpty())
        QCoro::waitFor(store.write(QStringLiteral("kl_token"), token));
    StandInEngine *engine = nullptr;
    std::unique_ptr<Driver> driver;
    korvalink::StartSeams seams;
    seams.secureStore = &store;
    seams.engine = [&engine] {
        auto made = std::make_unique<StandInEngine>();
        engine = made.get();
        return made;
    };
    seams.shown = [&](AppState &state, QQuickWindow &window) { driver = std::make_unique<Driver>(state, window, *engine); };
    return korvalink::main(application, seams);
}

