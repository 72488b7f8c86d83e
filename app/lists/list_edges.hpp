#pragma once

#include <initializer_list>

class QWidget;

namespace tondril {

// Gives each list a one-pixel edge drawn on the screen's own pixels, over the style's frame:
// at fractional scales the style's line can fall between pixels and vanish, leaving a
// white list on a white window without an edge. The edge takes the selection's colour while
// its list has the focus.
void drawListEdges(std::initializer_list<QWidget*> lists);

} // namespace tondril
