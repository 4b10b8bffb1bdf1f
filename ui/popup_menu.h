// A popup menu: a list of items shown in a popup window where the right button was
// released; choosing an item closes the menu and runs the item's handler.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"
#include "ui/control.h"
#include "ui/popup.h"

namespace vatro::ui {

class Application;

enum class MenuItemKind { Plain, Radio };

struct MenuItem {
    std::string name;
    std::string caption;
    MenuItemKind kind = MenuItemKind::Plain;
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    Handler onClick;

    void describe(PropertyList& out) const;
};

class PopupMenu : public Popup {
public:
    PopupMenu(Application& app, std::string name);
    ~PopupMenu() override;

    const std::string& name() const { return name_; }
    MenuItem& addItem(std::string name, std::string caption, MenuItemKind kind, Handler onClick);
    std::vector<MenuItem>& items() { return items_; }
    MenuItem* item(std::string_view name);

    // The density of the form the menu opens from: the menu's rows and font follow it.
    void setScale(const Scale& scale);
    void popup(platform::Point screen);
    // As a menu opened from the keyboard shows itself: its first item that can be chosen lit.
    void highlightFirst();
    const MenuItem* highlighted() const { return highlighted_ >= 0 ? &items_[static_cast<std::size_t>(highlighted_)] : nullptr; }
    // The item's rectangle in the popup window's client coordinates.
    platform::Rect itemRect(const MenuItem& item) const;
    void choose(MenuItem& item);

    // platform::WindowEvents
    void paint(platform::Canvas& canvas, const platform::Rect& damaged) override;
    void mouseDown(platform::Point client, platform::MouseButton button, std::int64_t timeMs) override;
    void mouseUp(platform::Point client, platform::MouseButton button) override;
    void mouseMove(platform::Point client) override;
    void mouseLeave() override;
    void key(platform::Key key) override;
    void closeRequested() override { closePopup(); }
    platform::Accessible* accessible() override;
    void moved(platform::Point) override {}

private:
    std::string name_;
    std::vector<MenuItem> items_;
    int highlighted_ = -1;
    Font font_;
    Scale scale_;

    platform::Size menuSize() const;
    int itemAt(platform::Point client) const;
    void highlight(int index);
};

}  // namespace vatro::ui
