// The program's windows as a screen reader sees them: the accessible tree of
// platform/accessible.h, answered from the forms, controls, menus and lists themselves, and
// the changes a reader hears of. Nothing is built and nothing announced while no reader
// listens: a control's change costs one test of listening().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/accessible.h"

namespace vatro::ui {

class Application;
class Control;
class DriveSelector;
class Form;
class PopupMenu;

class Accessibility : public platform::AccessibleRoot {
public:
    explicit Accessibility(Application& app);
    ~Accessibility() override;

    // Offers the tree to the platform's screen readers, once, at start.
    void start();
    bool listening() const { return export_ && export_->listening(); }

    // Changes, told by the framework where they happen; each returns at once without a reader.
    void announce(Control& control, platform::AccessibleChange change,
                  platform::AccessibleState state = platform::AccessibleState::Enabled, bool on = false);
    void announceForm(Form& form, platform::AccessibleChange change);
    void announcePopup(PopupMenu* menu, DriveSelector* selector, platform::AccessibleChange change);
    void announceMenuItem(PopupMenu& menu, int index);
    // A form is going away (an error report that closed): its nodes go with it.
    void forget(Form& form);

    // The nodes, made when first asked for.
    platform::Accessible& node(Control& control);
    platform::Accessible& node(PopupMenu& menu);
    platform::Accessible& node(PopupMenu& menu, int item);
    platform::Accessible& listNode(DriveSelector& selector);
    platform::Accessible& listNode(DriveSelector& selector, int row);

    Application& application() const { return app_; }
    // Runs `action` on the program's next turn, after the reader's request is answered.
    void later(std::function<void()> action);

    // platform::AccessibleRoot
    std::uint32_t id() const override { return 0; }
    platform::AccessibleRole role() const override { return platform::AccessibleRole::Application; }
    std::string name() const override;
    platform::AccessibleStates states() const override;
    platform::Accessible* parent() const override { return nullptr; }
    std::vector<platform::Accessible*> children() const override;
    platform::Rect screenBounds() const override { return {}; }
    platform::Accessible* find(std::uint32_t id) override;
    std::string toolkitName() const override { return "Vatro"; }
    std::string version() const override { return "1.14"; }

    // The base of every node below the application.
    class Node : public platform::Accessible {
    public:
        Node(Accessibility& tree, std::uint32_t id) : tree_(tree), id_(id) {}
        std::uint32_t id() const override { return id_; }
        // The form the node belongs to; it goes when the form goes.
        virtual const Form* owner() const = 0;

    protected:
        Accessibility& tree_;

    private:
        std::uint32_t id_;
    };

private:
    // What a node stands for: an object, and for items the index within it.
    using Key = std::tuple<const void*, int, int>;

    Application& app_;
    platform::AccessibilityExport* export_ = nullptr;
    std::uint32_t nextId_ = 1;
    std::map<Key, std::unique_ptr<Node>> nodes_;
    std::unordered_map<std::uint32_t, Node*> byId_;

    template <class N, class... Args>
    platform::Accessible& made(Key key, Args&... args);
    void tell(platform::Accessible& node, platform::AccessibleChange change, platform::AccessibleState state, bool on);
};

// The tree of the control's application, or null for a control on no form yet.
Accessibility* AccessibilityOf(Control& control);

}  // namespace vatro::ui
