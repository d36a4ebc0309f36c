/*
 * Turns a caught failure back into text by rethrowing it: a UserFacingError gives its own message,
 * while other failures get the caller's fallback in userMessage and what() or a fixed text in
 * errorText.
 */
#include "app/errors.h"

QString userMessage(std::exception_ptr failure, const QString &otherwise)
{
    try {
        std::rethrow_exception(failure);
    } catch (const UserFacingError &e) {
        return e.message();
    } catch (...) {
        return otherwise;
    }
}

QString errorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const UserFacingError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}
