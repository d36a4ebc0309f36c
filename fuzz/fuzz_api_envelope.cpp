// The service's answer envelope: any bytes with any status give the answer object or an
// ApiError, and a 401 reaches the sign-out callback only when signed in.
#include "api/api.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Api api(QUrl(QStringLiteral("http://127.0.0.1:9/api/app/v1")), QStringLiteral("0123456789abcdef"));
    if (size < 1)
        return 0;
    const int status = data[0] & 1 ? 401 : 200 + data[0];
    api.setToken(data[0] & 2 ? std::optional<QString>(QStringLiteral("t")) : std::nullopt);
    bool unauthorized = false;
    api.setOnUnauthorized([&] { unauthorized = true; });
    try {
        const Json answer = api._handle(status, QByteArray(reinterpret_cast<const char *>(data + 1), int(size - 1)));
        if (!answer.is_object() || !answer.contains("ok"))
            std::abort();
        (void)answer.dump();
    } catch (const ApiError &e) {
        if (e.message().isEmpty())
            std::abort();
    }
    if (unauthorized && (status != 401 || !api.token()))
        std::abort();
    return 0;
}
