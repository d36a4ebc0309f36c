#include "support/loopback_server.h"
#include "support/wait_until.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <atomic>
#include <gtest/gtest.h>

extern void qml_register_types_Korvalink();

// Words from the service or the network that look like markup: shown as written, and the
// image they name never fetched.
TEST(PlainText, MarkupFromOutsideIsShownAsWrittenAndFetchesNothing)
{
    std::atomic<int> fetched = 0;
    LoopbackServer server([&](const httplib::Request &, httplib::Response &response) {
        ++fetched;
        response.set_content("GIF89a", "image/gif");
    });
    const QString markup = QStringLiteral("<b>Привет</b><img src=\"") + QString::fromStdString(server.origin())
        + QStringLiteral("/pixel\" width=\"40\" height=\"40\">");

    qml_register_types_Korvalink();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import Korvalink
Column {
    width: 400
    property string markup
    property alias label: label
    property alias reference: reference
    KlText { id: label; text: parent.markup }                            // a device's label, a toast
    ChatBubble { text: parent.markup; fromUser: false; items: [] }     // a service message
    KlText { id: reference; text: "Привет" }
    Text { id: control; text: parent.markup }                          // what markup does
})", QUrl(QStringLiteral("qrc:/plain_text_test.qml")));
    std::unique_ptr<QObject> root(component.createWithInitialProperties({{QStringLiteral("markup"), markup}}));
    ASSERT_TRUE(root) << component.errorString().toStdString();
    QQuickWindow window;
    window.resize(400, 400);
    qobject_cast<QQuickItem *>(root.get())->setParentItem(window.contentItem());
    window.show();

    // The control, a bare Text, does fetch: the check below can fail.
    ASSERT_TRUE(waitUntil([&] { return fetched > 0; }, 5000));
    const int byControl = fetched;
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(fetched, byControl); // nothing more: neither the house text nor the chat bubble

    auto *label = root->property("label").value<QQuickItem *>();
    auto *reference = root->property("reference").value<QQuickItem *>();
    EXPECT_GT(label->implicitWidth(), reference->implicitWidth() * 3); // the tags are there, as characters
}
