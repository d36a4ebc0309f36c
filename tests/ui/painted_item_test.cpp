#include "ui/widgets/painted_item.h"

#include <QPainter>
#include <QQuickWindow>
#include <gtest/gtest.h>

namespace {
// Paints its left half in `colour` over the fill, and notes the pixels each frame went into.
class HalfPainted : public PaintedItem {
public:
    using PaintedItem::setFillColor;
    using PaintedItem::setTextureScale;
    QColor colour = Qt::red;
    bool everyFrame = false;
    QList<const uchar *> canvases;

    void paint(QPainter *painter) override
    {
        canvases.append(static_cast<const QImage *>(painter->device())->constBits());
        painter->fillRect(QRectF(0, 0, width() / 2, height()), colour);
    }
    bool paintsEveryFrame() const override { return everyFrame; }
};

std::unique_ptr<QQuickWindow> blackWindow()
{
    auto window = std::make_unique<QQuickWindow>();
    window->setColor(Qt::black);
    window->resize(200, 100);
    window->show();
    return window;
}
} // namespace

// Painted again on every update and resize, at any texture scale, over its fill colour.
TEST(PaintedItem, ShowsWhatItPaintsAfterUpdatesAndResizes)
{
    for (const qreal scale : {1.0, 0.5}) {
        SCOPED_TRACE(testing::Message() << "texture scale " << scale);
        const auto window = blackWindow();
        HalfPainted item;
        item.setTextureScale(scale);
        item.setFillColor(Qt::blue);
        item.setSize(QSizeF(200, 100));
        item.setParentItem(window->contentItem());

        QImage shown = window->grabWindow();
        EXPECT_EQ(shown.pixelColor(50, 50), QColor(Qt::red));
        EXPECT_EQ(shown.pixelColor(150, 50), QColor(Qt::blue));

        item.colour = Qt::green;
        item.update();
        shown = window->grabWindow();
        EXPECT_EQ(shown.pixelColor(50, 50), QColor(Qt::green));

        const qsizetype paints = item.canvases.size();
        item.setWidth(100);
        shown = window->grabWindow();
        EXPECT_GT(item.canvases.size(), paints);
        EXPECT_EQ(shown.pixelColor(25, 50), QColor(Qt::green));
        EXPECT_EQ(shown.pixelColor(75, 50), QColor(Qt::blue));
        EXPECT_EQ(shown.pixelColor(150, 50), QColor(Qt::black)); // the window, where the item no longer is
    }
}

// Painted at the display's rate, frames take turns in two sets of pixels instead of new ones.
TEST(PaintedItem, ReusingPaintsOverTheFrameBeforeLast)
{
    const auto window = blackWindow();
    HalfPainted item;
    item.everyFrame = true;
    item.setSize(QSizeF(200, 100));
    item.setParentItem(window->contentItem());
    for (int frame = 0; frame < 4; ++frame) {
        item.update();
        (void)window->grabWindow();
    }
    ASSERT_GE(item.canvases.size(), 4);
    const qsizetype last = item.canvases.size() - 1;
    EXPECT_EQ(item.canvases[last], item.canvases[last - 2]);
    EXPECT_EQ(item.canvases[last - 1], item.canvases[last - 3]);
    EXPECT_NE(item.canvases[last], item.canvases[last - 1]);
}
