#pragma once

#include <QObject>

// A boolean that tells its listeners when it changes to a different value.
class ObservableBool : public QObject {
    Q_OBJECT
public:
    explicit ObservableBool(bool value, QObject *parent = nullptr) : QObject(parent), m_value(value) {}

    bool value() const { return m_value; }
    void set(bool value)
    {
        if (value == m_value)
            return;
        m_value = value;
        emit changed(value);
    }

signals:
    void changed(bool value);

private:
    bool m_value;
};
