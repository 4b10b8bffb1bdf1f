// The AT-SPI2 interfaces of every exported node, written from at-spi2-core's D-Bus
// descriptions: Accessible (all), Component (all but the application), Application (the
// root), Action, Text (labels), Value (spin boxes, the gauge), Selection (lists, radio
// groups). sd-bus checks each call's signature; the handlers check every index, offset and
// coordinate type they are given, since any program on the accessibility bus may call.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/linux/atspi_bus.h"
#include "platform/linux/atspi_mapping.h"
#include "platform/linux/sd_bus_api.h"

namespace vatro::platform::linux_desktop {
namespace {

// The path of a reference to no object. The desktop's path has the same value until the registry
// has answered.
constexpr const char* kNullPath = "/org/a11y/atspi/null";
constexpr const char* kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
// Answered by the Locale property and by GetLocale alike, whatever the environment says.
constexpr const char* kLocale = "fi_FI.UTF-8";

// Dereferenced without a check: AtspiBus::start() has found the library's functions before it
// registers anything here, so a handler cannot run without them.
const SdBusFunctions& Api() { return *SdBusApi(); }

// The userdata is the bus object given at registration, not a node. A handler finds its node by
// path on every call, so no pointer to a node is stored in sd-bus and a node may disappear between
// two calls.
AtspiBus& Exported(void* userdata) { return *static_cast<AtspiBus*>(userdata); }

// The node a call is addressed to; the find callback made sure it exists.
Accessible* Target(sd_bus_message* m, void* userdata) { return Exported(userdata).nodeAt(Api().messageGetPath(m)); }

// sd-bus fills the error and gives back a negative number. The handler must return that number: it
// is what makes the library answer the caller with this error instead of a reply.
int Invalid(sd_bus_error* error, const char* why) { return Api().errorSet(error, kInvalidArgs, why); }

// A missing node is still a full reference, our bus name with the null path, so the reply keeps
// its (so) signature. The desktop is not one of our nodes and cannot be named through here;
// GetParent appends it by itself.
int AppendReference(sd_bus_message* reply, AtspiBus& bus, const Accessible* node) {
    if (!node) return Api().append(reply, "(so)", bus.uniqueName().c_str(), kNullPath);
    std::string path = bus.pathOf(*node);
    return Api().append(reply, "(so)", bus.uniqueName().c_str(), path.c_str());
}

// Sends a reply built by `fill`.
template <class Fill>
int Reply(sd_bus_message* call, Fill&& fill) {
    // The steps run in order and stop at the first negative result, which goes back to sd-bus as
    // the handler's failure. `fill` must therefore return a negative number when an append fails,
    // or an incomplete reply would be sent.
    sd_bus_message* reply = nullptr;
    int r = Api().newMethodReturn(call, &reply);
    if (r >= 0) r = fill(reply);
    // With no bus given, sd-bus sends on the connection the message was created for.
    if (r >= 0) r = Api().send(nullptr, reply, nullptr);
    // Our reference is dropped on success and failure alike; a queued message is kept alive by the
    // connection's own reference.
    if (reply) Api().messageUnref(reply);
    return r;
}

// `node` may be null, which answers the null reference.
int ReplyReference(sd_bus_message* call, AtspiBus& bus, const Accessible* node) {
    return Reply(call, [&](sd_bus_message* reply) { return AppendReference(reply, bus, node); });
}

// A D-Bus boolean travels through sd-bus's variable arguments as an int.
int ReplyBool(sd_bus_message* call, bool value) { return Api().replyMethodReturn(call, "b", value ? 1 : 0); }

// Judged from the node as it is now, so a node can gain or lose an interface, for instance Action
// when its list of actions becomes empty. Find and GetInterfaces both ask here: a new interface
// needs a line here, a name in GetInterfaces and a table in Interfaces().
bool HasInterface(const Accessible& node, const char* interface) {
    std::string_view name(interface);
    bool root = node.role() == AccessibleRole::Application;
    if (name == "org.a11y.atspi.Accessible") return true;
    if (name == "org.a11y.atspi.Application") return root;
    if (name == "org.a11y.atspi.Component") return !root;
    if (name == "org.a11y.atspi.Action") return !node.actions().empty();
    if (name == "org.a11y.atspi.Text") return node.text().has_value();
    if (name == "org.a11y.atspi.Value") return node.value().has_value();
    if (name == "org.a11y.atspi.Selection") return node.selectable();
    return false;
}

// sd-bus asks this before it runs a handler or a getter. Answering 0 says that the object does not
// have the interface, and the handler is not called; that is why Target()'s result is used without
// a null check.
int Find(sd_bus*, const char* path, const char* interface, void* userdata, void** found, sd_bus_error*) {
    Accessible* node = Exported(userdata).nodeAt(path);
    if (!node || !HasInterface(*node, interface)) return 0;
    *found = userdata;
    return 1;
}

// --- text, counted in characters as AT-SPI counts offsets --------------------------------

std::vector<std::size_t> CharacterStarts(const std::string& text) {
    // A byte of the form 10xxxxxx continues a character; any other begins one. "aäb" is the bytes
    // 61 C3 A4 62, so the starts are 0, 1 and 3, and the size of the vector is the number of
    // characters. The text has to be valid UTF-8 for this to hold, which LabelText sees to.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    return starts;
}

// Characters start..end (end -1: to the end), both held within the text.
std::string Characters(const std::string& text, int start, int end) {
    std::vector<std::size_t> starts = CharacterStarts(text);
    int count = static_cast<int>(starts.size());
    // A negative end and one beyond the text both mean the end of the text, so a range too long is
    // shortened rather than refused.
    if (end < 0 || end > count) end = count;
    if (start < 0) start = 0;
    // Also catches an empty text and a start beyond the end; the index into `starts` below relies
    // on start < end <= count.
    if (start >= end) return {};
    std::size_t from = starts[static_cast<std::size_t>(start)];
    // The end of the text has no entry in `starts`, hence the separate case. For "aäb" and the
    // range 1..2, from is 1 and to is 3, which cuts out the two bytes of "ä".
    std::size_t to = end == count ? text.size() : starts[static_cast<std::size_t>(end)];
    return text.substr(from, to - from);
}

// Invalid bytes are replaced before anything is counted, so the character count, the offsets and
// the text sent all refer to the same string. A node without text gives an empty one.
std::string LabelText(const Accessible& node) { return ValidUtf8(node.text().value_or(std::string())); }

// --- properties ---------------------------------------------------------------------------

#define VATRO_GETTER(NAME) \
    int NAME(sd_bus*, [[maybe_unused]] const char* path, const char*, const char*, sd_bus_message* reply, \
             [[maybe_unused]] void* userdata, sd_bus_error*)

// Property getters receive the object's path directly instead of a message, so they look the node
// up themselves and fall back to a neutral value when there is none. The name is made valid UTF-8
// because D-Bus strings may carry nothing else.
VATRO_GETTER(GetName) {
    Accessible* node = Exported(userdata).nodeAt(path);
    return Api().append(reply, "s", ValidUtf8(node ? node->name() : std::string()).c_str());
}
VATRO_GETTER(GetDescription) {
    Accessible* node = Exported(userdata).nodeAt(path);
    return Api().append(reply, "s", ValidUtf8(node ? node->description() : std::string()).c_str());
}
VATRO_GETTER(GetParent) {
    AtspiBus& bus = Exported(userdata);
    Accessible* node = bus.nodeAt(path);
    Accessible* parent = node ? node->parent() : nullptr;
    // The top of our tree hangs below the registry's desktop, which lives in another process.
    // Until the registry has answered the Embed call, the name is empty and the path is the null
    // path.
    if (!parent) return Api().append(reply, "(so)", bus.desktopName().c_str(), bus.desktopPath().c_str());
    return AppendReference(reply, bus, parent);
}
// Counts the same list that GetChildAtIndex indexes, so 0 to count - 1 are its valid indexes as
// long as the tree does not change in between.
VATRO_GETTER(GetChildCount) {
    Accessible* node = Exported(userdata).nodeAt(path);
    return Api().append(reply, "i", node ? static_cast<int>(node->children().size()) : 0);
}
VATRO_GETTER(GetLocaleProperty) { return Api().append(reply, "s", kLocale); }
// Shared by the AccessibleId property and the Text property of the Value interface.
VATRO_GETTER(GetEmptyString) { return Api().append(reply, "s", ""); }
// root() dereferences a pointer that start() sets before it registers the objects.
VATRO_GETTER(GetToolkitName) { return Api().append(reply, "s", Exported(userdata).root().toolkitName().c_str()); }
VATRO_GETTER(GetVersion) { return Api().append(reply, "s", Exported(userdata).root().version().c_str()); }
VATRO_GETTER(GetAtspiVersion) { return Api().append(reply, "s", "2.1"); }
// 0 until a caller has written the property through SetId.
VATRO_GETTER(GetId) { return Api().append(reply, "i", Exported(userdata).applicationId()); }
VATRO_GETTER(GetNActions) {
    Accessible* node = Exported(userdata).nodeAt(path);
    return Api().append(reply, "i", node ? static_cast<int>(node->actions().size()) : 0);
}
// Characters, not bytes: "aäb" answers 3 although it is four bytes long.
VATRO_GETTER(GetCharacterCount) {
    Accessible* node = Exported(userdata).nodeAt(path);
    return Api().append(reply, "i", node ? static_cast<int>(CharacterStarts(LabelText(*node)).size()) : 0);
}
VATRO_GETTER(GetCaretOffset) { return Api().append(reply, "i", 0); }
// One field of the node's value (a gauge's, a number box's); 0 where the node has none.
int AppendValueField(sd_bus_message* reply, const char* path, void* userdata, double AccessibleValue::*field) {
    Accessible* node = Exported(userdata).nodeAt(path);
    // value() is asked once and its copy kept, so the test and the field read below concern the
    // same value.
    auto v = node ? node->value() : std::nullopt;
    return Api().append(reply, "d", v ? (*v).*field : 0.0);
}
VATRO_GETTER(GetMinimumValue) { return AppendValueField(reply, path, userdata, &AccessibleValue::minimum); }
VATRO_GETTER(GetMaximumValue) { return AppendValueField(reply, path, userdata, &AccessibleValue::maximum); }
VATRO_GETTER(GetMinimumIncrement) { return AppendValueField(reply, path, userdata, &AccessibleValue::step); }
VATRO_GETTER(GetCurrentValue) { return AppendValueField(reply, path, userdata, &AccessibleValue::current); }
// Declared while the macro still exists. The body follows further down, after SelectedChildren,
// which it calls.
VATRO_GETTER(GetNSelectedChildren);

#undef VATRO_GETTER

int SetId(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void* userdata, sd_bus_error*) {
    int id = 0;
    int r = Api().read(value, "i", &id);
    // Stored only after a successful read, so a malformed message leaves the earlier id in place.
    if (r >= 0) Exported(userdata).setApplicationId(id);
    return r;
}

int SetCurrentValue(sd_bus*, const char* path, const char*, const char*, sd_bus_message* value, void* userdata,
                    sd_bus_error* error) {
    double wanted = 0;
    int r = Api().read(value, "d", &wanted);
    if (r < 0) return r;
    Accessible* node = Exported(userdata).nodeAt(path);
    // The number is passed on as it came, and the node decides: a false from setValue() becomes an
    // error reply, so the caller learns that nothing was set.
    if (!node || !node->setValue(wanted)) return Api().errorSet(error, "org.freedesktop.DBus.Error.AccessDenied", "the value cannot be set now");
    return 0;
}

// --- Accessible ---------------------------------------------------------------------------

int GetChildAtIndex(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    int index = 0;
    int r = Api().read(m, "i", &index);
    if (r < 0) return r;
    // The list is taken once, so the range check and the access concern the same children.
    std::vector<Accessible*> children = Target(m, userdata)->children();
    // The sign is tested before the cast below, which would turn -1 into a huge unsigned index.
    if (index < 0 || index >= static_cast<int>(children.size())) return Invalid(error, "no child at that index");
    return ReplyReference(m, Exported(userdata), children[static_cast<std::size_t>(index)]);
}

int GetChildren(sd_bus_message* m, void* userdata, sd_bus_error*) {
    AtspiBus& bus = Exported(userdata);
    std::vector<Accessible*> children = Target(m, userdata)->children();
    return Reply(m, [&](sd_bus_message* reply) {
        // `r` carries the first failure through the loop: later children are skipped, the array is
        // not closed, and Reply drops the message unsent. A node without children answers an empty
        // array.
        int r = Api().openContainer(reply, 'a', "(so)");
        for (Accessible* child : children)
            if (r >= 0) r = AppendReference(reply, bus, child);
        return r < 0 ? r : Api().closeContainer(reply);
    });
}

int GetIndexInParent(sd_bus_message* m, void* userdata, sd_bus_error*) {
    Accessible* node = Target(m, userdata);
    // Stays -1 for the application, which has no parent here, and for a node that its parent does
    // not list.
    int index = -1;
    if (Accessible* parent = node->parent()) {
        std::vector<Accessible*> siblings = parent->children();
        for (std::size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i] == node) index = static_cast<int>(i);
    }
    return Api().replyMethodReturn(m, "i", index);
}

// sd-bus takes an array as its element count followed by the elements, so the 0 is a complete,
// empty array. The other empty lists here are written the same way.
int GetRelationSet(sd_bus_message* m, void*, sd_bus_error*) { return Api().replyMethodReturn(m, "a(ua(so))", 0); }

int GetRole(sd_bus_message* m, void* userdata, sd_bus_error*) {
    return Api().replyMethodReturn(m, "u", AtspiRole(Target(m, userdata)->role()));
}

int GetRoleName(sd_bus_message* m, void* userdata, sd_bus_error*) {
    std::string name(AccessibleRoleName(Target(m, userdata)->role()));
    // Hyphens become spaces for the reader, so "a-b" is sent as "a b". The localized role name is
    // answered by this same handler and is therefore not translated.
    for (char& c : name)
        if (c == '-') c = ' ';
    return Api().replyMethodReturn(m, "s", name.c_str());
}

int GetState(sd_bus_message* m, void* userdata, sd_bus_error*) {
    Accessible* node = Target(m, userdata);
    std::array<std::uint32_t, 2> bits = AtspiStateSet(node->states());
    // The 2 is the array's length. The word with states 0 to 31 goes first, then the one with 32
    // to 63.
    return Api().replyMethodReturn(m, "au", 2, bits[0], bits[1]);
}

int GetAttributes(sd_bus_message* m, void*, sd_bus_error*) { return Api().replyMethodReturn(m, "a{ss}", 0); }

// Every node, the application itself included, answers the root of the tree.
int GetApplication(sd_bus_message* m, void* userdata, sd_bus_error*) {
    AtspiBus& bus = Exported(userdata);
    return ReplyReference(m, bus, &bus.root());
}

int GetInterfaces(sd_bus_message* m, void* userdata, sd_bus_error*) {
    Accessible* node = Target(m, userdata);
    return Reply(m, [&](sd_bus_message* reply) {
        int r = Api().openContainer(reply, 'a', "s");
        // Filtering by HasInterface keeps the list in agreement with what Find lets through at
        // this moment.
        for (const char* name : {"org.a11y.atspi.Accessible", "org.a11y.atspi.Application", "org.a11y.atspi.Component",
                                 "org.a11y.atspi.Action", "org.a11y.atspi.Text", "org.a11y.atspi.Value",
                                 "org.a11y.atspi.Selection"})
            if (r >= 0 && HasInterface(*node, name)) r = Api().append(reply, "s", name);
        return r < 0 ? r : Api().closeContainer(reply);
    });
}

// --- Component ----------------------------------------------------------------------------

enum CoordType : std::uint32_t { kScreen = 0, kWindow = 1, kParent = 2 };

// The node's own window: the ancestor just below the application.
const Accessible* WindowOf(const Accessible& node) {
    // Climbs while there is a grandparent. From a label in a panel in a frame it goes to the
    // panel, then to the frame, and stops there because the application above has no parent. A
    // window, or the application itself, is returned unchanged.
    const Accessible* at = &node;
    while (at->parent() && at->parent()->parent()) at = at->parent();
    return at;
}

// Where coordinates of that type count from, in screen pixels.
bool Origin(const Accessible& node, std::uint32_t type, Point& origin) {
    if (type == kScreen) {
        origin = {0, 0};
    } else if (type == kWindow) {
        Rect window = WindowOf(node)->screenBounds();
        origin = {window.x, window.y};
    } else if (type == kParent) {
        // Without a parent, an empty rectangle's corner serves as the origin.
        Rect parent = node.parent() ? node.parent()->screenBounds() : Rect{};
        origin = {parent.x, parent.y};
    } else {
        // `origin` is left unset here, so callers must not use it after a false; the handlers turn
        // it into an invalid-arguments error.
        return false;
    }
    return true;
}

// The node's bounds counted from where coordinates of that type count from; false for an
// unknown type.
bool BoundsIn(const Accessible& node, std::uint32_t type, Rect& bounds) {
    // Only the corner moves; width and height stay. A node at 130,240 on the screen, in a window
    // at 100,200, has window coordinates 30,40.
    Point origin;
    if (!Origin(node, type, origin)) return false;
    bounds = node.screenBounds();
    bounds.x -= origin.x;
    bounds.y -= origin.y;
    return true;
}

int GetExtents(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    std::uint32_t type = 0;
    int r = Api().read(m, "u", &type);
    if (r < 0) return r;
    Rect b;
    if (!BoundsIn(*Target(m, userdata), type, b)) return Invalid(error, "unknown coordinate type");
    // One struct of four numbers, as this method is declared. The text extents further down are
    // four separate numbers instead; a reply has to match the result signature in its table.
    return Api().replyMethodReturn(m, "(iiii)", b.x, b.y, b.width, b.height);
}

int GetPosition(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    std::uint32_t type = 0;
    int r = Api().read(m, "u", &type);
    if (r < 0) return r;
    Rect b;
    if (!BoundsIn(*Target(m, userdata), type, b)) return Invalid(error, "unknown coordinate type");
    return Api().replyMethodReturn(m, "ii", b.x, b.y);
}

// A size is the same in all coordinate types, so the call has no argument to read.
int GetSize(sd_bus_message* m, void* userdata, sd_bus_error*) {
    Rect b = Target(m, userdata)->screenBounds();
    return Api().replyMethodReturn(m, "ii", b.width, b.height);
}

// The point in screen pixels, or false for an unknown coordinate type.
bool ScreenPoint(sd_bus_message* m, const Accessible& node, Point& point) {
    // Takes the call's three arguments off the message, so it can be used once per call and by
    // methods whose arguments are exactly x, y and type. A failed read and an unknown type both
    // give false.
    int x = 0, y = 0;
    std::uint32_t type = 0;
    if (Api().read(m, "iiu", &x, &y, &type) < 0) return false;
    Point origin;
    if (!Origin(node, type, origin)) return false;
    // The reverse of BoundsIn: window coordinates 30,40 in a window at 100,200 become 130,240.
    point = {x + origin.x, y + origin.y};
    return true;
}

int Contains(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    Accessible* node = Target(m, userdata);
    Point p;
    // The message names what is expected because the false may come from either cause.
    if (!ScreenPoint(m, *node, p)) return Invalid(error, "x, y and a known coordinate type");
    return ReplyBool(m, node->screenBounds().contains(p));
}

int GetAccessibleAtPoint(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    Accessible* node = Target(m, userdata);
    Point p;
    if (!ScreenPoint(m, *node, p)) return Invalid(error, "x, y and a known coordinate type");
    // The deepest child under the point; later children lie over earlier ones.
    Accessible* hit = nullptr;
    // Goes down one level a round. With a button in a panel under the point, the first round finds
    // the panel and the second the button; the third finds nothing and ends the loop. A child is
    // reached only through parents that contain the point as well.
    for (Accessible* at = node; at;) {
        Accessible* next = nullptr;
        for (Accessible* child : at->children())
            if (child->screenBounds().contains(p)) next = child;
        // `hit` keeps the last find when a round comes up empty. When no child of the starting
        // node holds the point it stays null, and the answer is the null reference, not the node
        // itself.
        if (next) hit = next;
        at = next;
    }
    return ReplyReference(m, Exported(userdata), hit);
}

int GetLayer(sd_bus_message* m, void* userdata, sd_bus_error*) {
    AccessibleRole role = Target(m, userdata)->role();
    // The role alone decides: a list and its items count as popup wherever they stand, and a role
    // in neither group is a widget. A new role for a window or a popup must be added here.
    bool window = role == AccessibleRole::Frame || role == AccessibleRole::Dialog || role == AccessibleRole::Alert;
    bool popup = role == AccessibleRole::Menu || role == AccessibleRole::MenuItem ||
                 role == AccessibleRole::RadioMenuItem || role == AccessibleRole::List || role == AccessibleRole::ListItem;
    return Api().replyMethodReturn(m, "u", window ? 7u : popup ? 5u : 3u);   // window, popup, widget
}

// The cast names the 16-bit type that "n" stands for; the value is widened to int on its way
// through the variable arguments.
int GetMDIZOrder(sd_bus_message* m, void*, sd_bus_error*) { return Api().replyMethodReturn(m, "n", static_cast<std::int16_t>(0)); }
int GrabFocus(sd_bus_message* m, void* userdata, sd_bus_error*) { return ReplyBool(m, Target(m, userdata)->grabFocus()); }
int GetAlpha(sd_bus_message* m, void*, sd_bus_error*) { return Api().replyMethodReturn(m, "d", 1.0); }
// The program places its own windows; a reader can neither move nor resize nor scroll them.
int Refuse(sd_bus_message* m, void*, sd_bus_error*) { return ReplyBool(m, false); }

// --- Action -------------------------------------------------------------------------------

// The action at the index the call names, or nullopt after an error reply.
std::optional<AccessibleAction> ActionAt(sd_bus_message* m, void* userdata, sd_bus_error* error, int& r) {
    // `r` is the second result: when no action comes back it holds the negative number the handler
    // must return, either from the failed read or from Invalid.
    int index = 0;
    r = Api().read(m, "i", &index);
    if (r < 0) return std::nullopt;
    // The index refers to the node's actions at the time of this call, so the same number may mean
    // another action once the node has changed.
    std::vector<AccessibleAction> actions = Target(m, userdata)->actions();
    if (index < 0 || index >= static_cast<int>(actions.size())) {
        r = Invalid(error, "no action at that index");
        return std::nullopt;
    }
    return actions[static_cast<std::size_t>(index)];
}

int GetActionName(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    int r = 0;
    auto action = ActionAt(m, userdata, error, r);
    if (!action) return r;
    // The temporary string supplies the terminating zero and lives until the whole call has
    // returned.
    return Api().replyMethodReturn(m, "s", std::string(AccessibleActionName(*action)).c_str());
}

// Answers both GetDescription and GetKeyBinding. The index is still checked, so a wrong one gives
// an error and not an empty string that looks like an answer.
int GetActionEmpty(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    int r = 0;
    if (!ActionAt(m, userdata, error, r)) return r;
    return Api().replyMethodReturn(m, "s", "");
}

int GetActions(sd_bus_message* m, void* userdata, sd_bus_error*) {
    std::vector<AccessibleAction> actions = Target(m, userdata)->actions();
    return Reply(m, [&](sd_bus_message* reply) {
        int r = Api().openContainer(reply, 'a', "(sss)");
        for (AccessibleAction action : actions) {
            std::string name(AccessibleActionName(action));
            // The name fills the first two strings and the third is left empty, in line with
            // GetActionName and GetActionEmpty, which answer the same questions singly.
            if (r >= 0) r = Api().append(reply, "(sss)", name.c_str(), name.c_str(), "");
        }
        return r < 0 ? r : Api().closeContainer(reply);
    });
}

int DoAction(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    int r = 0;
    auto action = ActionAt(m, userdata, error, r);
    if (!action) return r;
    // The action itself is passed on, not its index, so the node need not look it up in a list
    // again. A false from doAction() is an ordinary reply, not an error.
    return ReplyBool(m, Target(m, userdata)->doAction(*action));
}

// --- Text ---------------------------------------------------------------------------------

int GetText(sd_bus_message* m, void* userdata, sd_bus_error*) {
    int start = 0, end = 0;
    int r = Api().read(m, "ii", &start, &end);
    if (r < 0) return r;
    // Characters() fits the range to the text, so an end of -1 reads to the end and a range
    // outside the text gives an empty string, where TextAt answers an error.
    return Api().replyMethodReturn(m, "s", Characters(LabelText(*Target(m, userdata)), start, end).c_str());
}

// A label is one line: every boundary but a character's takes the whole text.
int TextAt(sd_bus_message* m, void* userdata, sd_bus_error* error, int shift) {
    // `shift` is 0 for the text at the offset, -1 for the text before it and 1 for the text after
    // it.
    int offset = 0;
    std::uint32_t boundary = 0;
    int r = Api().read(m, "iu", &offset, &boundary);
    if (r < 0) return r;
    std::string text = LabelText(*Target(m, userdata));
    int count = static_cast<int>(CharacterStarts(text).size());
    // An offset equal to the count is allowed: it is the position behind the last character.
    if (offset < 0 || offset > count) return Invalid(error, "offset outside the text");
    if (boundary != 0) {
        // With the whole text as the unit there is nothing before or after it, so the reply is an
        // empty string at 0,0 or at count,count.
        if (shift != 0) return Api().replyMethodReturn(m, "sii", "", shift < 0 ? 0 : count, shift < 0 ? 0 : count);
        return Api().replyMethodReturn(m, "sii", text.c_str(), 0, count);
    }
    // In "abc", offset 1 with shift 1 answers "c", 2, 3. Offset 3 with shift 0 has no character
    // and answers an empty string at 3,3, while offset 3 with shift -1 again finds "c".
    int at = offset + shift;
    if (at < 0 || at >= count) return Api().replyMethodReturn(m, "sii", "", offset, offset);
    return Api().replyMethodReturn(m, "sii", Characters(text, at, at + 1).c_str(), at, at + 1);
}

// Also answers GetStringAtOffset, whose second number is treated as a boundary in the same way: 0
// is a character, anything else the whole text.
int GetTextAtOffset(sd_bus_message* m, void* u, sd_bus_error* e) { return TextAt(m, u, e, 0); }
int GetTextBeforeOffset(sd_bus_message* m, void* u, sd_bus_error* e) { return TextAt(m, u, e, -1); }
int GetTextAfterOffset(sd_bus_message* m, void* u, sd_bus_error* e) { return TextAt(m, u, e, 1); }

int GetCharacterAtOffset(sd_bus_message* m, void* userdata, sd_bus_error*) {
    int offset = 0;
    int r = Api().read(m, "i", &offset);
    if (r < 0) return r;
    std::string c = Characters(LabelText(*Target(m, userdata)), offset, offset + 1);
    // 0 is also the answer at the end of the text, where there is no character.
    std::int32_t code = 0;
    if (!c.empty()) {
        auto lead = static_cast<unsigned char>(c[0]);
        // The length tells which bits of the first byte belong to the code; each following byte
        // adds six. "ä" is C3 A4: C3 & 1F is 3, then 3 * 64 + 24 hexadecimal (36) is 228, its
        // Unicode number.
        code = c.size() == 1 ? lead : c.size() == 2 ? lead & 0x1F : c.size() == 3 ? lead & 0x0F : lead & 0x07;
        for (std::size_t i = 1; i < c.size(); ++i) code = (code << 6) | (static_cast<unsigned char>(c[i]) & 0x3F);
    }
    return Api().replyMethodReturn(m, "i", code);
}

int GetAttributeValue(sd_bus_message* m, void*, sd_bus_error*) {
    int offset = 0;
    const char* name = nullptr;
    // Both arguments are read and then play no part: no text here has attributes, so the value is
    // empty for any name.
    int r = Api().read(m, "is", &offset, &name);
    if (r < 0) return r;
    return Api().replyMethodReturn(m, "s", "");
}

int GetTextAttributes(sd_bus_message* m, void* userdata, sd_bus_error*) {
    int offset = 0;
    int r = Api().read(m, "i", &offset);
    if (r < 0) return r;
    int count = static_cast<int>(CharacterStarts(LabelText(*Target(m, userdata))).size());
    // No attributes, and one run from 0 to the end: the text is uniform, so the offset makes no
    // difference to the reply.
    return Api().replyMethodReturn(m, "a{ss}ii", 0, 0, count);
}

int GetAttributeRun(sd_bus_message* m, void* userdata, sd_bus_error*) {
    // sd-bus stores a "b" argument as a whole int, so the variable must not be a bool, which is
    // usually smaller and would be written past its end.
    int offset = 0, includeDefaults = 0;
    int r = Api().read(m, "ib", &offset, &includeDefaults);
    if (r < 0) return r;
    int count = static_cast<int>(CharacterStarts(LabelText(*Target(m, userdata))).size());
    return Api().replyMethodReturn(m, "a{ss}ii", 0, 0, count);
}

int GetDefaultAttributes(sd_bus_message* m, void*, sd_bus_error*) { return Api().replyMethodReturn(m, "a{ss}", 0); }

// Characters and ranges are given the label's extents: what a magnifier needs to find it.
int GetCharacterExtents(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    int offset = 0;
    std::uint32_t type = 0;
    // Arguments come off a message in order, so the offset is read to get at the type behind it.
    int r = Api().read(m, "iu", &offset, &type);
    if (r < 0) return r;
    Rect b;
    if (!BoundsIn(*Target(m, userdata), type, b)) return Invalid(error, "unknown coordinate type");
    return Api().replyMethodReturn(m, "iiii", b.x, b.y, b.width, b.height);
}

int GetRangeExtents(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    int start = 0, end = 0;
    std::uint32_t type = 0;
    int r = Api().read(m, "iiu", &start, &end, &type);
    if (r < 0) return r;
    Rect b;
    if (!BoundsIn(*Target(m, userdata), type, b)) return Invalid(error, "unknown coordinate type");
    return Api().replyMethodReturn(m, "iiii", b.x, b.y, b.width, b.height);
}

int GetOffsetAtPoint(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    Accessible* node = Target(m, userdata);
    Point p;
    if (!ScreenPoint(m, *node, p)) return Invalid(error, "x, y and a known coordinate type");
    // As all characters share the label's rectangle, a point inside answers the first character,
    // 0, and a point outside answers -1.
    return Api().replyMethodReturn(m, "i", node->screenBounds().contains(p) ? 0 : -1);
}

int GetNSelections(sd_bus_message* m, void*, sd_bus_error*) { return Api().replyMethodReturn(m, "i", 0); }

int GetTextSelection(sd_bus_message* m, void*, sd_bus_error*) {
    int index = 0;
    int r = Api().read(m, "i", &index);
    if (r < 0) return r;
    // With a selection count of 0 there is no valid index, and any index gets the empty range 0,0.
    return Api().replyMethodReturn(m, "ii", 0, 0);
}

// Labels have neither caret nor selection to set.
int RefuseText(sd_bus_message* m, void*, sd_bus_error*) { return ReplyBool(m, false); }

// --- Selection ----------------------------------------------------------------------------

bool IsSelected(const Accessible& child) {
    // Both states count because the interface covers lists, whose items are selected, and radio
    // groups, whose buttons are checked.
    AccessibleStates s = child.states();
    return s.has(AccessibleState::Selected) || s.has(AccessibleState::Checked);
}

std::vector<Accessible*> SelectedChildren(const Accessible& node) {
    // The result keeps the children's order but has an index of its own: if only the third of
    // three children is selected, it is 0 here and 2 among the children.
    std::vector<Accessible*> selected;
    for (Accessible* child : node.children())
        if (IsSelected(*child)) selected.push_back(child);
    return selected;
}

int GetSelectedChild(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    int index = 0;
    int r = Api().read(m, "i", &index);
    if (r < 0) return r;
    std::vector<Accessible*> selected = SelectedChildren(*Target(m, userdata));
    // Counted among the selected children; SelectChild and IsChildSelected count among all of
    // them.
    if (index < 0 || index >= static_cast<int>(selected.size())) return Invalid(error, "no selected child at that index");
    return ReplyReference(m, Exported(userdata), selected[static_cast<std::size_t>(index)]);
}

int SelectChild(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    int index = 0;
    int r = Api().read(m, "i", &index);
    if (r < 0) return r;
    Accessible* node = Target(m, userdata);
    // Checked here, so selectChild() is not called with an index outside the node's current
    // children.
    if (index < 0 || index >= static_cast<int>(node->children().size())) return Invalid(error, "no child at that index");
    return ReplyBool(m, node->selectChild(index));
}

int IsChildSelected(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    int index = 0;
    int r = Api().read(m, "i", &index);
    if (r < 0) return r;
    std::vector<Accessible*> children = Target(m, userdata)->children();
    if (index < 0 || index >= static_cast<int>(children.size())) return Invalid(error, "no child at that index");
    // The same test that SelectedChildren applies, so this answer agrees with the selected count
    // and with GetSelectedChild.
    return ReplyBool(m, IsSelected(*children[static_cast<std::size_t>(index)]));
}

// One of a group is always chosen; a reader can choose another, never none or all.
int RefuseIndexed(sd_bus_message* m, void*, sd_bus_error*) {
    int index = 0;
    int r = Api().read(m, "i", &index);
    return r < 0 ? r : ReplyBool(m, false);
}

// --- Application --------------------------------------------------------------------------

int GetLocale(sd_bus_message* m, void*, sd_bus_error*) {
    // The category is read but changes nothing: one locale is answered for all of them.
    std::uint32_t category = 0;
    int r = Api().read(m, "u", &category);
    return r < 0 ? r : Api().replyMethodReturn(m, "s", kLocale);
}

int GetApplicationBusAddress(sd_bus_message* m, void*, sd_bus_error*) { return Api().replyMethodReturn(m, "s", ""); }

// --- Cache --------------------------------------------------------------------------------

// Readers ask the application for its whole tree at once; it offers none, so they ask node
// by node, which a tree this small answers quickly.
constexpr const char* kCacheSignature = "a((so)(so)(so)iiassusau)";

// The signature is a shared constant because the reply and the table entry must agree. The 0 is
// the array's length, so none of the struct's fields follow.
int GetItems(sd_bus_message* m, void*, sd_bus_error*) { return Api().replyMethodReturn(m, kCacheSignature, 0); }

int FindCache(sd_bus*, const char* path, const char*, void* userdata, void** found, sd_bus_error*) {
    // A fallback table also covers the paths below its prefix; this comparison limits it to the
    // one object.
    if (std::strcmp(path, "/org/a11y/atspi/cache") != 0) return 0;
    *found = userdata;
    return 1;
}

}  // namespace

namespace {

int GetNSelectedChildren(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void* userdata,
                         sd_bus_error*) {
    // Counts the list that GetSelectedChild indexes, so the number is the bound for that method's
    // index.
    Accessible* node = Exported(userdata).nodeAt(path);
    return Api().append(reply, "i", node ? static_cast<int>(SelectedChildren(*node).size()) : 0);
}

// The vtables are built at run time: their first entry points at a symbol of libsystemd,
// which is loaded, not linked.
SdBusVtable Start() {
    SdBusVtable v{};
    v.type = kSdBusVtableStart;
    // libsystemd steps through a table by this size, so SdBusVtable has to keep the layout the
    // library expects.
    v.x.start.elementSize = sizeof(SdBusVtable);
    v.x.start.formatReference = Api().vtableFormat;
    return v;
}

SdBusVtable Method(const char* member, const char* signature, const char* result, sd_bus_message_handler_t handler) {
    SdBusVtable v{};
    v.type = kSdBusVtableMethod;
    // Without this flag sd-bus turns away callers it does not consider privileged; a screen reader
    // needs no special rights.
    v.flags = kSdBusVtableUnprivileged;
    // The strings are kept as pointers, here and in sd-bus, so they must live as long as the
    // table; the literals and constants passed in do.
    v.x.method.member = member;
    v.x.method.signature = signature;
    v.x.method.result = result;
    v.x.method.handler = handler;
    return v;
}

SdBusVtable Property(const char* member, const char* signature, sd_bus_property_get_t get,
                       sd_bus_property_set_t set = nullptr) {
    SdBusVtable v{};
    // A setter is what makes a property writable, so the type follows from whether one was given.
    v.type = set ? kSdBusVtableWritableProperty : kSdBusVtableProperty;
    // Reading needs no privilege in sd-bus, so the flag for unprivileged callers is added just
    // where there is something to write.
    v.flags = kSdBusVtablePropertyEmitsInvalidation | (set ? kSdBusVtableUnprivileged : 0);
    v.x.property.member = member;
    v.x.property.signature = signature;
    v.x.property.get = get;
    v.x.property.set = set;
    return v;
}

// sd-bus reads entries until it meets this one, so a table without it as the last entry would be
// read beyond its end.
SdBusVtable End() {
    SdBusVtable v{};
    v.type = kSdBusVtableEnd;
    return v;
}

// sd-bus keeps the address of the table's entries, so the vector must not be changed or destroyed
// after registration.
struct Interface {
    const char* name;
    std::vector<SdBusVtable> table;
};

// The strings after a method's name are its arguments and its result. They must match what the
// handler reads and appends, here and in the tables below; the compiler cannot check that.
Interface AccessibleInterface() {
    return {
        "org.a11y.atspi.Accessible",
        {Start(), Property("Name", "s", GetName), Property("Description", "s", GetDescription),
         Property("Parent", "(so)", GetParent), Property("ChildCount", "i", GetChildCount),
         Property("Locale", "s", GetLocaleProperty), Property("AccessibleId", "s", GetEmptyString),
         Method("GetChildAtIndex", "i", "(so)", GetChildAtIndex), Method("GetChildren", "", "a(so)", GetChildren),
         Method("GetIndexInParent", "", "i", GetIndexInParent),
         Method("GetRelationSet", "", "a(ua(so))", GetRelationSet), Method("GetRole", "", "u", GetRole),
         Method("GetRoleName", "", "s", GetRoleName), Method("GetLocalizedRoleName", "", "s", GetRoleName),
         Method("GetState", "", "au", GetState), Method("GetAttributes", "", "a{ss}", GetAttributes),
         Method("GetApplication", "", "(so)", GetApplication), Method("GetInterfaces", "", "as", GetInterfaces),
         End()}};
}

// Id is the one property here with a setter, SetId, which stores the number a caller assigns to
// the application.
Interface ApplicationInterface() {
    return {
        "org.a11y.atspi.Application",
        {Start(), Property("ToolkitName", "s", GetToolkitName), Property("Version", "s", GetVersion),
         Property("AtspiVersion", "s", GetAtspiVersion), Property("Id", "i", GetId, SetId),
         Method("GetLocale", "u", "s", GetLocale),
         Method("GetApplicationBusAddress", "", "s", GetApplicationBusAddress), End()}};
}

// The five methods that would move, resize or scroll share Refuse: they exist, so a caller gets a
// plain false instead of an unknown-method error.
Interface ComponentInterface() {
    return {
        "org.a11y.atspi.Component",
        {Start(), Method("Contains", "iiu", "b", Contains),
         Method("GetAccessibleAtPoint", "iiu", "(so)", GetAccessibleAtPoint),
         Method("GetExtents", "u", "(iiii)", GetExtents), Method("GetPosition", "u", "ii", GetPosition),
         Method("GetSize", "", "ii", GetSize), Method("GetLayer", "", "u", GetLayer),
         Method("GetMDIZOrder", "", "n", GetMDIZOrder), Method("GrabFocus", "", "b", GrabFocus),
         Method("GetAlpha", "", "d", GetAlpha), Method("SetExtents", "iiiiu", "b", Refuse),
         Method("SetPosition", "iiu", "b", Refuse), Method("SetSize", "ii", "b", Refuse),
         Method("ScrollTo", "u", "b", Refuse), Method("ScrollToPoint", "uii", "b", Refuse), End()}};
}

// The localized name comes from the same handler as the name, and description and key binding
// share the one that answers an empty string.
Interface ActionInterface() {
    return {
        "org.a11y.atspi.Action",
        {Start(), Property("NActions", "i", GetNActions), Method("GetDescription", "i", "s", GetActionEmpty),
         Method("GetName", "i", "s", GetActionName), Method("GetLocalizedName", "i", "s", GetActionName),
         Method("GetKeyBinding", "i", "s", GetActionEmpty), Method("GetActions", "", "a(sss)", GetActions),
         Method("DoAction", "i", "b", DoAction), End()}};
}

// Several names share a handler where the answer is the same: GetDefaultAttributeSet repeats
// GetDefaultAttributes, and the four methods that would set a caret or a selection go to
// RefuseText.
Interface TextInterface() {
    return {
        "org.a11y.atspi.Text",
        {Start(), Property("CharacterCount", "i", GetCharacterCount), Property("CaretOffset", "i", GetCaretOffset),
         Method("GetStringAtOffset", "iu", "sii", GetTextAtOffset), Method("GetText", "ii", "s", GetText),
         Method("SetCaretOffset", "i", "b", RefuseText), Method("GetTextBeforeOffset", "iu", "sii", GetTextBeforeOffset),
         Method("GetTextAtOffset", "iu", "sii", GetTextAtOffset),
         Method("GetTextAfterOffset", "iu", "sii", GetTextAfterOffset),
         Method("GetCharacterAtOffset", "i", "i", GetCharacterAtOffset),
         Method("GetAttributeValue", "is", "s", GetAttributeValue),
         Method("GetAttributes", "i", "a{ss}ii", GetTextAttributes),
         Method("GetDefaultAttributes", "", "a{ss}", GetDefaultAttributes),
         Method("GetCharacterExtents", "iu", "iiii", GetCharacterExtents),
         Method("GetOffsetAtPoint", "iiu", "i", GetOffsetAtPoint), Method("GetNSelections", "", "i", GetNSelections),
         Method("GetSelection", "i", "ii", GetTextSelection), Method("AddSelection", "ii", "b", RefuseText),
         Method("RemoveSelection", "i", "b", RefuseText), Method("SetSelection", "iii", "b", RefuseText),
         Method("GetRangeExtents", "iiu", "iiii", GetRangeExtents),
         Method("GetAttributeRun", "ib", "a{ss}ii", GetAttributeRun),
         Method("GetDefaultAttributeSet", "", "a{ss}", GetDefaultAttributes), End()}};
}

// CurrentValue is the only one with a setter; the limits and the increment are read from the node
// and cannot be changed from outside.
Interface ValueInterface() {
    return {
        "org.a11y.atspi.Value",
        {Start(), Property("MinimumValue", "d", GetMinimumValue), Property("MaximumValue", "d", GetMaximumValue),
         Property("MinimumIncrement", "d", GetMinimumIncrement),
         Property("CurrentValue", "d", GetCurrentValue, SetCurrentValue), Property("Text", "s", GetEmptyString),
         End()}};
}

// SelectChild is the one method here that changes anything. Deselecting, selecting all and
// clearing answer false, in RefuseIndexed when the call carries an index and in Refuse when it has
// no argument.
Interface SelectionInterface() {
    return {
        "org.a11y.atspi.Selection",
        {Start(), Property("NSelectedChildren", "i", GetNSelectedChildren),
         Method("GetSelectedChild", "i", "(so)", GetSelectedChild), Method("SelectChild", "i", "b", SelectChild),
         Method("DeselectSelectedChild", "i", "b", RefuseIndexed), Method("IsChildSelected", "i", "b", IsChildSelected),
         Method("SelectAll", "", "b", Refuse), Method("ClearSelection", "", "b", Refuse),
         Method("DeselectChild", "i", "b", RefuseIndexed), End()}};
}

// All seven tables are registered for the whole tree; which of them a given node really has is
// settled call by call in Find.
std::vector<Interface> Interfaces() {
    return {AccessibleInterface(), ApplicationInterface(), ComponentInterface(), ActionInterface(),
            TextInterface(), ValueInterface(), SelectionInterface()};
}

}  // namespace

bool RegisterAtspiObjects(sd_bus* bus, AtspiBus& exported) {
    // Kept for the life of the process: sd-bus reads the tables for as long as the
    // connection serves them.
    static const std::vector<Interface> kInterfaces = Interfaces();
    // A fallback table serves every path below its prefix, so nodes may come and go without being
    // registered. On a failure the tables already added stay with the connection, which start()
    // then drops as a whole.
    for (const Interface& interface : kInterfaces)
        if (Api().addFallbackVtable(bus, nullptr, "/org/a11y/atspi/accessible", interface.name, interface.table.data(),
                                    Find, &exported) < 0)
            return false;
    // Static for the same reason as the tables above. The cache object lies outside the prefix of
    // the nodes, so it needs a registration and a find callback of its own.
    static const std::vector<SdBusVtable> kCache = {Start(), Method("GetItems", "", kCacheSignature, GetItems), End()};
    return Api().addFallbackVtable(bus, nullptr, "/org/a11y/atspi/cache", "org.a11y.atspi.Cache", kCache.data(), FindCache,
                                   &exported) >= 0;
}

}  // namespace vatro::platform::linux_desktop
