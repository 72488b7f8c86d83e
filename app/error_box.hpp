#pragma once

#include <string>

class QWidget;

namespace tondril {

// The one modal error box: the application title as caption, the stop icon, one OK button.
void showErrorBox(QWidget* parent, const std::string& text);

} // namespace tondril
