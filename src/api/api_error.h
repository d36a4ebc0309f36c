#pragma once

#include "app/errors.h"

#include <exception>

// A failure answer of the service (or one the program words itself, with status 0).
// Its text form is the message alone.
class ApiError : public UserFacingError {
public:
    ApiError(int status, QString code, QString message)
        : UserFacingError(message), status(status), code(std::move(code)) {}

    int status;
    QString code;
};

inline bool isApiError(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &) {
        return true;
    } catch (...) {
        return false;
    }
}
