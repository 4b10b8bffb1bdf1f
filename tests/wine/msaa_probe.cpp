// A screen reader's view of the running Vatro through Active Accessibility, for the Wine
// tests: what a reader of Windows asks of another program's window.
//
//     msaa_probe tree TITLE          prints the client object of the window titled TITLE and
//                                    everything below it, walked with accNavigate, a line
//                                    each: depth, role, state (hex), name, value, tab-separated
//     msaa_probe press TITLE NAME    the default action of the node of that name below it
//                                    (a NAME starting with * matches the end of a name)
//     msaa_probe focus SECONDS       prints "ready", then the name and role of the object of
//                                    each EVENT_OBJECT_FOCUS another process raises within
//                                    SECONDS, as a WinEvent hook of a reader hears it
//
// Exit status 0 when done, 1 when the window or the node is not found or a call fails.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

struct Search {
    const wchar_t* title;
    HWND found = nullptr;
};

BOOL CALLBACK Match(HWND hwnd, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    wchar_t title[256] = {};
    GetWindowTextW(hwnd, title, 256);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process != GetCurrentProcessId() && IsWindowVisible(hwnd) && wcscmp(title, search->title) == 0) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

std::string Utf8(const wchar_t* text) {
    if (!text) return {};
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

VARIANT Self() {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = CHILDID_SELF;
    return v;
}

std::string Name(IAccessible* node) {
    BSTR name = nullptr;
    std::string text;
    if (node->get_accName(Self(), &name) == S_OK) text = Utf8(name);
    SysFreeString(name);
    return text;
}

void Print(IAccessible* node, int depth) {
    VARIANT role, state;
    VariantInit(&role);
    VariantInit(&state);
    node->get_accRole(Self(), &role);
    node->get_accState(Self(), &state);
    BSTR value = nullptr;
    std::string shown;
    if (node->get_accValue(Self(), &value) == S_OK) shown = Utf8(value);
    SysFreeString(value);
    std::printf("%d\t%ld\t%lx\t%s\t%s\n", depth, role.vt == VT_I4 ? role.lVal : -1L,
                static_cast<unsigned long>(state.vt == VT_I4 ? state.lVal : 0), Name(node).c_str(), shown.c_str());
}

IAccessible* AsAccessible(VARIANT& v) {
    IAccessible* node = nullptr;
    if (v.vt == VT_DISPATCH && v.pdispVal) {
        v.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&node));
        v.pdispVal->Release();
    }
    VariantInit(&v);
    return node;
}

// Depth first: the node, then its children from the first on through NAVDIR_NEXT. `visit`
// answers true to stop the walk there (the node is then kept for the caller).
template <class Visit>
IAccessible* Walk(IAccessible* node, int depth, Visit& visit) {
    if (visit(node, depth)) return node;
    VARIANT next;
    VariantInit(&next);
    if (node->accNavigate(NAVDIR_FIRSTCHILD, Self(), &next) != S_OK) return nullptr;
    IAccessible* child = AsAccessible(next);
    while (child) {
        if (IAccessible* found = Walk(child, depth + 1, visit)) {
            if (found != child) child->Release();
            return found;
        }
        VARIANT after;
        VariantInit(&after);
        IAccessible* sibling = child->accNavigate(NAVDIR_NEXT, Self(), &after) == S_OK ? AsAccessible(after) : nullptr;
        child->Release();
        child = sibling;
    }
    return nullptr;
}

bool Matches(const std::string& name, const std::string& wanted) {
    if (!wanted.empty() && wanted[0] == '*')
        return name.size() >= wanted.size() - 1 && name.compare(name.size() - (wanted.size() - 1), std::string::npos,
                                                                wanted, 1) == 0;
    return name == wanted;
}

void CALLBACK Heard(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    IAccessible* node = nullptr;
    VARIANT which;
    VariantInit(&which);
    if (AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(object), static_cast<DWORD>(child), &node, &which) != S_OK ||
        !node)
        return;
    BSTR name = nullptr;
    VARIANT role;
    VariantInit(&role);
    node->get_accName(which, &name);
    node->get_accRole(which, &role);
    std::printf("focus\t%ld\t%s\n", role.vt == VT_I4 ? role.lVal : -1L, Utf8(name).c_str());
    std::fflush(stdout);
    SysFreeString(name);
    node->Release();
}

int Listen(double seconds) {
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, Heard, 0, 0,
                                         WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    if (!hook) return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    UnhookWinEvent(hook);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && wcscmp(argv[1], L"focus") == 0) {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        double seconds = _wtof(argv[2]);
        int status = seconds > 0 && seconds < 60 ? Listen(seconds) : 2;
        CoUninitialize();
        return status;
    }
    bool tree = argc == 3 && wcscmp(argv[1], L"tree") == 0;
    bool press = argc == 4 && wcscmp(argv[1], L"press") == 0;
    if (!tree && !press) {
        std::fprintf(stderr, "usage: msaa_probe tree TITLE | press TITLE NAME | focus SECONDS\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Search search{argv[2]};
    EnumWindows(Match, reinterpret_cast<LPARAM>(&search));
    if (!search.found) {
        std::fprintf(stderr, "no window titled \"%s\"\n", Utf8(argv[2]).c_str());
        return 1;
    }
    IAccessible* client = nullptr;
    HRESULT r = AccessibleObjectFromWindow(search.found, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                           reinterpret_cast<void**>(&client));
    if (FAILED(r) || !client) {
        std::fprintf(stderr, "AccessibleObjectFromWindow failed: %08lx\n", static_cast<unsigned long>(r));
        return 1;
    }
    int status = 0;
    if (tree) {
        auto visit = [](IAccessible* node, int depth) {
            Print(node, depth);
            return false;
        };
        Walk(client, 0, visit);
    } else {
        std::string wanted = Utf8(argv[3]);
        auto visit = [&](IAccessible* node, int) { return Matches(Name(node), wanted); };
        IAccessible* found = Walk(client, 0, visit);
        if (!found) {
            std::fprintf(stderr, "no node named \"%s\"\n", wanted.c_str());
            status = 1;
        } else {
            r = found->accDoDefaultAction(Self());
            if (r != S_OK) {
                std::fprintf(stderr, "accDoDefaultAction: %08lx\n", static_cast<unsigned long>(r));
                status = 1;
            }
            if (found != client) found->Release();
        }
    }
    client->Release();
    CoUninitialize();
    return status;
}
