#pragma once

#include <string>

class QWidget;

namespace tondril {

// The one modal error box: the application title as caption, the stop icon, one OK button.
void showErrorBox(QWidget* parent, const std::string& text);
// The same with the information icon, for what the user should know but that went wrong
// only in part.
void showInformationBox(QWidget* parent, const std::string& text);

} // namespace tondril
