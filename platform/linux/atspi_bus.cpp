#include "platform/linux/atspi_bus.h"

#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/linux/atspi_mapping.h"
#include "platform/linux/sd_bus_api.h"
#include "platform/linux/sd_bus_wait.h"

namespace vatro::platform::linux_desktop {
namespace {

constexpr const char* kRegistry = "org.a11y.atspi.Registry";
constexpr const char* kRegistryPath = "/org/a11y/atspi/registry";
constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
constexpr const char* kNodePrefix = "/org/a11y/atspi/accessible/";

bool Exists(const std::string& path) {
    struct stat info{};
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

// Whether the environment names a session bus that may be there. Looked at before libsystemd
// is loaded, which would cost a run without any bus close to a megabyte: a socket path that
// does not exist needs no library to tell.
bool SessionBusMayExist() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        std::string_view rest(address);
        while (!rest.empty()) {
            std::string_view entry = rest.substr(0, rest.find(';'));
            rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
            constexpr std::string_view kPath = "unix:path=";
            if (entry.substr(0, kPath.size()) != kPath) {
                // Another transport (an abstract socket, TCP) can be known only by connecting.
                if (!entry.empty()) return true;
                continue;
            }
            entry.remove_prefix(kPath.size());
            // An escaped path is left to sd-bus to read.
            if (entry.find('%') != std::string_view::npos) return true;
            if (Exists(std::string(entry.substr(0, entry.find(','))))) return true;
        }
        return false;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && Exists(std::string(runtime) + "/bus");
}

struct AddressAnswer {
    bool answered = false;
    std::string address;
};

int AddressReply(sd_bus_message* reply, void* answer, sd_bus_error*) {
    const SdBusFunctions& api = *SdBusApi();
    auto& found = *static_cast<AddressAnswer*>(answer);
    const char* text = nullptr;
    if (!api.messageGetError(reply) && api.read(reply, "s", &text) >= 0 && text) found.address = text;
    found.answered = true;
    return 0;
}

// The accessibility bus's address from the session bus, or empty. The session connection is
// closed again at once: nothing of the program stays on the session bus.
std::string AccessibilityBusAddress(const SdBusFunctions& api) {
    sd_bus* session = nullptr;
    if (api.openUser(&session) < 0) return {};
    AddressAnswer answer;
    if (api.callMethodAsync(session, nullptr, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                            &AddressReply, &answer, "") >= 0) {
        RunBusUntil(api, session, [&] { return answer.answered; });
    }
    // Closed without a flush: an unanswered handshake would hold the close as it held the call.
    api.unref(session);
    return answer.address;
}

// The registry's answers and announcements. A reply that is an error (no registry) leaves
// the program unembedded and without listeners, which costs it nothing.
int Embedded(sd_bus_message* reply, void* self, sd_bus_error*) {
    const SdBusFunctions& api = *SdBusApi();
    const char* name = nullptr;
    const char* path = nullptr;
    if (!api.messageGetError(reply) && api.read(reply, "(so)", &name, &path) >= 0 && name && path)
        static_cast<AtspiBus*>(self)->embedded(name, path);
    return 0;
}

int RegisteredEvents(sd_bus_message* reply, void* self, sd_bus_error*) {
    const SdBusFunctions& api = *SdBusApi();
    if (api.messageGetError(reply) || api.enterContainer(reply, 'a', "(ss)") < 0) return 0;
    const char* name = nullptr;
    const char* event = nullptr;
    while (api.read(reply, "(ss)", &name, &event) > 0 && name && event) static_cast<AtspiBus*>(self)->addListener(name, event);
    api.exitContainer(reply);
    return 0;
}

int ListenerRegistered(sd_bus_message* signal, void* self, sd_bus_error*) {
    const char* name = nullptr;
    const char* event = nullptr;
    if (SdBusApi()->read(signal, "ss", &name, &event) >= 0 && name && event) static_cast<AtspiBus*>(self)->addListener(name, event);
    return 0;
}

int ListenerDeregistered(sd_bus_message* signal, void* self, sd_bus_error*) {
    const char* name = nullptr;
    const char* event = nullptr;
    if (SdBusApi()->read(signal, "ss", &name, &event) >= 0 && name && event) static_cast<AtspiBus*>(self)->removeListener(name, event);
    return 0;
}

}  // namespace

AtspiBus::~AtspiBus() { stop(); }

bool AtspiBus::start(AccessibleRoot& root) {
    if (bus_) return true;
    if (!SessionBusMayExist()) return false;
    const SdBusFunctions* api = SdBusApi();
    if (!api) return false;
    std::string address = AccessibilityBusAddress(*api);
    if (address.empty()) return false;
    root_ = &root;
    const char* unique = nullptr;
    if (api->create(&bus_) < 0 || api->setAddress(bus_, address.c_str()) < 0 || api->setBusClient(bus_, 1) < 0 ||
        api->start(bus_) < 0 || !RunBusUntil(*api, bus_, [&] { return api->isReady(bus_) > 0; }) ||
        api->getUniqueName(bus_, &unique) < 0 || !RegisterAtspiObjects(bus_, *this)) {
        stop();
        return false;
    }
    uniqueName_ = unique;
    // The registry tells who listens for events, and when that changes; the application is
    // then embedded in its desktop. All of it answers later, through the loop, which also
    // writes what the socket did not take at once: nothing here waits for the bus, which may
    // have greeted the program and then stopped answering.
    api->matchSignalAsync(bus_, nullptr, kRegistry, kRegistryPath, "org.a11y.atspi.Registry",
                          "EventListenerRegistered", &ListenerRegistered, nullptr, this);
    api->matchSignalAsync(bus_, nullptr, kRegistry, kRegistryPath, "org.a11y.atspi.Registry",
                          "EventListenerDeregistered", &ListenerDeregistered, nullptr, this);
    api->callMethodAsync(bus_, nullptr, kRegistry, kRegistryPath, "org.a11y.atspi.Registry", "GetRegisteredEvents",
                         &RegisteredEvents, this, "");
    api->callMethodAsync(bus_, nullptr, kRegistry, kRootPath, "org.a11y.atspi.Socket", "Embed", &Embedded,
                         this, "(so)", uniqueName_.c_str(), kRootPath);
    return true;
}

void AtspiBus::stop() {
    // A connection still in its handshake, or with output its peer has not taken, is dropped
    // unflushed: the flush would wait for a hung bus without limit.
    const SdBusFunctions* api = bus_ ? SdBusApi() : nullptr;
    if (bus_) bus_ = Flushed(*api, bus_) ? api->flushCloseUnref(bus_) : api->unref(bus_);
    listeners_.clear();
}

int AtspiBus::fd() const { return bus_ ? SdBusApi()->getFd(bus_) : -1; }

short AtspiBus::pollEvents() const {
    int events = bus_ ? SdBusApi()->getEvents(bus_) : 0;
    return static_cast<short>(events > 0 ? events : POLLIN);
}

bool AtspiBus::handle() {
    if (!bus_) return false;
    const SdBusFunctions& api = *SdBusApi();
    bool any = false;
    for (int round = 0; round < 64; ++round) {
        int r = api.process(bus_, nullptr);
        if (r < 0) {
            // The bus went away (the session's accessibility stack ended): no more readers.
            stop();
            return any;
        }
        if (r == 0) break;
        any = true;
    }
    // Replies and the events the requests raised went out as they were sent; what the socket
    // did not take makes the loop wait for it to be writable (pollEvents), not block here.
    return any;
}

Accessible* AtspiBus::nodeAt(const char* path) const {
    if (!root_ || !path) return nullptr;
    if (std::strcmp(path, kRootPath) == 0) return root_;
    std::size_t prefix = std::strlen(kNodePrefix);
    if (std::strncmp(path, kNodePrefix, prefix) != 0) return nullptr;
    const char* digits = path + prefix;
    // Only a plain decimal id names a node: no sign, no blanks, no leading zero.
    if (!*digits || *digits == '0' || std::strspn(digits, "0123456789") != std::strlen(digits) || std::strlen(digits) > 9)
        return nullptr;
    return root_->find(static_cast<std::uint32_t>(std::strtoul(digits, nullptr, 10)));
}

std::string AtspiBus::pathOf(const Accessible& node) const {
    if (node.id() == 0) return kRootPath;
    return kNodePrefix + std::to_string(node.id());
}

void AtspiBus::emit(const Accessible& node, const char* interface, const char* member, const char* detail, int detail1,
                    int detail2, char variantType, const void* variant) {
    if (!bus_) return;
    const SdBusFunctions& api = *SdBusApi();
    sd_bus_message* signal = nullptr;
    std::string path = pathOf(node);
    if (api.newSignal(bus_, &signal, path.c_str(), interface, member) < 0) return;
    bool ok = api.append(signal, "sii", detail, detail1, detail2) >= 0;
    if (ok) {
        switch (variantType) {
            case 's': ok = api.append(signal, "v", "s", static_cast<const char*>(variant)) >= 0; break;
            case 'd': ok = api.append(signal, "v", "d", *static_cast<const double*>(variant)) >= 0; break;
            case 'r': {
                auto* child = static_cast<const Accessible*>(variant);
                std::string childPath = pathOf(*child);
                ok = api.append(signal, "v", "(so)", uniqueName_.c_str(), childPath.c_str()) >= 0;
                break;
            }
            default: ok = api.append(signal, "v", "i", 0) >= 0; break;
        }
    }
    ok = ok && api.append(signal, "a{sv}", 0) >= 0;
    if (ok) api.send(bus_, signal, nullptr);
    api.messageUnref(signal);
}

void AtspiBus::changed(Accessible& node, AccessibleChange change, AccessibleState state, bool on) {
    if (!listening()) return;
    constexpr const char* kObject = "org.a11y.atspi.Event.Object";
    switch (change) {
        case AccessibleChange::Focus:
            emit(node, kObject, "StateChanged", "focused", 1, 0, 'i', nullptr);
            emit(node, "org.a11y.atspi.Event.Focus", "Focus", "", 0, 0, 'i', nullptr);
            break;
        case AccessibleChange::Name: {
            std::string name = ValidUtf8(node.name());
            emit(node, kObject, "PropertyChange", "accessible-name", 0, 0, 's', name.c_str());
            break;
        }
        case AccessibleChange::State:
            for (const char* detail : AtspiStateNames(state)) emit(node, kObject, "StateChanged", detail, on ? 1 : 0, 0, 'i', nullptr);
            break;
        case AccessibleChange::Value:
            if (auto value = node.value()) emit(node, kObject, "PropertyChange", "accessible-value", 0, 0, 'd', &value->current);
            break;
        case AccessibleChange::Children: {
            Accessible* parent = node.parent();
            if (!parent) break;
            std::vector<Accessible*> siblings = parent->children();
            auto at = std::find(siblings.begin(), siblings.end(), &node);
            int index = at == siblings.end() ? -1 : static_cast<int>(at - siblings.begin());
            emit(*parent, kObject, "ChildrenChanged", on ? "add" : "remove", index, 0, 'r', &node);
            break;
        }
        case AccessibleChange::WindowActivated:
            emit(node, "org.a11y.atspi.Event.Window", "Activate", "", 0, 0, 'i', nullptr);
            break;
        case AccessibleChange::WindowDeactivated:
            emit(node, "org.a11y.atspi.Event.Window", "Deactivate", "", 0, 0, 'i', nullptr);
            break;
        case AccessibleChange::MenuOpened:
        case AccessibleChange::MenuClosed:
            // Told as the menu's showing state, which is what readers follow.
            break;
    }
}

void AtspiBus::removeListener(const std::string& bus, const std::string& event) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [&](const Listener& l) { return l.bus == bus && l.event == event; });
    if (it != listeners_.end()) listeners_.erase(it);
}

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        bool valid = length > 0 && i + length <= text.size();
        std::uint32_t code = length == 1 ? byte : length == 2 ? byte & 0x1F : length == 3 ? byte & 0x0F : byte & 0x07;
        for (std::size_t k = 1; valid && k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8 either.
        static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
        if (valid) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

}  // namespace vatro::platform::linux_desktop
