#pragma once

#include <QColor>
#include <QPalette>
#include <initializer_list>

class QLineEdit;
class QWidget;

namespace tondril {

// The contrast of two opaque colours as the Web Content Accessibility Guidelines measure
// it, from 1 (the same) to 21 (black and white).
[[nodiscard]] double contrastRatio(const QColor& a, const QColor& b);

// The least contrast every text of the window keeps against what is behind it.
inline constexpr double readableContrast = 4.5;

// Colours the window and its status line from the application's palette, and again when
// that palette changes. Under an ordinary light palette (dark text that stands out from the
// palette's Light colour) the window is the Light colour with an olive status line; under
// any other palette the window keeps the palette's own background. Every text colour that
// would fall below readableContrast against its background is replaced by another of the
// palette's text colours that does not, or by black or white.
void applyWindowColours(QWidget& window, QLineEdit& statusLine);

// A colour for lines drawn over the given background of the palette, such as a focus
// frame: the first of its text colours that stands out from that background and from the
// lighter and darker shades a style draws of it; else black or white.
[[nodiscard]] QColor lineColour(const QPalette& palette, QPalette::ColorRole background);

// A text colour for lines that stand back from the others on the palette's Base: its Text
// colour blended towards Base, as far as the blend still reads at readableContrast.
[[nodiscard]] QColor quietTextColour(const QPalette& palette);

// The colour of a list's edge on the window's background: the palette's Dark or Shadow
// colour, the first that stands out from the background by 3:1, else a line colour.
[[nodiscard]] QColor edgeColour(const QPalette& palette);

} // namespace tondril
