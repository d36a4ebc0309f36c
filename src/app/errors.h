#pragma once

#include <QString>
#include <stdexcept>

// Failures that carry no sentence for the user: callers word them themselves.
class NetworkError : public std::runtime_error {
public:
    explicit NetworkError(const QString &detail) : std::runtime_error(detail.toStdString()) {}
};

class TimeoutError : public std::runtime_error {
public:
    TimeoutError() : std::runtime_error("time limit exceeded") {}
};

// The program is closing: an exchange was ended, not failed. Nobody is told.
class ShutdownError : public std::runtime_error {
public:
    ShutdownError() : std::runtime_error("ended at shutdown") {}
};

// Base of the failures whose text is a finished Russian sentence, shown unchanged.
class UserFacingError : public std::runtime_error {
public:
    explicit UserFacingError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The sentence the user reads for a failure: a typed failure's own, `otherwise` for any other
// (whose cause goes to the log, not to the user).
QString userMessage(std::exception_ptr failure, const QString &otherwise);

// The text form of any caught failure.
QString errorText(std::exception_ptr error);
