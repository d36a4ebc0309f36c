#pragma once

#include <QLoggingCategory>
#include <QStringList>
#include <QtGlobal>

// Everything the program's log categories say while it lives (debug detail included), as
// "category: message" lines; the previous handler and rules come back after.
class LogCapture {
public:
    LogCapture()
    {
        lines().clear();
        QLoggingCategory::setFilterRules(QStringLiteral("korvalink.*.debug=true"));
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &message) {
            if (context.category && QByteArray(context.category).startsWith("korvalink."))
                lines().append(QString::fromLatin1(context.category) + QStringLiteral(": ") + message);
        });
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QString text() const { return lines().join(QLatin1Char('\n')); }

private:
    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }
    QtMessageHandler m_previous = nullptr;
};
