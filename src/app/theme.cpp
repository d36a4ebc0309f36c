/*
 * Loads every .otf and .ttf font under the ":/assets/fonts" resource directory into the font
 * database, makes Inter at 15 pixels the application font, and overwrites several palette roles
 * with the house colours from Palette. It runs once, before the interface is loaded, so views
 * start from these defaults.
 */
#include "app/theme.h"

#include "app/palette.h"

#include <QDebug>
#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QResource>

void buildTheme(QGuiApplication &application)
{
    QDirIterator fonts(QStringLiteral(":/assets/fonts"), {QStringLiteral("*.otf"), QStringLiteral("*.ttf")});
    while (fonts.hasNext()) {
        const QString path = fonts.next();
        const QResource resource(path);
        // A raw view of the resource: the database keeps its font data for good, so a copy
        // would be megabytes held twice.
        const QByteArray data = resource.compressionAlgorithm() == QResource::NoCompression
            ? QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size()))
            : resource.uncompressedData();
        // A negative id means the data held no usable font; the loop moves on to the next file, so
        // a bad file costs only a warning.
        if (QFontDatabase::addApplicationFontFromData(data) < 0)
            qWarning() << "font not loaded:" << path;
    }
    QFont body(QStringLiteral("Inter"));
    body.setPixelSize(15);
    QGuiApplication::setFont(body);

    QPalette palette = application.palette();
    palette.setColor(QPalette::Window, QColor(Palette::background));
    palette.setColor(QPalette::Base, QColor(Palette::background));
    palette.setColor(QPalette::WindowText, QColor(Palette::text));
    palette.setColor(QPalette::Text, QColor(Palette::text));
    palette.setColor(QPalette::ButtonText, QColor(Palette::text));
    // The accent's red, green and blue at alpha 0x55, so a selection is a translucent tint rather
    // than the solid accent.
    palette.setColor(QPalette::Highlight, QColor(qRed(Palette::accent), qGreen(Palette::accent), qBlue(Palette::accent), 0x55));
    palette.setColor(QPalette::HighlightedText, QColor(Palette::text));
    palette.setColor(QPalette::Button, QColor(Palette::raised));
    application.setPalette(palette);
}
