/*
 * Stands in for a UI engine with a plain Win32 child window. createViewController checks for the
 * module's qmldir file, registers the view class once, creates the window and wraps it in a
 * controller, which the window finds again through its user data slot. forceRedraw posts a private
 * message; when the message loop delivers it, frameDrawn runs the waiting callbacks and, if the
 * environment asks for it, prints one report line and asks the main window to close.
 */
#include "stub_engine.h"

#include "wide_text.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace velhost {

namespace {

constexpr wchar_t kViewClassName[] = L"VEL_VENTARO_STUB_VIEW";
constexpr UINT kFrameMessage = WM_APP + 1;

// GetModuleFileNameW returns the full buffer size when the path is cut off, so a length below the
// size means success. Otherwise the buffer doubles, from 260 to 520 characters and so on. The file
// name and its separator are cut off at the end.
std::wstring executableDirectory() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/"));
}

// A path counts as absolute when it has a drive colon in second place or starts with two
// backslashes, as in C:\data or \\server\share. Anything else is taken relative to the
// executable's folder.
std::wstring resolved(const std::string &directory) {
    const std::wstring path = wideText(directory);
    const bool absolute = path.size() > 1 && (path[1] == L':' || (path[0] == L'\\' && path[1] == L'\\'));
    return absolute ? path : executableDirectory() + L"\\" + path;
}

// Quotes and backslashes get a backslash in front: the two texts a"b and c become ["a\"b","c"]. An
// empty list gives [].
std::string jsonList(const std::vector<std::string> &texts) {
    std::string out = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        out += i ? ",\"" : "\"";
        for (char c : texts[i]) {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "]";
}

class StubViewController : public ViewController {
public:
    StubViewController(std::vector<std::string> arguments, HWND view)
        : arguments_(std::move(arguments))
        , view_(view) {
        // Messages sent while the window was being created found an empty slot and went to
        // DefWindowProcW; from here on they reach this object.
        SetWindowLongPtrW(view_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~StubViewController() override {
        // The slot is cleared first because DestroyWindow sends messages synchronously, and these
        // must not reach a half-destroyed controller.
        SetWindowLongPtrW(view_, GWLP_USERDATA, 0);
        DestroyWindow(view_);
    }

    NativeWindow view() const override { return view_; }
    std::optional<MessageResult> handleTopLevelMessage(NativeWindow, const WindowMessage &) override {
        return std::nullopt;
    }
    void reloadSystemFonts() override {}
    void setNextFrameCallback(std::function<void()> callback) override {
        callbacks_.push_back(std::move(callback));
    }
    void forceRedraw() override {
        InvalidateRect(view_, nullptr, TRUE);
        // The view is hidden with its parent until the first frame; the stand-in draws
        // that frame when the message loop runs, as an engine with its own surface does.
        PostMessageW(view_, kFrameMessage, 0, 0);
    }

    // Static because Windows calls it without an object; self is null before the constructor and
    // after the destructor has begun.
    static LRESULT CALLBACK procedure(HWND window, UINT id, WPARAM wparam, LPARAM lparam) {
        auto *self = reinterpret_cast<StubViewController *>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && id == kFrameMessage) {
            self->frameDrawn();
            return 0;
        }
        if (self && id == WM_PAINT) {
            self->paint();
            return 0;
        }
        return DefWindowProcW(window, id, wparam, lparam);
    }

private:
    void paint() {
        PAINTSTRUCT paint;
        // BeginPaint also validates the update region; without it Windows would keep sending
        // WM_PAINT.
        HDC dc = BeginPaint(view_, &paint);
        RECT client;
        GetClientRect(view_, &client);
        HBRUSH background = CreateSolidBrush(RGB(0x0E, 0x41, 0x94));
        FillRect(dc, &client, background);
        DeleteObject(background);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0xFF, 0xFF, 0xFF));
        std::wstring text = L"Vel Ventaro";
        for (const std::string &argument : arguments_)
            text += L"\n" + wideText(argument);
        // DT_NOPREFIX shows an ampersand in an argument as it is, not as an underline mark.
        DrawTextW(dc, text.c_str(), -1, &client, DT_CENTER | DT_NOPREFIX);
        EndPaint(view_, &paint);
    }

    // Visibility is read before the callbacks run, since one of them may show the main window; the
    // report can then tell both states apart. The callbacks are moved out first, so one registered
    // meanwhile waits for the next frame.
    void frameDrawn() {
        HWND main = GetAncestor(view_, GA_ROOT);
        const bool visibleBefore = IsWindowVisible(main);
        auto callbacks = std::move(callbacks_);
        callbacks_.clear();
        for (auto &callback : callbacks)
            callback();
        if (!reported_ && std::getenv("VEL_HOST_STUB_REPORT")) {
            reported_ = true;
            RECT frame{};
            GetWindowRect(main, &frame);
            MINMAXINFO limits{};
            // SendMessageW returns only after the main window has answered, so the minimum size is
            // filled in for the line below.
            SendMessageW(main, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
            std::printf(
                "ARGUMENTS %s VISIBLE BEFORE FRAME %d AFTER %d FRAME %ld %ld %ld %ld MINIMUM %ld %ld\n",
                jsonList(arguments_).c_str(), visibleBefore ? 1 : 0, IsWindowVisible(main) ? 1 : 0,
                frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                limits.ptMinTrackSize.x, limits.ptMinTrackSize.y);
            std::fflush(stdout);
            // Posted, not sent, so that the close is handled after this method has returned and
            // the view is no longer in use here.
            PostMessageW(main, WM_CLOSE, 0, 0);
        }
    }

    std::vector<std::string> arguments_;
    HWND view_;
    std::vector<std::function<void()>> callbacks_;
    bool reported_ = false;
};

} // namespace

std::unique_ptr<ViewController> StubEngine::createViewController(const HostProject &project, Size size) {
    const std::wstring data = resolved(project.dataDirectory);
    const std::wstring qmldir = data + L"\\" + wideText(project.moduleUri) + L"\\qmldir";
    if (GetFileAttributesW(qmldir.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::fprintf(stderr, "Cannot load the app module %s from %s:\n  module \"%s\" is not installed\n",
                     project.moduleUri.c_str(), narrowText(data).c_str(), project.moduleUri.c_str());
        std::fflush(stderr);
        return nullptr;
    }
    // The static initialiser runs once per process, as registering the same class twice fails. A
    // failure is remembered too, and later calls then return null as well.
    static const bool registered = [] {
        WNDCLASSW viewClass{};
        viewClass.lpfnWndProc = StubViewController::procedure;
        viewClass.hInstance = GetModuleHandleW(nullptr);
        viewClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        viewClass.lpszClassName = kViewClassName;
        return RegisterClassW(&viewClass) != 0;
    }();
    if (!registered)
        return nullptr;
    // Created under the message-only parent; the host makes it a child of its window.
    HWND view = CreateWindowExW(0, kViewClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, size.width, size.height,
                                HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!view)
        return nullptr;
    return std::make_unique<StubViewController>(project.arguments, view);
}

unsigned StubEngine::dpiForMonitor(MonitorHandle monitor) {
    // GetDpiForMonitor (Windows 8.1 and later), looked up so that older systems start too.
    using Function = HRESULT(WINAPI *)(HMONITOR, int, UINT *, UINT *);
    // This value stays when the library loads but the function is absent, fails or reports zero.
    // Only without the library does the device context of the screen decide.
    unsigned dpi = 96;
    if (HMODULE shcore = LoadLibraryA("Shcore.dll")) {
        if (auto function = reinterpret_cast<Function>(
                reinterpret_cast<void *>(GetProcAddress(shcore, "GetDpiForMonitor")))) {
            UINT x = 0, y = 0;
            if (SUCCEEDED(function(static_cast<HMONITOR>(monitor), 0 /* MDT_EFFECTIVE_DPI */, &x, &y)) && x)
                dpi = x;
        }
        FreeLibrary(shcore);
    } else {
        HDC screen = GetDC(nullptr);
        dpi = unsigned(GetDeviceCaps(screen, LOGPIXELSX));
        ReleaseDC(nullptr, screen);
    }
    return dpi;
}

} // namespace velhost
