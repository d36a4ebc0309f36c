#pragma once

#include <QString>

// Where the program lives and keeps its files, and what processor it runs on.
class AppPaths {
public:
    virtual ~AppPaths() = default;
    virtual QString applicationSupportDir() const = 0;
    virtual QString executablePath() const = 0;
    // "arm64" on 64-bit ARM, "x86_64" on Intel.
    virtual QString processorKind() const = 0;
};

class SystemAppPaths : public AppPaths {
public:
    QString applicationSupportDir() const override;
    QString executablePath() const override;
    QString processorKind() const override;
};
