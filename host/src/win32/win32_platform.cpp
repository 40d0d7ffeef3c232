/*
 * Carries out the host's window operations with Win32 calls and feeds window messages back to it.
 * createWindow passes the owner along, windowProcedure stores it in the window's user data slot,
 * and each message is then translated and given to Win32Window::dispatch together with the current
 * platform. The class has to be registered before a window is created, and the platform object
 * must live as long as its windows, because the procedure dereferences the process-wide pointer
 * without a check.
 */
#include "win32_platform.h"

#include "arguments.h"
#include "resource_ids.h"
#include "wide_text.h"
#include "win32_window.h"

#include <windows.h>

#include <dwmapi.h>
#include <fcntl.h>
#include <io.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <iostream>

namespace velhost {

namespace {

constexpr wchar_t kWindowClassName[] = L"VEL_VENTARO_HOST_WINDOW";
constexpr wchar_t kThemeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kThemeValue[] = L"AppsUseLightTheme";
constexpr DWORD kImmersiveDarkModeAttribute = 20;

// Set by the constructor and cleared by the destructor; windowProcedure has no other way to the
// platform.
Win32Platform *current = nullptr;

HWND hwnd(NativeWindow window) {
    return static_cast<HWND>(window);
}

// Keeps the raw values beside the translated kind, so defaultProcedure can pass the message on
// unchanged. Ids without a case leave kind at its initial value.
WindowMessage translate(UINT id, WPARAM wparam, LPARAM lparam) {
    WindowMessage message;
    message.id = id;
    message.wparam = wparam;
    message.lparam = lparam;
    switch (id) {
    case WM_NCCREATE:
        message.kind = MessageKind::NonClientCreate;
        break;
    case WM_DESTROY:
        message.kind = MessageKind::Destroy;
        break;
    case WM_DPICHANGED: {
        message.kind = MessageKind::DpiChanged;
        const auto *rect = reinterpret_cast<const RECT *>(lparam);
        // Windows gives edges while the host uses a position and a size: left 100, top 50, right
        // 900, bottom 650 becomes 100, 50, 800, 600.
        message.suggested = {rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
        break;
    }
    case WM_SIZE:
        message.kind = MessageKind::Size;
        break;
    case WM_ACTIVATE:
        message.kind = MessageKind::Activate;
        break;
    case WM_FONTCHANGE:
        message.kind = MessageKind::FontChange;
        break;
    case WM_GETMINMAXINFO:
        message.kind = MessageKind::GetMinMaxInfo;
        break;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        message.kind = MessageKind::ColorSchemeChanged;
        break;
    default:
        break;
    }
    return message;
}

// The owner is null for messages that arrive before WM_NCCREATE, such as the first
// WM_GETMINMAXINFO, so dispatch has to accept a null owner.
LRESULT CALLBACK windowProcedure(HWND window, UINT id, WPARAM wparam, LPARAM lparam) {
    if (id == WM_NCCREATE) {
        const auto *create = reinterpret_cast<const CREATESTRUCTW *>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto *owner = reinterpret_cast<Win32Window *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    const LRESULT result = Win32Window::dispatch(*current, owner, window, translate(id, wparam, lparam));
    // WM_NCDESTROY is the last message of a window. The slot is cleared after dispatch, so the
    // owner still receives this one.
    if (id == WM_NCDESTROY)
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return result;
}

// A program without a console may have a null handle here, while a failed query gives
// INVALID_HANDLE_VALUE; both mean that there is no stream.
bool hasStream(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// Re-opens a standard stream on the console; where that fails it writes where standard
// output does.
void reopenOnConsole(FILE *stream, int descriptor) {
    FILE *unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stream) != 0)
        _dup2(_fileno(stdout), descriptor);
}

} // namespace

Win32Platform::Win32Platform() {
    current = this;
}

Win32Platform::~Win32Platform() {
    current = nullptr;
}

// Standard output is reopened before standard error in both branches, because the fallback for
// standard error copies the descriptor of standard output. A new console is made only under a
// debugger.
Platform::Console Win32Platform::prepareConsole() {
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        // Started from a console: write there, unless the caller redirected a stream.
        if (!hasStream(STD_OUTPUT_HANDLE))
            reopenOnConsole(stdout, 1);
        if (!hasStream(STD_ERROR_HANDLE))
            reopenOnConsole(stderr, 2);
        std::ios::sync_with_stdio();
        return Console::Attached;
    }
    if (IsDebuggerPresent() && AllocConsole()) {
        reopenOnConsole(stdout, 1);
        reopenOnConsole(stderr, 2);
        std::ios::sync_with_stdio();
        return Console::Created;
    }
    return Console::Attached;
}

void Win32Platform::initialiseCom() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void Win32Platform::uninitialiseCom() {
    CoUninitialize();
}

std::vector<std::string> Win32Platform::entryPointArguments() {
    int count = 0;
    // The result is one block holding the pointers and the texts, so a single LocalFree below
    // releases it after the texts have been copied.
    wchar_t **split = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!split)
        return {};
    std::vector<std::u16string> commandLine;
    for (int i = 0; i < count; ++i)
        commandLine.emplace_back(reinterpret_cast<const char16_t *>(split[i]));
    LocalFree(split);
    // The qualifier is needed: without it the name would find this method and not the free
    // function.
    return velhost::entryPointArguments(commandLine);
}

bool Win32Platform::registerWindowClass() {
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(VEL_APP_ICON));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    // Without a background brush Windows does not erase the client area before painting, which
    // avoids a flash beneath the child view.
    windowClass.hbrBackground = nullptr;
    windowClass.lpszClassName = kWindowClassName;
    return RegisterClassW(&windowClass) != 0;
}

void Win32Platform::unregisterWindowClass() {
    UnregisterClassW(kWindowClassName, GetModuleHandleW(nullptr));
}

MonitorHandle Win32Platform::monitorNearest(Point point) {
    return MonitorFromPoint(POINT{point.x, point.y}, MONITOR_DEFAULTTONEAREST);
}

// The window starts hidden, as the style lacks WS_VISIBLE, and showWindow reveals it. The owner
// receives messages before this call returns, so it must be ready for them beforehand. The result
// is null on failure.
NativeWindow Win32Platform::createWindow(const std::string &title, Rect frame, Win32Window *owner) {
    return CreateWindowW(kWindowClassName, wideText(title).c_str(), WS_OVERLAPPEDWINDOW, frame.x, frame.y,
                         frame.width, frame.height, nullptr, nullptr, GetModuleHandleW(nullptr), owner);
}

void Win32Platform::destroyWindow(NativeWindow window) {
    DestroyWindow(hwnd(window));
}

void Win32Platform::showWindow(NativeWindow window) {
    ShowWindow(hwnd(window), SW_SHOWNORMAL);
}

Rect Win32Platform::clientRect(NativeWindow window) {
    RECT rect{};
    GetClientRect(hwnd(window), &rect);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void Win32Platform::setParent(NativeWindow child, NativeWindow parent) {
    SetParent(hwnd(child), hwnd(parent));
}

void Win32Platform::moveChild(NativeWindow child, Rect rect) {
    MoveWindow(hwnd(child), rect.x, rect.y, rect.width, rect.height, TRUE);
}

void Win32Platform::moveTopLevel(NativeWindow window, Rect frame) {
    // The flags keep the stacking order and the active window as they are; the null second
    // argument is ignored because of SWP_NOZORDER.
    SetWindowPos(hwnd(window), nullptr, frame.x, frame.y, frame.width, frame.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Platform::setFocus(NativeWindow window) {
    SetFocus(hwnd(window));
}

// Valid only while a WM_GETMINMAXINFO message is being handled: lparam then points to the
// structure that Windows reads after the procedure returns.
void Win32Platform::setMinimumTrackSize(const WindowMessage &message, Size size) {
    auto *info = reinterpret_cast<MINMAXINFO *>(message.lparam);
    info->ptMinTrackSize.x = size.width;
    info->ptMinTrackSize.y = size.height;
}

void Win32Platform::enableNonClientDpiScaling(NativeWindow window) {
    // Windows 10 1607 and later; looked up so that the program also starts without it.
    using Function = BOOL(WINAPI *)(HWND);
    if (HMODULE user32 = LoadLibraryA("User32.dll")) {
        if (auto function = reinterpret_cast<Function>(
                reinterpret_cast<void *>(GetProcAddress(user32, "EnableNonClientDpiScaling"))))
            function(hwnd(window));
        // This gives back only the reference taken above; the library stays loaded, as the program
        // itself uses it.
        FreeLibrary(user32);
    }
}

MessageResult Win32Platform::defaultProcedure(NativeWindow window, const WindowMessage &message) {
    return DefWindowProcW(hwnd(window), message.id, message.wparam, message.lparam);
}

// A missing value, or one that is not a DWORD, gives nullopt, so the caller can tell "not set"
// from 0.
std::optional<std::uint32_t> Win32Platform::appsUseLightTheme() {
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, kThemeKey, kThemeValue, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

void Win32Platform::setDarkTitleBar(NativeWindow window, bool dark) {
    // The attribute is read as a four-byte BOOL, so a C++ bool cannot be passed directly.
    const BOOL enable = dark ? TRUE : FALSE;
    DwmSetWindowAttribute(hwnd(window), kImmersiveDarkModeAttribute, &enable, sizeof enable);
}

void Win32Platform::postQuit(int exitCode) {
    PostQuitMessage(exitCode);
}

int Win32Platform::runMessageLoop() {
    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 on an error, so the comparison ends the loop in
    // both cases. WM_QUIT carries the exit code given to postQuit in wParam.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

} // namespace velhost
