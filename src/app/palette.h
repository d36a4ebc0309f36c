#pragma once

#include <QColor>
#include <utility>

// The house colours, written once: C++ painting and the toolkit theme read them here, the
// views through Kl (which takes them from KlRules.palette).
namespace Palette {
inline constexpr QRgb background = 0xFF04050D;
inline constexpr QRgb accent = 0xFF4F7CFF;
inline constexpr QRgb accentEnd = 0xFF6D5CFF;
inline constexpr QRgb telegram = 0xFF2AABEE;
inline constexpr QRgb telegramEnd = 0xFF229ED9;
inline constexpr QRgb text = 0xFFEEF1FF;
inline constexpr QRgb dim = 0xFFA3ABCF;
inline constexpr QRgb muted = 0xFF737BA3; // placeholders, idle tabs and icons
inline constexpr QRgb hairline = 0x29FFFFFF; // the glass's edge
inline constexpr QRgb green = 0xFF34D399;
inline constexpr QRgb amber = 0xFFFBBF24;
inline constexpr QRgb red = 0xFFFF5D7A;
inline constexpr QRgb cyan = 0xFF2EE6FF; // the focus ring and the connecting sweep
inline constexpr QRgb hintBlue = 0xFF8FB3FF;
inline constexpr QRgb raised = 0xFF151A36; // toasts and the toolkit's buttons
inline constexpr QRgb connectedTint = 0xFF2EB8A0;
inline constexpr QRgb pink = 0xFFFF7AC6; // the brand gradient's end and the aurora's warm light

// By the names the views use.
inline constexpr std::pair<const char *, QRgb> named[] = {
    {"background", background}, {"accent", accent}, {"accentEnd", accentEnd}, {"telegram", telegram},
    {"telegramEnd", telegramEnd}, {"text", text}, {"dim", dim}, {"muted", muted}, {"hairline", hairline}, {"green", green}, {"amber", amber}, {"red", red},
    {"focusRing", cyan}, {"hintBlue", hintBlue}, {"toastFill", raised}, {"connectedTint", connectedTint},
};
} // namespace Palette
