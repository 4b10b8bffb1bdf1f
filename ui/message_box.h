// A modal message box: an icon, the text and an OK button, titled as the caller says.
#pragma once

#include <string>

namespace vatro::ui {

class Application;

enum class MessageIcon { Error, Information };

// Shown as a form named "MessageBox" with the button "OK"; returns when it is closed.
void ShowMessageBox(Application& app, const std::string& text, const std::string& caption, MessageIcon icon);

}  // namespace vatro::ui
