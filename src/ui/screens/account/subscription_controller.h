/*
 * Declares the QML element for the subscription tab, whose properties are read-only values
 * computed from the bound AppState, except the writable state, selectedTariff and deviceCount. One
 * ChangeNotifier, m_notifier, covers most properties by name; state, copied and busy emit their
 * own signals, and the tariff model is a fixed object whose rows are replaced. Setting the state,
 * a tariff or a device count recomputes and publishes, and pay and copyLink are the actions.
 */
#pragma once

#include "app/json.h"
#include "ui/keyed_list_model.h"
#include "ui/state_binding.h"

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppState;

// The subscription tab: the state of the subscription, the personal link, the tariffs priced
// for the chosen number of devices, the payment summary and the payment itself.
class SubscriptionController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    Q_PROPERTY(int daysLeft READ daysLeft NOTIFY daysLeftChanged)
    Q_PROPERTY(QString tariffName READ tariffName NOTIFY tariffNameChanged)
    Q_PROPERTY(QColor tone READ tone NOTIFY toneChanged)
    Q_PROPERTY(double shareLeft READ shareLeft NOTIFY shareLeftChanged)
    Q_PROPERTY(QString link READ link NOTIFY linkChanged)
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)
    // Rows of code (the key), name, price, perMonth and selected.
    Q_PROPERTY(KeyedListModel *tariffs READ tariffs CONSTANT)
    Q_PROPERTY(QString selectedTariff READ selectedTariff WRITE selectTariff NOTIFY selectedTariffChanged)
    Q_PROPERTY(double deviceCount READ deviceCount WRITE setDeviceCount NOTIFY deviceCountChanged)
    Q_PROPERTY(int deviceBase READ deviceBase NOTIFY deviceBaseChanged)
    Q_PROPERTY(int deviceUpper READ deviceUpper NOTIFY deviceUpperChanged)
    Q_PROPERTY(QString deviceHint READ deviceHint NOTIFY deviceHintChanged)
    Q_PROPERTY(bool hasChosen READ hasChosen NOTIFY hasChosenChanged)
    Q_PROPERTY(QString payPrice READ payPrice NOTIFY payPriceChanged)
    Q_PROPERTY(QString payDays READ payDays NOTIFY payDaysChanged)
    Q_PROPERTY(QString extraLine READ extraLine NOTIFY extraLineChanged)
    Q_PROPERTY(QString payDescription READ payDescription NOTIFY payDescriptionChanged)
    Q_PROPERTY(QString sbpLabel READ sbpLabel NOTIFY sbpLabelChanged)
    Q_PROPERTY(bool renewalDue READ renewalDue NOTIFY renewalDueChanged)
    Q_PROPERTY(bool cryptoEnabled READ cryptoEnabled NOTIFY cryptoEnabledChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit SubscriptionController(QObject *parent = nullptr);

    AppState *state() const { return m_state; }
    void setState(AppState *state);

    bool active() const;
    int daysLeft() const;
    QString tariffName() const;
    QColor tone() const;
    double shareLeft() const;
    QString link() const;
    // True from a copy until the first badge timer ends.
    bool copied() const { return m_copies > 0; }
    // The same model object for the controller's whole life, which is why the property is
    // CONSTANT.
    KeyedListModel *tariffs() { return &m_tariffRows; }
    QString selectedTariff() const { return m_selectedTariff; }
    void selectTariff(const QString &code);
    // Held unrounded; pricing and the payment body round it through roundedCount.
    double deviceCount() const { return m_deviceCount; }
    void setDeviceCount(double count);
    int deviceBase() const;
    int deviceUpper() const;
    QString deviceHint() const;
    // False when no tariff carries the selected code, as after that code vanishes from the config.
    bool hasChosen() const { return chosen() != nullptr; }
    QString payPrice() const;
    QString payDays() const;
    QString extraLine() const;
    QString payDescription() const;
    QString sbpLabel() const;
    bool renewalDue() const;
    bool cryptoEnabled() const;
    bool busy() const { return m_busy; }

    // The price of a tariff for the chosen devices, first month and discount.
    qint64 priceOf(const Json &tariff) const;

    Q_INVOKABLE void pay(const QString &method);
    Q_INVOKABLE void copyLink();

signals:
    void stateChanged();
    void activeChanged();
    void daysLeftChanged();
    void tariffNameChanged();
    void toneChanged();
    void shareLeftChanged();
    void linkChanged();
    void selectedTariffChanged();
    void deviceCountChanged();
    void deviceBaseChanged();
    void deviceUpperChanged();
    void deviceHintChanged();
    void hasChosenChanged();
    void payPriceChanged();
    void payDaysChanged();
    void extraLineChanged();
    void payDescriptionChanged();
    void sbpLabelChanged();
    void renewalDueChanged();
    void cryptoEnabledChanged();
    void copiedChanged();
    void busyChanged();
    // Carries a failure text from pay for the view to show.
    void toastRequested(const QString &text);

private:
    QCoro::Task<> _pay(QString method);
    void setBusy(bool busy);
    void refresh();
    // After any change of the choices or the documents: the tariff rows, then the signals of
    // the properties whose values changed.
    void changeAll();
    const Json *profileDocument() const;
    const Json *config() const;
    Json sub() const;
    QList<Json> tariffList() const;
    const Json *chosen() const;
    qint64 extraDevices() const;
    qint64 totalDays() const;

    // Turns null if the AppState is destroyed, and the getters then fall back to their empty
    // values.
    QPointer<AppState> m_state;
    // The connections rebindState made for the current state.
    QList<QMetaObject::Connection> m_watching;
    // Empty until the first refresh with tariffs picks the first one.
    QString m_selectedTariff;
    // Starting count, clamped to the config's bounds at each refresh.
    double m_deviceCount = 2.0;
    // The config's object tariffs as taken at refresh; chosen() returns pointers into it.
    QList<Json> m_tariffs;
    // Role names match the keys of the maps built in changeAll.
    KeyedListModel m_tariffRows{{"key", "name", "price", "perMonth", "selected"}};
    bool m_busy = false;
    // Copies made since the badge was last cleared.
    int m_copies = 0;
    // The names must match the Q_PROPERTY names; the properties left out here signal on their own.
    ChangeNotifier m_notifier{*this, {"active", "daysLeft", "tariffName", "tone", "shareLeft", "link", "selectedTariff", "deviceCount", "deviceBase", "deviceUpper", "deviceHint", "hasChosen", "payPrice", "payDays", "extraLine", "payDescription", "sbpLabel", "renewalDue", "cryptoEnabled"}};
};
