// A modal message box: the error sign, the text and an OK button, titled as the caller says.
#pragma once

#include <string>

namespace vatro::ui {

class Application;

// Shown as a form named "MessageBox" with the button "OK"; returns when it is closed.
void ShowMessageBox(Application& app, const std::string& text, const std::string& caption);

}  // namespace vatro::ui
