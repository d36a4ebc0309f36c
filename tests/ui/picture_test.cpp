/*
 * Checks KlPicture by painting it into a transparent ARGB image through a QPainter scaled as a
 * dense screen would be, then reading alpha and colour back. The fitting test also watches the
 * process's memory map, so decoding must not pull in any Qt image-format plug-in. An unreadable
 * source must leave the image fully transparent and the decoded image null. A radius must clear
 * the corners while the edge midpoints and centre stay opaque.
 */
#include "ui/widgets/picture.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtMath>
#include <gtest/gtest.h>

namespace {
QImage painted(KlPicture &picture, qreal scale)
{
    // Device pixels are the logical size times the scale, rounded up, so a 40×40 item at scale 2
    // gets an 80×80 image, the decoded size the first test expects.
    QImage image(QSize(qCeil(picture.width() * scale), qCeil(picture.height() * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(scale, scale);
    picture.paint(&painter);
    return image;
}

bool imagePluginLoaded()
{
    // On Linux, /proc/self/maps lists every mapped shared object, so any path containing
    // /imageformats/ means a Qt image plug-in is loaded; where the file cannot be opened this
    // reports false.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}
} // namespace

// Fitted with its aspect kept, centred, decoded at the pixels shown and never through Qt's
// image plug-ins (loading them all was the cost this item avoids).
TEST(KlPicture, FitsCentredAtTheResolutionShown)
{
    struct Case {
        qreal width, height, scale;
        QSize decoded;
        QPoint inside, outside;
    };
    // Plug-ins already mapped by earlier work would make the final check meaningless, so that
    // check only runs if none were mapped before.
    const bool pluginsBefore = imagePluginLoaded();
    // In the third case a square picture in a 100×40 box is fitted at 40×40 and centred, spanning
    // x from 30 to 70, so (50, 20) lies on it and (10, 20) lies beside it.
    for (const Case c : {Case{40, 40, 1, {40, 40}, {20, 20}, {-1, -1}},
                         Case{40, 40, 2, {80, 80}, {40, 40}, {-1, -1}},
                         Case{100, 40, 1, {40, 40}, {50, 20}, {10, 20}}}) {
        SCOPED_TRACE(testing::Message() << c.width << "×" << c.height << " at " << c.scale);
        KlPicture picture;
        picture.setSource(QStringLiteral(":/assets/logo-mark.png"));
        picture.setSize(QSizeF(c.width, c.height));
        const QImage image = painted(picture, c.scale);
        EXPECT_EQ(picture.decoded().size(), c.decoded);
        EXPECT_GT(qAlpha(image.pixel(c.inside)), 200);
        if (c.outside != QPoint(-1, -1)) {
            EXPECT_EQ(qAlpha(image.pixel(c.outside)), 0); // beside a square picture in a wide box
        }
    }
    if (!pluginsBefore) {
        EXPECT_FALSE(imagePluginLoaded());
    }
}

TEST(KlPicture, UnreadableSourcePaintsNothing)
{
    KlPicture picture;
    picture.setSize(QSizeF(40, 40));
    QImage blank(40, 40, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    for (const QString &source : {QStringLiteral(":/assets/none.png"), QStringLiteral(":/assets/emoji/bolt.tgs")}) {
        picture.setSource(source);
        EXPECT_EQ(painted(picture, 1), blank) << qPrintable(source);
        EXPECT_TRUE(picture.decoded().isNull()) << qPrintable(source);
    }
}

TEST(KlPicture, RadiusRoundsTheCorners)
{
    QTemporaryDir dir;
    const QString square = dir.filePath(QStringLiteral("square.png"));
    QImage opaque(64, 64, QImage::Format_ARGB32_Premultiplied);
    opaque.fill(Qt::red);
    ASSERT_TRUE(opaque.save(square));
    KlPicture picture;
    picture.setSource(square);
    picture.setSize(QSizeF(40, 40));
    EXPECT_EQ(qAlpha(painted(picture, 1).pixel(0, 0)), 255);
    picture.setRadius(10);
    const QImage rounded = painted(picture, 1);
    // With radius 10 the corner pixel falls outside the rounded rectangle and goes transparent,
    // while (20, 0), the middle of the top edge, stays opaque.
    EXPECT_EQ(qAlpha(rounded.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(rounded.pixel(20, 0)), 255);
    EXPECT_EQ(rounded.pixel(20, 20), qRgb(255, 0, 0));
}
