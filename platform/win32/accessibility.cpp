// IAccessible over the accessible tree, one object per node, written with mingw-w64's oleacc
// headers. A child is named by its 1-based index among the node's children, or, as the
// WinEvents name it, by the negative of its node id; every call checks what it is given.
#include "platform/win32/accessibility.h"

#include <oleacc.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <new>
#include <string>

#include "platform/win32/utf.h"

namespace vatro::platform::win32 {
namespace {

// COM and Active Accessibility's DLLs, loaded from the system folder when a reader first asks
// for an object: a run without a reader maps none of them.
struct Ole {
    // The pointer types come from the headers' own declarations through decltype, which names the
    // functions without linking against their import libraries. The struct is handed out by
    // OleApi() only when the four pointers are all set.
    decltype(&CoInitializeEx) coInitializeEx = nullptr;
    decltype(&LresultFromObject) lresultFromObject = nullptr;
    decltype(&AccessibleObjectFromWindow) accessibleObjectFromWindow = nullptr;
    decltype(&SysAllocStringLen) sysAllocStringLen = nullptr;
};

// Builds a full path into the system folder, so the usual DLL search through the program's own
// folder and the PATH does not decide which file is loaded. Returns null when the folder can't be
// read or the load fails.
HMODULE SystemLibrary(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // GetSystemDirectoryW returns 0 on failure and, when the buffer is too small, the size it
    // would need; in that case the buffer holds no usable path.
    if (length == 0 || length >= MAX_PATH) return nullptr;
    std::wstring path = std::wstring(folder, length) + L"\\" + name;
    return LoadLibraryW(path.c_str());
}

// Looks up one export and stores it in `function`, deducing the type from the field it fills. A
// null library gives a null function, so a DLL that did not load needs no check of its own in
// OleApi().
template <class F>
bool Find(HMODULE library, const char* name, F& function) {
    // The step through void* keeps compilers from warning about a cast between unrelated function
    // types.
    function = library ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
    return function != nullptr;
}

// Loads on the first call and keeps the outcome, failure included, for the rest of the run; the
// static initializer runs once even if threads race. The DLLs are not freed, as the stored
// pointers lead into them. object() checks for null before it makes the first AccessibleObject,
// and further ones are made by existing objects, so their methods use the result unchecked.
const Ole* OleApi() {
    static const Ole* loaded = []() -> const Ole* {
        static Ole api;
        HMODULE ole32 = SystemLibrary(L"ole32.dll");
        HMODULE oleacc = SystemLibrary(L"oleacc.dll");
        HMODULE oleaut32 = SystemLibrary(L"oleaut32.dll");
        if (Find(ole32, "CoInitializeEx", api.coInitializeEx) && Find(oleacc, "LresultFromObject", api.lresultFromObject) &&
            Find(oleacc, "AccessibleObjectFromWindow", api.accessibleObjectFromWindow) &&
            Find(oleaut32, "SysAllocStringLen", api.sysAllocStringLen))
            return &api;
        // One missing function is enough to do without the whole interface; there is no partly
        // filled result.
        return nullptr;
    }();
    return loaded;
}

// Marks an answer as "nothing". The methods call it before they look anything up, so that an early
// return leaves the reader a well-defined VARIANT.
void VariantEmpty(VARIANT* v) {
    v->vt = VT_EMPTY;
    v->pdispVal = nullptr;
}

// The switch has no default, which lets a compiler warn when a role is added without a mapping; a
// value outside the enumeration falls through to the generic client role. A radio menu item shares
// the menu item's role and shows its mark through the checked state.
long RoleOf(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::Application: return ROLE_SYSTEM_APPLICATION;
        case AccessibleRole::Frame: return ROLE_SYSTEM_WINDOW;
        case AccessibleRole::Dialog: return ROLE_SYSTEM_DIALOG;
        case AccessibleRole::Alert: return ROLE_SYSTEM_ALERT;
        case AccessibleRole::Panel: return ROLE_SYSTEM_GROUPING;
        case AccessibleRole::Label: return ROLE_SYSTEM_STATICTEXT;
        case AccessibleRole::PushButton: return ROLE_SYSTEM_PUSHBUTTON;
        case AccessibleRole::CheckBox: return ROLE_SYSTEM_CHECKBUTTON;
        case AccessibleRole::RadioButton: return ROLE_SYSTEM_RADIOBUTTON;
        case AccessibleRole::SpinButton: return ROLE_SYSTEM_SPINBUTTON;
        case AccessibleRole::ComboBox: return ROLE_SYSTEM_COMBOBOX;
        case AccessibleRole::List: return ROLE_SYSTEM_LIST;
        case AccessibleRole::ListItem: return ROLE_SYSTEM_LISTITEM;
        case AccessibleRole::ProgressBar: return ROLE_SYSTEM_PROGRESSBAR;
        case AccessibleRole::Picture: return ROLE_SYSTEM_GRAPHIC;
        case AccessibleRole::Menu: return ROLE_SYSTEM_MENUPOPUP;
        case AccessibleRole::MenuItem:
        case AccessibleRole::RadioMenuItem: return ROLE_SYSTEM_MENUITEM;
    }
    return ROLE_SYSTEM_CLIENT;
}

// Translates the state set into Active Accessibility's bit mask. The first two tests are inverted
// because that mask has bits for unavailable and invisible, not for their opposites: a node that
// is enabled, showing, focusable and focused yields just FOCUSABLE | FOCUSED, while an empty set
// yields UNAVAILABLE | INVISIBLE.
long StateOf(AccessibleStates s) {
    long state = 0;
    if (!s.has(AccessibleState::Enabled)) state |= STATE_SYSTEM_UNAVAILABLE;
    if (!s.has(AccessibleState::Showing)) state |= STATE_SYSTEM_INVISIBLE;
    if (s.has(AccessibleState::Focusable)) state |= STATE_SYSTEM_FOCUSABLE;
    if (s.has(AccessibleState::Focused)) state |= STATE_SYSTEM_FOCUSED;
    if (s.has(AccessibleState::Checked)) state |= STATE_SYSTEM_CHECKED;
    if (s.has(AccessibleState::Default)) state |= STATE_SYSTEM_DEFAULT;
    // Collapsed is reported only for nodes that can expand; others get neither bit.
    if (s.has(AccessibleState::Expandable))
        state |= s.has(AccessibleState::Expanded) ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED;
    if (s.has(AccessibleState::Selectable)) state |= STATE_SYSTEM_SELECTABLE;
    if (s.has(AccessibleState::Selected)) state |= STATE_SYSTEM_SELECTED;
    if (s.has(AccessibleState::ReadOnly)) state |= STATE_SYSTEM_READONLY;
    return state;
}

// Allocates a BSTR, which the reader that receives it frees. The length is passed explicitly, so
// the text is copied whole whatever characters it holds.
BSTR Text(const std::string& utf8) {
    std::wstring wide = Widen(utf8);
    return OleApi()->sysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

// The common ending of the string getters. Empty text becomes a null string with S_FALSE, which
// tells the reader that the property has no value; a null result for text that is not empty can
// only mean that the allocation failed.
HRESULT Returned(BSTR* out, const std::string& text) {
    if (!out) return E_INVALIDARG;
    *out = text.empty() ? nullptr : Text(text);
    return text.empty() ? S_FALSE : (*out ? S_OK : E_OUTOFMEMORY);
}

// Holds a node's id instead of a pointer to it, since a reader may keep the object longer than the
// node exists. The methods that need the node look it up anew through node() or resolve(), and
// answer with an error once it has left the tree. Reference counting governs the object's
// lifetime: whoever gets it from Wrap() or object() owns one reference.
class AccessibleObject final : public IAccessible {
public:
    AccessibleObject(Win32Accessibility& owner, std::uint32_t id) : owner_(owner), id_(id) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            // The pointer handed out carries a reference of its own, which the caller releases.
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --refs_;
        if (left == 0) delete this;
        // Returned from the local copy, because the member is gone after the delete.
        return left;
    }

    // IDispatch: readers call the interface's methods directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_INVALIDARG;
        *parent = nullptr;
        Accessible* self = node();
        if (!self) return RPC_E_DISCONNECTED;
        Accessible* up = self->parent();
        // A window's object hangs below the window itself, which Windows describes.
        if (!up || up->id() == 0) {
            // Reached for a node directly under the root, whose id is 0. Without a visible window
            // for it there is no parent to name, and the answer is S_FALSE with a null pointer.
            HWND hwnd = owner_.windowOf(*self);
            if (!hwnd) return S_FALSE;
            return OleApi()->accessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                              reinterpret_cast<void**>(parent));
        }
        *parent = Wrap(*up);
        return *parent ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_INVALIDARG;
        Accessible* self = node();
        if (!self) return RPC_E_DISCONNECTED;
        *count = static_cast<long>(self->children().size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        Accessible* target = resolve(child);
        if (!target) return E_INVALIDARG;
        // Refuses CHILDID_SELF, and likewise this node's own negative id: an object is not its own
        // child.
        if (target->id() == id_) return E_INVALIDARG;
        *out = Wrap(*target);
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        Accessible* target = resolve(child);
        if (!target) return E_INVALIDARG;
        return Returned(name, target->name());
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        Accessible* target = resolve(child);
        if (!target) return E_INVALIDARG;
        // A numeric value comes first and is cut to a whole number: 42.7 reads "42", or "42 %" on
        // a progress bar.
        if (auto v = target->value())
            return Returned(value, std::to_string(static_cast<long long>(v->current)) +
                                       (target->role() == AccessibleRole::ProgressBar ? " %" : ""));
        // Text equal to the name is left out, as the reader would otherwise get the same words as
        // name and as value.
        if (auto text = target->text(); text && *text != target->name()) return Returned(value, *text);
        return Returned(value, {});
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        Accessible* target = resolve(child);
        if (!target) return E_INVALIDARG;
        return Returned(description, target->description());
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        Accessible* target = resolve(child);
        if (!target || !role) return E_INVALIDARG;
        role->vt = VT_I4;
        role->lVal = RoleOf(target->role());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        Accessible* target = resolve(child);
        if (!target || !state) return E_INVALIDARG;
        state->vt = VT_I4;
        state->lVal = StateOf(target->states());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override { return Returned(help, {}); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (file) *file = nullptr;
        if (topic) *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* shortcut) override { return Returned(shortcut, {}); }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_INVALIDARG;
        VariantEmpty(focus);
        Accessible* self = node();
        if (!self) return RPC_E_DISCONNECTED;
        // Searches this node and what lies below it, not the whole tree. Focus elsewhere gives
        // S_FALSE with an empty VARIANT.
        Accessible* found = Focused(*self);
        if (!found) return S_FALSE;
        return Answer(focus, *found);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection) return E_INVALIDARG;
        VariantEmpty(selection);
        Accessible* self = node();
        if (!self) return RPC_E_DISCONNECTED;
        for (Accessible* child : self->children()) {
            AccessibleStates s = child->states();
            // In a selectable container a checked child counts as the selection as well. The first
            // match in child order is the one reported.
            if (s.has(AccessibleState::Selected) || (self->selectable() && s.has(AccessibleState::Checked))) {
                return Answer(selection, *child);
            }
        }
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        Accessible* target = resolve(child);
        if (!target) return E_INVALIDARG;
        std::vector<AccessibleAction> actions = target->actions();
        // The first action is the default one; accDoDefaultAction runs the same entry, so the name
        // read here matches what happens there.
        return Returned(action, actions.empty() ? std::string() : std::string(AccessibleActionName(actions.front())));
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        Accessible* target = resolve(child);
        if (!target) return E_INVALIDARG;
        if (flags & SELFLAG_TAKEFOCUS) return target->grabFocus() ? S_OK : S_FALSE;
        if (flags & SELFLAG_TAKESELECTION) {
            Accessible* parent = target->parent();
            if (!parent || !parent->selectable()) return S_FALSE;
            std::vector<Accessible*> siblings = parent->children();
            auto at = std::find(siblings.begin(), siblings.end(), target);
            // The index is looked up in a fresh list of children, and selectChild takes it counted
            // from 0, unlike the 1-based child numbers readers use.
            if (at == siblings.end()) return E_INVALIDARG;
            return parent->selectChild(static_cast<int>(at - siblings.begin())) ? S_OK : S_FALSE;
        }
        // Other selection flags, such as those that extend or add to a selection, are not
        // supported.
        return E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        Accessible* target = resolve(child);
        if (!target || !left || !top || !width || !height) return E_INVALIDARG;
        Rect b = target->screenBounds();
        *left = b.x;
        *top = b.y;
        *width = b.width;
        *height = b.height;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (!end) return E_INVALIDARG;
        VariantEmpty(end);
        Accessible* from = resolve(start);
        if (!from) return E_INVALIDARG;
        Accessible* to = nullptr;
        // First and last child step down from the start node, the other handled directions step
        // among its siblings. `to` stays null where there is nothing to reach, which ends in
        // S_FALSE.
        if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
            std::vector<Accessible*> children = from->children();
            if (!children.empty()) to = direction == NAVDIR_FIRSTCHILD ? children.front() : children.back();
        } else if (direction == NAVDIR_NEXT || direction == NAVDIR_PREVIOUS || direction == NAVDIR_DOWN ||
                   direction == NAVDIR_UP) {
            // Nodes directly under the root are windows' own objects; navigation does not lead
            // from one to the next.
            if (Accessible* parent = from->parent(); parent && parent->id() != 0) {
                std::vector<Accessible*> siblings = parent->children();
                auto at = std::find(siblings.begin(), siblings.end(), from);
                bool forward = direction == NAVDIR_NEXT || direction == NAVDIR_DOWN;
                if (at != siblings.end()) {
                    if (forward && at + 1 != siblings.end()) to = *(at + 1);
                    if (!forward && at != siblings.begin()) to = *(at - 1);
                }
            }
        } else if (direction != NAVDIR_LEFT && direction != NAVDIR_RIGHT) {
            return E_INVALIDARG;
        }
        if (!to) return S_FALSE;
        return Answer(end, *to);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
        if (!hit) return E_INVALIDARG;
        VariantEmpty(hit);
        Accessible* self = node();
        if (!self) return RPC_E_DISCONNECTED;
        Point p{static_cast<int>(x), static_cast<int>(y)};
        if (!self->screenBounds().contains(p)) return S_FALSE;
        // The deepest child under the point; later children lie over earlier ones.
        Accessible* found = self;
        // Goes down one level per round and stops when no child of `found` contains the point.
        // With a panel under the point and a button in it, the rounds find the panel, then the
        // button, then nothing, and the button is the answer. A child is looked at only if its
        // parent was chosen.
        for (bool deeper = true; deeper;) {
            deeper = false;
            Accessible* next = nullptr;
            for (Accessible* child : found->children())
                if (child->screenBounds().contains(p)) next = child;
            if (next) {
                found = next;
                deeper = true;
            }
        }
        return Answer(hit, *found);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        Accessible* target = resolve(child);
        if (!target) return E_INVALIDARG;
        std::vector<AccessibleAction> actions = target->actions();
        // A node without actions gets the code for "no default action", distinct from S_FALSE,
        // which says that the action was there but did not take place.
        if (actions.empty()) return DISP_E_MEMBERNOTFOUND;
        return target->doAction(actions.front()) ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        Accessible* target = resolve(child);
        if (!target || !value) return E_INVALIDARG;
        wchar_t* end = nullptr;
        long number = wcstol(value, &end, 10);
        // Takes the string only if it is a whole decimal number to its end: "12" passes, while an
        // empty string, where nothing was read, and "12 %", where reading stops at the blank, are
        // refused.
        if (end == value || *end != L'\0') return E_INVALIDARG;
        return target->setValue(static_cast<double>(number)) ? S_OK : S_FALSE;
    }

    IDispatch* Wrap(Accessible& target) {
        // The new object starts with one reference, which passes to the receiver, so no AddRef
        // follows. nothrow turns a lack of memory into a null for the callers to report; no
        // exception may cross a COM call.
        auto* object = new (std::nothrow) AccessibleObject(owner_, target.id());
        return object;
    }

    // A node a reader asked for: this object itself is CHILDID_SELF, any other node an
    // object of its own.
    HRESULT Answer(VARIANT* out, Accessible& found) {
        // Compares nodes, not objects: each Wrap() makes a new object, so object addresses say
        // nothing about identity.
        if (&found == node()) {
            out->vt = VT_I4;
            out->lVal = CHILDID_SELF;
            return S_OK;
        }
        out->vt = VT_DISPATCH;
        out->pdispVal = Wrap(found);
        return out->pdispVal ? S_OK : E_OUTOFMEMORY;
    }

private:
    Win32Accessibility& owner_;
    std::uint32_t id_;
    // Starts at 1 for the creator; starting at 0 would let a passing AddRef and Release pair
    // delete the object.
    ULONG refs_ = 1;

    // Searches the tree from the root on every call. Null means that there is no root or that the
    // node is no longer in the tree.
    Accessible* node() const { return owner_.root() ? owner_.root()->find(id_) : nullptr; }

    // CHILDID_SELF, a child by its 1-based index, or a descendant by the negative of its id.
    Accessible* resolve(const VARIANT& child) const {
        Accessible* self = node();
        // Only a VT_I4 child is understood; an empty VARIANT, for one, does not count as
        // CHILDID_SELF.
        if (!self || child.vt != VT_I4) return nullptr;
        if (child.lVal == CHILDID_SELF) return self;
        // With three children, 1 gives children[0], 3 gives children[2] and 4 gives null.
        if (child.lVal > 0) {
            std::vector<Accessible*> children = self->children();
            return child.lVal <= static_cast<long>(children.size()) ? children[static_cast<std::size_t>(child.lVal - 1)]
                                                                   : nullptr;
        }
        // LONG_MIN has no positive counterpart in a long, so negating it below would overflow.
        if (child.lVal == LONG_MIN) return nullptr;
        // Undoes the numbering of changed(): -17 finds node 17. The search starts at the root, so
        // the id need not lie below this object.
        return owner_.root()->find(static_cast<std::uint32_t>(-child.lVal));
    }

    // Depth first, with a node tested before its children: a focused container is returned ahead
    // of anything focused inside it.
    static Accessible* Focused(Accessible& from) {
        if (from.states().has(AccessibleState::Focused)) return &from;
        for (Accessible* child : from.children())
            if (Accessible* found = Focused(*child)) return found;
        return nullptr;
    }
};

}  // namespace

// Comes before any use by a reader: while root_ is null, object() answers 0.
void Win32Accessibility::start(AccessibleRoot& root) {
    root_ = &root;
    // A screen reader that runs already may never send a WinEvent hook's first request
    // before the changes it wants to hear.
    BOOL reader = FALSE;
    // Both the call and the flag it fills must say yes. Otherwise listening_ waits for the first
    // successful request in object().
    if (SystemParametersInfoW(SPI_GETSCREENREADER, 0, &reader, 0) && reader) listening_ = true;
}

LRESULT Win32Accessibility::object(HWND hwnd, Accessible& node, WPARAM wParam, LPARAM objectId) {
    (void)hwnd;
    // Object ids are signed 32-bit numbers. The cast drops the upper half of a 64-bit LPARAM, so
    // OBJID_CLIENT, which is -4, is recognized whether the value arrived sign-extended or
    // zero-extended. An answer of 0 means that no object is offered.
    if (static_cast<LONG>(objectId) != OBJID_CLIENT || !root_) return 0;
    const Ole* ole = OleApi();
    if (!ole) return 0;
    if (!comReady_) {
        // The object is handed over through COM, which the thread has not needed before.
        HRESULT r = ole->coInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // RPC_E_CHANGED_MODE says that COM already runs on this thread in another mode, which
        // serves as well. After any other failure comReady_ stays false and the next request tries
        // again.
        comReady_ = SUCCEEDED(r) || r == RPC_E_CHANGED_MODE;
        if (!comReady_) return 0;
    }
    listening_ = true;
    auto* object = new (std::nothrow) AccessibleObject(*this, node.id());
    if (!object) return 0;
    LRESULT result = ole->lresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(object));
    // LresultFromObject takes the reference it needs, so the creator's own is given up here; if it
    // failed, this frees the object.
    object->Release();
    return result;
}

// Climbs from the node to the top for each visible window and returns the first window whose own
// node lies on that path. The root lies above the windows' nodes and so has none, and a node in a
// hidden window gives null.
HWND Win32Accessibility::windowOf(const Accessible& node) const {
    for (Win32Window* window : platform_.windows()) {
        Accessible* own = window->events().accessible();
        if (!own || !window->visible()) continue;
        for (const Accessible* at = &node; at; at = at->parent())
            if (at == own) return window->hwnd();
    }
    return nullptr;
}

// Turns a change in the tree into a WinEvent, once a reader is known to listen. The event says
// only what kind of change happened and where; the reader then asks for the new state or value
// through the object.
void Win32Accessibility::changed(Accessible& node, AccessibleChange change, AccessibleState state, bool on) {
    (void)state;
    (void)on;
    if (!listening_) return;
    DWORD event = 0;
    Accessible* subject = &node;
    switch (change) {
        case AccessibleChange::Focus: event = EVENT_OBJECT_FOCUS; break;
        case AccessibleChange::Name: event = EVENT_OBJECT_NAMECHANGE; break;
        case AccessibleChange::State: event = EVENT_OBJECT_STATECHANGE; break;
        case AccessibleChange::Value: event = EVENT_OBJECT_VALUECHANGE; break;
        case AccessibleChange::Children:
            event = EVENT_OBJECT_REORDER;
            // A reorder event concerns the container, so it is raised for the parent of the node
            // passed in.
            subject = node.parent();
            break;
        case AccessibleChange::MenuOpened: event = EVENT_SYSTEM_MENUPOPUPSTART; break;
        case AccessibleChange::MenuClosed: event = EVENT_SYSTEM_MENUPOPUPEND; break;
        // Windows tells of its windows' activation itself.
        case AccessibleChange::WindowActivated:
        case AccessibleChange::WindowDeactivated: return;
    }
    // The root belongs to no window, and its id 0 negated would read as CHILDID_SELF.
    if (!subject || subject->id() == 0) return;
    HWND hwnd = windowOf(*subject);
    if (!hwnd) return;
    Accessible* own = nullptr;
    for (Win32Window* window : platform_.windows())
        if (window->hwnd() == hwnd) own = window->events().accessible();
    // The window's own node is named as the object itself, any other by its negative id, which
    // cannot be mistaken for a 1-based index: node 17 is sent as -17, and resolve() turns that
    // back into node 17.
    LONG child = subject == own ? CHILDID_SELF : -static_cast<LONG>(subject->id());
    NotifyWinEvent(event, hwnd, OBJID_CLIENT, child);
}

}  // namespace vatro::platform::win32
