// GLib's headers come before Qt's: they use "signals" as a member name.
#include <gio/gio.h>

#include "platform/motion.h"

namespace {
// The desktop's interface settings when the desktop has them (GNOME and its relatives), else
// nothing: then no motion is reduced.
GSettings *interfaceSettings()
{
    static GSettings *const settings = []() -> GSettings * {
        GSettingsSchemaSource *source = g_settings_schema_source_get_default();
        GSettingsSchema *schema = source ? g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE) : nullptr;
        if (!schema)
            return nullptr;
        const bool known = g_settings_schema_has_key(schema, "enable-animations");
        g_settings_schema_unref(schema);
        return known ? g_settings_new("org.gnome.desktop.interface") : nullptr;
    }();
    return settings;
}

void onChanged(GSettings *, gchar *, gpointer listener)
{
    (*static_cast<std::function<void()> *>(listener))();
}
} // namespace

bool platformReducesMotion()
{
    GSettings *settings = interfaceSettings();
    return settings && !g_settings_get_boolean(settings, "enable-animations");
}

void watchPlatformMotion(std::function<void()> changed)
{
    GSettings *settings = interfaceSettings();
    if (!settings)
        return;
    // Heard on the event loop, which runs GLib's main context on this platform.
    g_signal_connect_data(settings, "changed::enable-animations", G_CALLBACK(onChanged),
                          new std::function<void()>(std::move(changed)),
                          [](gpointer listener, GClosure *) { delete static_cast<std::function<void()> *>(listener); },
                          GConnectFlags(0));
}
