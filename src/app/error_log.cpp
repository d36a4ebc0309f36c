/*
 * Keeps a short log of unhandled errors in the preferences and announces changes through
 * ErrorLogNotifier. install stores the preferences pointer and makes reportUncaught the
 * uncaught-error hook; before that, or after uninstall, add, remove and clear do nothing and
 * recent is empty. Every stored line passes through clean, which masks links and bearer tokens and
 * cuts long text, and add prefixes a UTC timestamp and keeps only the newest maxLines lines.
 */
#include "app/error_log.h"

#include "app/async.h"
#include "app/errors.h"
#include "platform/preferences.h"

#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QQmlEngine>
#include <QRegularExpression>

namespace {
const QString logKey = QStringLiteral("error_log");
constexpr qint64 consoleGapMs = 1000;

Preferences *&store()
{
    // One pointer shared by all the static methods; null means errors are dropped.
    static Preferences *preferences = nullptr;
    return preferences;
}

// A burst of failures prints one console line a second; every one is still recorded.
bool consoleAllows()
{
    // One timer for all callers: the first call finds it invalid and prints, later ones print only
    // once a second has passed.
    static QElapsedTimer sinceLast;
    if (sinceLast.isValid() && sinceLast.elapsed() < consoleGapMs)
        return false;
    sinceLast.start();
    return true;
}
} // namespace

void ErrorLog::install(Preferences &preferences)
{
    store() = &preferences;
    setUncaughtHook(&ErrorLog::reportUncaught);
}

void ErrorLog::uninstall() { store() = nullptr; }

void ErrorLog::watch(QQmlEngine &engine)
{
    // The engine prints its own report to the console; the log keeps a copy of each error.
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, [](const QList<QQmlError> &errors) {
        for (const QQmlError &error : errors)
            add(error.toString());
    });
}

void ErrorLog::reportUncaught(std::exception_ptr error)
{
    const QString text = errorText(error);
    if (consoleAllows())
        qWarning().noquote() << QStringLiteral("Необработанная ошибка: ") + clean(text);
    add(text);
}

QString ErrorLog::clean(const QString &errorText)
{
    // Any scheme in any letter case: proxy share links come in more kinds than anyone lists.
    static const QRegularExpression links(QStringLiteral("[a-z][a-z0-9+.-]*://\\S+"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression bearer(QStringLiteral("\\b(bearer)\\s+\\S+"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::UseUnicodePropertiesOption);
    QString text = errorText;
    text.replace(links, QStringLiteral("<ссылка>"));
    // \1 keeps the word as written, so "Bearer abc" becomes "Bearer <токен>".
    text.replace(bearer, QStringLiteral("\\1 <токен>"));
    // A 350-character text keeps its first 300 characters plus an ellipsis.
    if (text.size() > maxTextLength)
        text = text.left(maxTextLength) + QStringLiteral("…");
    return text;
}

void ErrorLog::add(std::exception_ptr error) { add(errorText(error)); }

void ErrorLog::add(const QString &errorText)
{
    if (!store())
        return;
    try {
        QStringList lines = recent();
        // Cut to 19 characters, the YYYY-MM-DDTHH:MM:SS form, dropping the zone suffix.
        const QString stamp = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).left(19);
        lines.append(stamp + QLatin1Char(' ') + clean(errorText));
        // The oldest lines go first; with maxLines 10, an eleventh line pushes out the first.
        while (lines.size() > maxLines)
            lines.removeFirst();
        store()->setValue(logKey, lines);
    } catch (const std::exception &) {
        // A log that cannot be written simply misses this error.
        return;
    }
    // Reached only after a successful write; the early return on an exception skips the signal.
    emit ErrorLogNotifier::instance().changed();
}

QStringList ErrorLog::recent()
{
    if (!store())
        return {};
    return store()->value(logKey).toStringList();
}

QString ErrorLog::withReport(const QString &message, const QStringList &lines)
{
    if (lines.isEmpty())
        return message;
    return message + QStringLiteral("\n\nОтчёт об ошибках программы (%1):\n").arg(lines.size())
        + lines.join(QLatin1Char('\n'));
}

void ErrorLog::remove(const QStringList &lines)
{
    if (!store() || lines.isEmpty())
        return;
    QStringList kept = recent();
    for (const QString &line : lines)
        kept.removeOne(line);
    // An emptied log removes the key instead of storing an empty list.
    if (kept.isEmpty())
        store()->remove(logKey);
    else
        store()->setValue(logKey, kept);
    emit ErrorLogNotifier::instance().changed();
}

void ErrorLog::clear()
{
    if (!store())
        return;
    store()->remove(logKey);
    emit ErrorLogNotifier::instance().changed();
}

ErrorLogNotifier &ErrorLogNotifier::instance()
{
    static ErrorLogNotifier notifier;
    return notifier;
}
