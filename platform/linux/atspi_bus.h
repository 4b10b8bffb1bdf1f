// The accessible tree offered to screen readers over AT-SPI2, for X11 and Wayland alike: the
// accessibility bus found through the session bus (org.a11y.Bus.GetAddress), the program
// registered with the registry (org.a11y.atspi.Socket.Embed), every node an object at
// /org/a11y/atspi/accessible/ID (the application at .../root), and the change events sent
// only while the registry says that someone listens for events.
//
// Without a session bus, without an accessibility bus, or without libsystemd, start()
// answers false and nothing of this exists: no connection, no descriptor in the loop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/accessible.h"

struct sd_bus;

namespace vatro::platform::linux_desktop {

class AtspiBus : public AccessibilityExport {
public:
    AtspiBus() = default;
    ~AtspiBus() override;
    AtspiBus(const AtspiBus&) = delete;
    AtspiBus& operator=(const AtspiBus&) = delete;

    // Connects and registers; false (and nothing kept) where there is no accessibility bus.
    bool start(AccessibleRoot& root);
    void stop();

    // The event loop's share: the descriptor to poll (-1 without a connection) and for what;
    // handle() reads and answers what came, and is true when a request was handled (an
    // action then waits for the program's next turn).
    int fd() const;
    short pollEvents() const;
    bool handle();

    // AccessibilityExport
    bool listening() const override { return !listeners_.empty(); }
    void changed(Accessible& node, AccessibleChange change, AccessibleState state, bool on) override;

    // For the interfaces' handlers (atspi_objects.cpp).
    AccessibleRoot& root() const { return *root_; }
    // The node an object path names, or null.
    Accessible* nodeAt(const char* path) const;
    std::string pathOf(const Accessible& node) const;
    const std::string& uniqueName() const { return uniqueName_; }
    // The registry's desktop, the application's parent, once the registration is answered.
    const std::string& desktopName() const { return desktopName_; }
    const std::string& desktopPath() const { return desktopPath_; }
    void setApplicationId(int id) { applicationId_ = id; }
    // What the registry answers and announces (atspi_bus.cpp's callbacks).
    void embedded(std::string name, std::string path) {
        desktopName_ = std::move(name);
        desktopPath_ = std::move(path);
    }
    void addListener(std::string bus, std::string event) { listeners_.push_back({std::move(bus), std::move(event)}); }
    void removeListener(const std::string& bus, const std::string& event);
    int applicationId() const { return applicationId_; }

private:
    struct Listener {
        std::string bus;
        std::string event;
    };

    AccessibleRoot* root_ = nullptr;
    sd_bus* bus_ = nullptr;
    std::string uniqueName_;
    std::string desktopName_;
    std::string desktopPath_ = "/org/a11y/atspi/null";
    int applicationId_ = 0;
    std::vector<Listener> listeners_;

    void emit(const Accessible& node, const char* interface, const char* member, const char* detail, int detail1,
              int detail2, char variantType, const void* variant);

};

// Registers the objects' interfaces on the connection (atspi_objects.cpp); false on failure.
bool RegisterAtspiObjects(sd_bus* bus, AtspiBus& exported);

// What a D-Bus string may carry: valid UTF-8, each invalid byte replaced by U+FFFD (a mount
// point's name in a drive list can be any bytes).
std::string ValidUtf8(std::string_view text);

}  // namespace vatro::platform::linux_desktop
