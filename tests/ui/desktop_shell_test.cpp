/*
 * Tests DesktopShell against a fake tray and window that record what the shell asks of them. The
 * tray's icon, tooltip and menu are followed through VPN status changes, quit and a failing tray.
 * Both fakes write their destroy and focus calls into one shared journal, so the order of teardown
 * can be checked. started() signs in, initializes the state and starts a shell.
 */
#include "ui/screens/shell/desktop_shell.h"
#include "platform/tray.h"
#include "platform/window_control.h"
#include "support/state_fixture.h"

namespace {
class FakeTray : public Tray {
public:
    bool available = true;
    QString icon;
    QString tooltip;
    QList<TrayMenuItem> menu;
    // Counts setMenu calls, to show which notifications rebuild the menu.
    int menus = 0;
    bool destroyed = false;
    // Must be set before destroy() is called; SetUp points it at the fixture's journal.
    QStringList *journal = nullptr;

    // Throws when available is false, which is how the no-tray test makes start() fail.
    void setIcon(const QString &path) override
    {
        if (!available)
            throw std::runtime_error("в системе нет области для значков");
        icon = path;
    }
    void setTooltip(const QString &text) override { tooltip = text; }
    void setMenu(const QList<TrayMenuItem> &items) override
    {
        menu = items;
        ++menus;
    }
    void destroy() override
    {
        destroyed = true;
        journal->append("tray destroyed");
    }
    QStringList labels() const
    {
        QStringList list;
        for (const auto &item : menu)
            list.append(item.label);
        return list;
    }
    void choose(const QString &label)
    {
        // The action may replace the menu, as the real one does.
        const QList<TrayMenuItem> shown = menu;
        for (const auto &item : shown)
            if (item.label == label)
                item.action();
    }
};

class FakeWindow : public WindowControl {
public:
    bool preventClose = false;
    bool visible = true;
    QStringList *journal = nullptr;
    void setPreventClose(bool prevent) override { preventClose = prevent; }
    void show() override { visible = true; }
    void focus() override { journal->append("focus"); }
    void hide() override { visible = false; }
    void destroy() override { journal->append("window destroyed"); }
    // When close is prevented and a handler is set, the close goes to the shell; otherwise the
    // window just hides.
    void pressClose()
    {
        if (preventClose && onCloseRequested)
            onCloseRequested();
        else
            visible = false;
    }
};

class DesktopShellTest : public StateFixture {
public:
    QStringList journal;
    FakeTray tray;
    FakeWindow window;
    void SetUp() override
    {
        StateFixture::SetUp();
        tray.journal = &journal;
        window.journal = &journal;
    }
    // A signed-in state with its desktop shell started.
    AppState &started(DesktopShell *&shell)
    {
        signIn();
        AppState &s = make();
        runTask(s.init());
        settle();
        shell = new DesktopShell(s, tray, window, &s);
        // start() reports true once the tray has been set up.
        EXPECT_TRUE(shell->start());
        return s;
    }
};

const QString on = QStringLiteral("Korvalink — VPN включён");
const QString off = QStringLiteral("Korvalink — VPN выключен");
} // namespace

TEST_F(DesktopShellTest, TrayFollowsTheStatusAndCloseOnlyHides)
{
    DesktopShell *shell = nullptr;
    AppState &s = started(shell);
    EXPECT_EQ(tray.icon, QStringLiteral(":/assets/tray/tray.png"));
    EXPECT_EQ(tray.tooltip, off);
    EXPECT_EQ(tray.labels(), (QStringList{"Открыть Korvalink", "Включить VPN", "", "Выйти (VPN выключится)"}));

    s.openSupport(QStringLiteral("x")); // a notification that does not change the status
    // Still one menu: a support notification leaves the menu as it was.
    EXPECT_EQ(tray.menus, 1);

    // A 300 ms start keeps the engine in Connecting long enough to switch it off again.
    engine->startDelay = std::chrono::milliseconds(300);
    tray.choose("Включить VPN");
    ASSERT_TRUE(waitUntil([&] { return s.connection().status() == AppState::VpnStatus::Connecting; }));
    EXPECT_EQ(tray.tooltip, on); // connecting already counts as on
    tray.choose("Выключить VPN"); // cancels the connect
    ASSERT_TRUE(waitUntil([&] { return s.connection().status() == AppState::VpnStatus::Off && engine->stops >= 1; }));
    EXPECT_EQ(tray.tooltip, off);

    window.pressClose();
    EXPECT_FALSE(window.visible);
    tray.choose("Открыть Korvalink");
    EXPECT_TRUE(window.visible);
    // Opening shows and focuses the window; focus is the last journal entry.
    EXPECT_EQ(journal.last(), "focus");
}

TEST_F(DesktopShellTest, QuitSwitchesTheVpnOffBeforeEnding)
{
    DesktopShell *shell = nullptr;
    AppState &s = started(shell);
    runTask(s.connectVpn());
    ASSERT_EQ(s.connection().status(), AppState::VpnStatus::On);
    journal.clear();
    runTask(shell->quit());
    EXPECT_EQ(s.connection().status(), AppState::VpnStatus::Off);
    EXPECT_FALSE(engine->running);
    // The tray goes before the window, and close is no longer prevented afterwards.
    EXPECT_EQ(journal, (QStringList{"tray destroyed", "window destroyed"}));
    EXPECT_FALSE(window.preventClose);
}

TEST_F(DesktopShellTest, WithoutATrayTheFailureIsWrittenAndCloseStaysOrdinary)
{
    // Not signed in here: the state is made without a stored session.
    AppState &s = make();
    runTask(s.init());
    settle();
    tray.available = false;
    // Static so that the capture-less lambda, which converts to a plain function pointer, can
    // still reach it.
    static QStringList messages;
    messages.clear();
    const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        messages.append(text);
    });
    DesktopShell shell(s, tray, window);
    EXPECT_FALSE(shell.start());
    // The previous handler is restored before any assertion can return early.
    qInstallMessageHandler(previous);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("DesktopShell: значок не создан, окно по крестику закрывается: в системе нет области для значков"));
    EXPECT_FALSE(window.preventClose);
    // Without a tray, close is not prevented, so pressing it hides the window.
    window.pressClose();
    EXPECT_FALSE(window.visible);
}
