/*
 * An AppPaths whose folders, executable path and processor kind are plain fields a test sets, with
 * x86_64 by default.
 */
#pragma once

#include "platform/app_paths.h"

class FakeAppPaths : public AppPaths {
public:
    QString support;
    QString executable;
    QString processor = QStringLiteral("x86_64");
    QString applicationSupportDir() const override { return support; }
    QString executablePath() const override { return executable; }
    QString processorKind() const override { return processor; }
};
