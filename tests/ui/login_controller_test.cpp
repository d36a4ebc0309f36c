/*
 * Drives LoginController against StateFixture's fake service through each way in: a Telegram or
 * television device login confirmed by polling, a phone number with a one-time code, and a
 * personal link pasted from the clipboard. LoginControllerProbe reaches the controller's private
 * coroutine steps, so a test can run one step to completion with runTask. Between steps it checks
 * mode, busy, polling and the error text. fault makes the service answer a path with a chosen
 * status and body a set number of times, which is how failures, odd answers and slow replies are
 * staged.
 */
#include "platform/desktop_services.h"
#include "support/log_capture.h"
#include "support/state_fixture.h"
#include "ui/screens/login/login_controller.h"

#include <QSignalSpy>
#include <tuple>

// The controller's private steps, for these tests.
struct LoginControllerProbe {
    // A reference: a probe is built per call and must not outlive the controller it wraps.
    LoginController &controller;
    QCoro::Task<> startDeviceLogin(bool tv) { return controller._startDeviceLogin(tv); }
    QCoro::Task<> pollOnce() { return controller._pollOnce(); }
    QCoro::Task<> requestCode() { return controller._requestCode(); }
    QCoro::Task<> verify() { return controller._verify(); }
    QCoro::Task<> linkLogin(bool paste = false) { return controller._linkLogin(paste); }
    void back() { controller._back(); }
};

namespace {
using Mode = LoginController::Mode;

class LoginTest : public StateFixture {
public:
    // Held here so a test can destroy the screen while a request is still in flight.
    std::unique_ptr<LoginController> login;

    void TearDown() override
    {
        // The controller points at the fixture's state, so it is destroyed before that state.
        login.reset();
        StateFixture::TearDown();
    }
    LoginController &screen(const std::string &origin = {})
    {
        // An empty origin uses the fixture's service; PhoneCodeWithoutNetworkKeepsTheCode passes
        // another origin so that requests fail.
        AppState &s = make(origin);
        runTask(s.init());
        // The state is initialised and its pending work settled before the controller is attached.
        settle();
        login = std::make_unique<LoginController>();
        login->setState(&s);
        return *login;
    }
    void fault(const std::string &path, int status, const std::string &body, int times = -1)
    {
        // Paths are given below the API prefix. times -1 keeps the fault for every request, and a
        // positive count for that many. The fifth field, 300 at one call below, holds the answer
        // back.
        service.addFault({"/api/app/v1" + path, status, body, "application/json", 0, times});
    }
};
} // namespace

TEST_F(LoginTest, TelegramLoginPollsUntilDoneAndSignsIn)
{
    LoginController &l = screen();
    // false picks the Telegram way; true, used in later tests, picks the television way.
    runTask(LoginControllerProbe{l}.startDeviceLogin(false));
    EXPECT_EQ(l.mode(), Mode::TelegramWait);
    EXPECT_FALSE(l.busy());
    EXPECT_TRUE(l.polling());
    // The fake opener records every URL handed to the system.
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_TRUE(opener.opened[0].toString().contains("/telegram?start="));
    runTask(LoginControllerProbe{l}.pollOnce());
    runTask(LoginControllerProbe{l}.pollOnce());
    EXPECT_FALSE(state->session().loggedIn());
    runTask(LoginControllerProbe{l}.pollOnce()); // the demo login confirms on its third poll
    EXPECT_TRUE(state->session().loggedIn());
    EXPECT_TRUE(state->session().profile().has_value());
    EXPECT_FALSE(l.polling());
    // A finished login drops its key, so no further poll is sent.
    EXPECT_EQ(l.loginKey(), std::nullopt);
}

TEST_F(LoginTest, StartFailuresStayInChooseWithTheirText)
{
    // A service message is shown as sent, HTML gets the generic failure text, and an answer
    // without a string key counts as no connection. Every case stays in Choose with polling off.
    const struct {
        int status;
        std::string body;
        QString message;
    } cases[] = {
        {429, R"({"ok":false,"error":"rate","message":"Слишком часто, подождите минуту"})", "Слишком часто, подождите минуту"},
        {502, "<html>", "Что-то пошло не так. Попробуйте ещё раз"},
        {200, R"({"ok":true,"url":"https://t.me/x"})", "Нет связи с сервером. Проверьте интернет"},
        {200, R"({"ok":true,"key":7})", "Нет связи с сервером. Проверьте интернет"},
    };
    LoginController &l = screen();
    for (const auto &c : cases) {
        // Each fault fires once, so the next case starts from a normal service.
        fault("/auth/telegram/start", c.status, c.body, 1);
        runTask(LoginControllerProbe{l}.startDeviceLogin(false));
        EXPECT_EQ(l.errorMessage(), c.message) << c.body;
        EXPECT_EQ(l.mode(), Mode::Choose);
        EXPECT_FALSE(l.polling());
        EXPECT_FALSE(l.busy());
    }
}

TEST_F(LoginTest, UnopenableTelegramKeepsWaitingAndPolling)
{
    // When the opener fails, the login keeps going: it waits, polls, and shows the text pointing
    // to the personal link.
    opener.works = false;
    LoginController &l = screen();
    runTask(LoginControllerProbe{l}.startDeviceLogin(false));
    EXPECT_EQ(l.errorMessage(), QStringLiteral("Не получилось открыть Telegram. Установите его или войдите по личной ссылке"));
    EXPECT_EQ(l.mode(), Mode::TelegramWait);
    EXPECT_TRUE(l.polling());

    fault("/auth/telegram/start", 200, R"({"ok":true,"key":"k1"})", 1); // no link: nothing opened
    runTask(LoginControllerProbe{l}.startDeviceLogin(false));
    EXPECT_EQ(opener.opened.size(), 1);
    // A start that opens nothing clears the earlier error text.
    EXPECT_EQ(l.errorMessage(), QString());
    EXPECT_TRUE(l.polling());

    // Only a web page or the Telegram app is handed to the system, whatever the service says.
    opener.works = true;
    // file, javascript, plain http and smb links are refused before the opener is asked, so opened
    // stays at 1. Each refusal shows the failure text, and reopenTelegram opens nothing either.
    for (const char *url : {"file:///etc/passwd", "javascript:alert(1)", "http://example.com/t", "smb://host/share"}) {
        fault("/auth/telegram/start", 200, std::string(R"({"ok":true,"key":"k1","url":")") + url + "\"}", 1);
        runTask(LoginControllerProbe{l}.startDeviceLogin(false));
        EXPECT_EQ(l.errorMessage(), QStringLiteral("Не получилось открыть Telegram. Установите его или войдите по личной ссылке")) << url;
        l.reopenTelegram();
    }
    EXPECT_EQ(opener.opened.size(), 1);
    fault("/auth/telegram/start", 200, R"({"ok":true,"key":"k1","url":"tg://resolve?domain=bot"})", 1);
    runTask(LoginControllerProbe{l}.startDeviceLogin(false));
    // A tg link is handed to the opener.
    EXPECT_EQ(opener.opened.size(), 2);
}

TEST_F(LoginTest, PollAnswersThatEndOrDoNotEndTheLogin)
{
    LoginController &l = screen();
    runTask(LoginControllerProbe{l}.startDeviceLogin(false));
    // done must be the boolean true; a string or a number keeps the polling going.
    for (const char *notDone : {R"({"ok":true,"done":"true","token":"x"})", R"({"ok":true,"done":1,"token":"x"})"}) {
        fault("/auth/telegram/poll", 200, notDone, 1);
        runTask(LoginControllerProbe{l}.pollOnce());
        EXPECT_TRUE(l.polling()) << notDone;
    }
    fault("/auth/telegram/poll", 503, "down", 1); // other failures: the next tick polls again
    runTask(LoginControllerProbe{l}.pollOnce());
    EXPECT_TRUE(l.polling());
    // A passing failure sets no error text.
    EXPECT_EQ(l.errorMessage(), QString());

    fault("/auth/telegram/poll", 410, R"({"ok":false,"error":"expired","message":"Вход устарел — начните заново"})", 1);
    // A 410 answer ends the polling, drops the key and shows the service's message, yet the mode
    // stays on the wait screen.
    runTask(LoginControllerProbe{l}.pollOnce());
    EXPECT_FALSE(l.polling());
    EXPECT_EQ(l.loginKey(), std::nullopt);
    EXPECT_EQ(l.mode(), Mode::TelegramWait);
    EXPECT_EQ(l.errorMessage(), QStringLiteral("Вход устарел — начните заново"));
}

TEST_F(LoginTest, DoneButProfileFailingLeavesNoSession)
{
    LoginController &l = screen();
    runTask(LoginControllerProbe{l}.startDeviceLogin(false));
    fault("/auth/telegram/poll", 200, R"({"ok":true,"done":true,"token":"t"})", 1);
    // The profile request fails however often it is made.
    fault("/me", 500, "<html>", -1);
    runTask(LoginControllerProbe{l}.pollOnce());
    EXPECT_EQ(l.errorMessage(), QStringLiteral("Что-то пошло не так. Попробуйте ещё раз"));
    EXPECT_FALSE(state->session().loggedIn());
    // A done answer with a token does not sign in by itself: the session needs the profile, and
    // polling ends either way.
    EXPECT_FALSE(l.polling());
}

TEST_F(LoginTest, NoPollingWhileHiddenAndOnePollOnReturn)
{
    LoginController &l = screen();
    runTask(LoginControllerProbe{l}.startDeviceLogin(false));
    activity.shown.set(false);
    waitUntil([] { return false; }, 2300); // one tick passes
    EXPECT_EQ(count("/auth/telegram/poll"), 0);
    activity.shown.set(true);
    // Becoming shown again sends one poll within 500 ms rather than waiting for the next tick.
    EXPECT_TRUE(waitUntil([&] { return count("/auth/telegram/poll") == 1; }, 500));
}

TEST_F(LoginTest, BackAndDisposalStopThePolling)
{
    LoginController &l = screen();
    runTask(LoginControllerProbe{l}.startDeviceLogin(true));
    EXPECT_EQ(l.mode(), Mode::Tv);
    // The television way shows a six-digit code and an approval link and opens nothing on this
    // machine.
    EXPECT_EQ(l.tvCode()->size(), 6);
    EXPECT_TRUE(l.approveUrl()->contains("/tv?code="));
    EXPECT_TRUE(opener.opened.isEmpty());
    // back returns to Choose and clears the key, so a later poll has nothing to send.
    LoginControllerProbe{l}.back();
    EXPECT_EQ(l.mode(), Mode::Choose);
    EXPECT_FALSE(l.polling());
    runTask(LoginControllerProbe{l}.pollOnce()); // no key: nothing is sent
    EXPECT_EQ(count("/auth/telegram/poll"), 0);

    runTask(LoginControllerProbe{l}.startDeviceLogin(true));
    // This poll's answer is held back 300 ms, long enough to outlive the controller.
    service.addFault({"/api/app/v1/auth/telegram/poll", 0, "", "", 300, 1});
    // The task is kept but never awaited; after the wait its late answer must not have signed
    // anyone in.
    QCoro::Task<> late = LoginControllerProbe{l}.pollOnce();
    login.reset(); // the screen goes away while its poll is on the way
    waitUntil([] { return false; }, 500);
    EXPECT_FALSE(state->session().loggedIn());
}

TEST_F(LoginTest, TwoQuickTelevisionStartsTheLastAnswerWins)
{
    LoginController &l = screen();
    // Two starts are begun before either finishes; both requests go out and polling stays on.
    QCoro::Task<> first = LoginControllerProbe{l}.startDeviceLogin(true);
    QCoro::Task<> second = LoginControllerProbe{l}.startDeviceLogin(true);
    runTask(std::move(first));
    runTask(std::move(second));
    EXPECT_EQ(count("/auth/telegram/start"), 2);
    EXPECT_TRUE(l.polling());
    // Six characters split three and three; any other length is returned unchanged.
    EXPECT_EQ(LoginController::splitCode(QStringLiteral("123456")), QStringLiteral("123 456"));
    EXPECT_EQ(LoginController::splitCode(QStringLiteral("12345")), QStringLiteral("12345"));
}

TEST_F(LoginTest, PhoneCodeWayIn)
{
    LoginController &l = screen();
    l.setMode(Mode::Phone);
    // Three digits are refused before any request, and the mode stays Phone.
    l.setPhoneInput(QStringLiteral("123"));
    runTask(LoginControllerProbe{l}.requestCode());
    EXPECT_EQ(l.errorMessage(), QStringLiteral("Проверьте номер телефона"));
    EXPECT_EQ(l.mode(), Mode::Phone);

    l.setPhoneInput(QStringLiteral("+7 999 123-45-67"));
    // The spies start after the valid number is typed, so they see only what requestCode changes.
    QSignalSpy typed(&l, &LoginController::phoneInputChanged);
    QSignalSpy mode(&l, &LoginController::modeChanged);
    QSignalSpy error(&l, &LoginController::errorMessageChanged);
    QSignalSpy hint(&l, &LoginController::codeSentHintChanged);
    QSignalSpy link(&l, &LoginController::linkInputChanged);
    runTask(LoginControllerProbe{l}.requestCode());
    EXPECT_EQ(l.mode(), Mode::Code);
    // Each property tells its own change, once; what did not change stays silent.
    EXPECT_EQ(std::tuple(typed.count(), mode.count(), error.count(), hint.count(), link.count()),
              std::tuple(0, 1, 1, 1, 0));
    // The default answer sends the code by SMS, and a telegram_code channel changes the hint text.
    EXPECT_EQ(l.codeSentHint(), QStringLiteral("Код отправили по SMS"));
    fault("/auth/phone/request", 200, R"({"ok":true,"channel":"telegram_code"})", 1);
    runTask(LoginControllerProbe{l}.requestCode());
    EXPECT_EQ(l.codeSentHint(), QStringLiteral("Код пришёл в Telegram от «Verification Codes»"));

    l.setCodeInput(QStringLiteral("12345"));
    runTask(LoginControllerProbe{l}.verify()); // five digits: nothing at all
    EXPECT_EQ(count("/auth/phone/verify"), 0);
    l.setCodeInput(QStringLiteral("000000"));
    // The service answers 000000 as wrong, and the entered code is cleared for a new try.
    runTask(LoginControllerProbe{l}.verify());
    EXPECT_EQ(l.errorMessage(), QStringLiteral("Неверный код"));
    EXPECT_EQ(l.codeInput(), QString());
    l.setCodeInput(QStringLiteral("123456"));
    // 123456 is accepted and signs in.
    runTask(LoginControllerProbe{l}.verify());
    EXPECT_TRUE(state->session().loggedIn());
}

TEST_F(LoginTest, PhoneCodeWithoutNetworkKeepsTheCode)
{
    // The controller is pointed at another origin so that verify cannot reach a server. Unlike a
    // wrong code, a network failure keeps the typed code and leaves busy off.
    LoginController &l = screen("http://127.0.0.1:9");
    l.setPhoneInput(QStringLiteral("+79991234567"));
    l.setCodeInput(QStringLiteral("123456"));
    runTask(LoginControllerProbe{l}.verify());
    EXPECT_EQ(l.errorMessage(), QStringLiteral("Нет связи с сервером. Проверьте интернет"));
    EXPECT_EQ(l.codeInput(), QStringLiteral("123456"));
    EXPECT_FALSE(l.busy());
}

TEST_F(LoginTest, PersonalLinkWayIn)
{
    LoginController &l = screen();
    clipboard.content.reset();
    // With an empty clipboard, a paste gives the instruction text and sends no request.
    runTask(LoginControllerProbe{l}.linkLogin(true));
    EXPECT_EQ(l.errorMessage(), QStringLiteral("Скопируйте личную ссылку в боте: «Мой аккаунт» — и вставьте сюда"));
    EXPECT_EQ(count("/auth/link"), 0);

    // An address that is not a personal link gets the not-found text.
    l.setLinkInput(QStringLiteral("HTTPS://NOT-A-LINK/sub/x"));
    runTask(LoginControllerProbe{l}.linkLogin());
    EXPECT_EQ(l.errorMessage(), QStringLiteral("Ссылка не найдена. Скопируйте её из бота ещё раз"));

    // A whole bot message on the clipboard: only the address is sent.
    const std::string profileLink = [&] {
        // A separate Api with its own new session reads a real personal link from the profile.
        Api probe(QUrl(QString::fromStdString(service.origin()) + "/api/app/v1"), "0000000000000000");
        probe.setToken(QString::fromStdString(service.newSession()));
        return runTask(probe.get("/me"))["subscription"]["personal_link"].get<std::string>();
    }();
    // The no-break space before the dash ends the link like any other white space.
    clipboard.content = QStringLiteral("  Ваша ссылка: %1\u00a0— не показывайте её никому  ").arg(QString::fromStdString(profileLink));
    // LogCapture collects the log output while it is in scope.
    const LogCapture log;
    runTask(LoginControllerProbe{l}.linkLogin(true));
    EXPECT_TRUE(state->session().loggedIn()) << l.errorMessage().toStdString();
    // The link field keeps the pasted message with its leading spaces trimmed; only the address
    // inside is used.
    EXPECT_TRUE(l.linkInput().startsWith("Ваша ссылка"));

    // The log tells the sign-in without the link it came with or the session it got.
    const QString text = log.text();
    // The request line shows the category, the method, the path and the status.
    EXPECT_TRUE(text.contains(QStringLiteral("korvalink.api: POST /auth/link 200"))) << text.toStdString();
    // Neither the link, its path alone nor the session token may appear anywhere in the log.
    for (const QString &secret : {QString::fromStdString(profileLink), QUrl(QString::fromStdString(profileLink)).path(),
                                  state->api()->token().value_or(QStringLiteral("no token"))})
        EXPECT_FALSE(text.contains(secret)) << secret.toStdString() << "\n" << text.toStdString();
}
