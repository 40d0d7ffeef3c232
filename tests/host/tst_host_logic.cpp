// The host's logic on a recording fake window system: arguments, DPI scaling, the
// window's life cycle, message handling, colour theme and the start-up order.

#include "engine_host_window.h"
#include "fake_platform.h"
#include "run_host.h"

#include <QTest>

#include <algorithm>
#include <iostream>
#include <sstream>

using namespace velhost;
using namespace velhost::test;

// Checks argument conversion, window handling and the start-up sequence on FakePlatform and
// FakeEngine, without a real window system. HostedWindow joins an EngineHostWindow to both fakes;
// a test sets the fakes up, calls create(), sends messages through the platform and then reads the
// fake windows, the controller's counters and the platform's log. The window class registration
// and the live window count belong to the whole process, so windows left over from one test would
// upset the counts of another. The metatypes declared here let the vectors serve as test data
// columns.
Q_DECLARE_METATYPE(std::vector<std::u16string>)
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

// Captures what the code under test writes to std::cerr.
class StderrCapture {
public:
    // The buffer is a member declared before old_, so it already exists when its stream buffer is
    // handed to std::cerr here.
    StderrCapture()
        : old_(std::cerr.rdbuf(buffer_.rdbuf())) {}
    // Puts the old buffer back before buffer_ is destroyed; otherwise std::cerr would go on
    // writing into a dead object.
    ~StderrCapture() { std::cerr.rdbuf(old_); }
    std::string text() const { return buffer_.str(); }

private:
    std::ostringstream buffer_;
    std::streambuf *old_;
};

// Whether the names appear in the log in this order (others may stand between them).
bool inOrder(const std::vector<std::string> &log, const std::vector<std::string> &names) {
    auto at = log.begin();
    for (const auto &name : names) {
        // The search goes on from behind the previous match, so with the log {b, a} the names {a,
        // b} fail: nothing follows a.
        at = std::find(at, log.end(), name);
        if (at == log.end())
            return false;
        // Steps past the match, so a name listed twice needs two entries in the log.
        ++at;
    }
    return true;
}

struct HostedWindow {
    FakePlatform platform;
    FakeEngine engine{platform};
    // Declared last, so it is destroyed first, while the engine and platform it refers to still
    // exist.
    std::unique_ptr<EngineHostWindow> window;

    bool create(Point origin = {10, 10}, Size size = {1280, 720}) {
        window = std::make_unique<EngineHostWindow>(platform, engine, HostProject::forDirectory("data"));
        return window->create("Vel Ventaro", origin, size);
    }
    FakeWindow *main() const { return FakePlatform::fake(window->handle()); }
    // Needs a live controller, so it must not be called after a failed creation or once the window
    // is closed.
    FakeWindow *view() const { return FakePlatform::fake(engine.controller->view()); }
    MessageResult send(WindowMessage message) { return platform.send(window->handle(), message); }
};

} // namespace

class TestHostLogic : public QObject {
    Q_OBJECT

private slots:
    void commandLineArguments_data() {
        QTest::addColumn<std::vector<std::u16string>>("commandLine");
        QTest::addColumn<std::vector<std::string>>("expected");
        const std::u16string program = u"C:\\Program Files\\Vel\\vel_ventaro_v2.exe";
        // An empty list has no program path to drop and must simply give an empty result.
        QTest::newRow("nothing split") << std::vector<std::u16string>{} << std::vector<std::string>{};
        QTest::newRow("program only") << std::vector<std::u16string>{program} << std::vector<std::string>{};
        // The last word is split in the expected bytes because d is a hex digit and would extend
        // the escape before it.
        QTest::newRow("in order, program path dropped")
            << std::vector<std::u16string>{program, u"--base-url", u"http://127.0.0.1:8480",
                                           u"Gästezimmer Süd"}
            << std::vector<std::string>{"--base-url", "http://127.0.0.1:8480",
                                        "G\xC3\xA4stezimmer S\xC3\xBC"
                                        "d"};
        // U+1F32C takes two UTF-16 units, D83C and DF2C, and becomes the four bytes F0 9F 8C AC;
        // the euro sign takes one unit and becomes three bytes.
        QTest::newRow("surrogate pair becomes four bytes")
            << std::vector<std::u16string>{program, u"\U0001F32C", u"\u20AC"}
            << std::vector<std::string>{"\xF0\x9F\x8C\xAC", "\xE2\x82\xAC"};
        // The three bad entries are a high surrogate at the end, a low one without a high one
        // before it, and a high one followed by an ordinary letter. The whole argument is emptied,
        // x, y and z included, but its place in the list is kept.
        QTest::newRow("unpaired surrogates become empty, neighbours stay")
            << std::vector<std::u16string>{program,
                                           u"a",
                                           std::u16string{u'x', char16_t(0xD83C)},
                                           std::u16string{char16_t(0xDF2C), u'y'},
                                           std::u16string{char16_t(0xD83C), u'z'},
                                           u"b"}
            << std::vector<std::string>{"a", "", "", "", "b"};
        // An empty argument must not be dropped, or those behind it would move up by one position.
        QTest::newRow("empty entry stays")
            << std::vector<std::u16string>{program, u"", u"x"} << std::vector<std::string>{"", "x"};
    }
    void commandLineArguments() {
        QFETCH(std::vector<std::u16string>, commandLine);
        QFETCH(std::vector<std::string>, expected);
        QCOMPARE(entryPointArguments(commandLine), expected);
    }

    void byteArguments_data() {
        QTest::addColumn<std::string>("argument");
        QTest::addColumn<std::string>("expected");
        QTest::newRow("ascii") << std::string("--data-dir") << std::string("--data-dir");
        // Letters of one, two, three and four bytes in a row; valid UTF-8 passes through
        // unchanged.
        QTest::newRow("two to four bytes") << std::string("K\xC3\xBC\xE2\x82\xAC\xF0\x9F\x8C\xAC")
                                           << std::string("K\xC3\xBC\xE2\x82\xAC\xF0\x9F\x8C\xAC");
        // FC cannot begin a UTF-8 sequence. The literal is split because c is a hex digit.
        QTest::newRow("latin-1 byte") << std::string("K\xFC"
                                                     "che")
                                      << std::string();
        // These two bytes would decode to 2F, the slash, but UTF-8 allows the shortest form only.
        QTest::newRow("overlong slash") << std::string("\xC0\xAF") << std::string();
        // E2 announces a sequence of three bytes and the text ends after two; the valid ab before
        // it is given up too.
        QTest::newRow("truncated") << std::string("ab\xE2\x82") << std::string();
        QTest::newRow("stray continuation") << std::string("\x80") << std::string();
        // The bytes would decode to U+D800, a surrogate, which UTF-8 may not encode.
        QTest::newRow("encoded surrogate") << std::string("\xED\xA0\x80") << std::string();
        // The bytes would decode to U+110000, one past the last code point.
        QTest::newRow("beyond U+10FFFF") << std::string("\xF4\x90\x80\x80") << std::string();
    }
    void byteArguments() {
        QFETCH(std::string, argument);
        QFETCH(std::string, expected);
        // The z behind the tested argument shows that a rejected one leaves an empty entry and
        // does not stop the conversion.
        const auto arguments =
            entryPointArguments(std::vector<std::string>{"/usr/bin/vel-ventaro", argument, "z"});
        QCOMPARE(arguments, (std::vector<std::string>{expected, "z"}));
    }

    void windowScaledToMonitorDpi_data() {
        QTest::addColumn<unsigned>("dpi");
        QTest::addColumn<Rect>("frame");
        QTest::newRow("96") << 96u << Rect{10, 10, 1280, 720};
        // The factor is 120 / 96 = 1.25, so the origin of 10 becomes 12.5 and ends as 12.
        QTest::newRow("120") << 120u << Rect{12, 12, 1600, 900};
        QTest::newRow("144") << 144u << Rect{15, 15, 1920, 1080};
        // The factor is 168 / 96 = 1.75: the origin becomes 17.5 and is cut to 17, while 1280 and
        // 720 give 2240 and 1260 exactly.
        QTest::newRow("168 truncates") << 168u << Rect{17, 17, 2240, 1260};
        QTest::newRow("192") << 192u << Rect{20, 20, 2560, 1440};
    }
    void windowScaledToMonitorDpi() {
        QFETCH(unsigned, dpi);
        QFETCH(Rect, frame);
        HostedWindow hosted;
        hosted.engine.dpi = dpi;
        QVERIFY(hosted.create());
        // The monitor is looked up with the unscaled origin, because the scale is not known until
        // the monitor is.
        QCOMPARE(hosted.platform.askedMonitorAt, (Point{10, 10}));
        QVERIFY(hosted.engine.askedMonitor != nullptr);
        QCOMPARE(hosted.main()->frame, frame);
        QCOMPARE(hosted.main()->title, std::string("Vel Ventaro"));
    }

    void creationHostsTheViewAndShowsAfterFirstFrame() {
        HostedWindow hosted;
        hosted.engine.dpi = 144;
        QVERIFY(hosted.create());
        // The order matters: the monitor gives the DPI that the window's size depends on, and the
        // controller is created once there is a window to hold its view.
        QVERIFY(inOrder(hosted.platform.log, {"register-class", "monitor", "create-window", "non-client-dpi",
                                              "create-controller"}));
        // The view fills the client area and has the focus; the engine got that size.
        const Rect client{0, 0, 1920 - 16, 1080 - 39};
        // The client area is the frame less 16 pixels in width and 39 in height, here 1904 x 1041.
        QCOMPARE(hosted.engine.createdSize, (Size{client.width, client.height}));
        QCOMPARE(hosted.view()->parent, hosted.main());
        QCOMPARE(hosted.view()->frame, client);
        QVERIFY(hosted.view()->focused);
        // The window stays hidden until a frame is drawn, so creation itself has to ask for one.
        QCOMPARE(hosted.engine.controller->redraws, 1);
        QCOMPARE(hosted.window->childContent(), hosted.engine.controller->view());
        // Hidden until the engine has drawn its first frame.
        QVERIFY(!hosted.main()->visible);
        // Plays the engine finishing its first frame, which is the event that shows the window.
        hosted.engine.controller->drawFrame();
        QVERIFY(hosted.main()->visible);
    }

    void creationFailures_data() {
        QTest::addColumn<bool>("windowFails");
        // The failure travels as an int, a type that test data knows already, and is cast back in
        // the test.
        QTest::addColumn<int>("engineFailure");
        QTest::addColumn<bool>("message");
        QTest::newRow("window") << true << int(FakeEngine::Failure::None) << false;
        QTest::newRow("view controller") << false << int(FakeEngine::Failure::NoController) << true;
        // A controller without a view fails the creation too, but without a message.
        QTest::newRow("no view") << false << int(FakeEngine::Failure::NoView) << false;
    }
    void creationFailures() {
        QFETCH(bool, windowFails);
        QFETCH(int, engineFailure);
        QFETCH(bool, message);
        HostedWindow hosted;
        // Both failures have to be set before create(), which is where they take effect.
        hosted.platform.failCreateWindow = windowFails;
        hosted.engine.failure = FakeEngine::Failure(engineFailure);
        StderrCapture err;
        QVERIFY(!hosted.create());
        QCOMPARE(err.text(), std::string(message ? "Failed to create view controller.\n" : ""));
        // Cleaning up must work at whatever stage the creation stopped, and must leave no
        // controller behind.
        hosted.window->destroy();
        QVERIFY(hosted.engine.controller == nullptr);
        for (const auto &window : hosted.platform.windows)
            QVERIFY(!window->visible);
    }

    void minimumSizeIsPhysicalAtAnyDpi_data() {
        QTest::addColumn<unsigned>("dpi");
        QTest::newRow("96") << 96u;
        QTest::newRow("192") << 192u;
    }
    void minimumSizeIsPhysicalAtAnyDpi() {
        QFETCH(unsigned, dpi);
        HostedWindow hosted;
        hosted.engine.dpi = dpi;
        QVERIFY(hosted.create());
        Size minimum;
        WindowMessage message{MessageKind::GetMinMaxInfo};
        // The message carries the address of minimum as an integer and the host writes the answer
        // through it, so the variable has to live until send() returns.
        message.lparam = reinterpret_cast<std::intptr_t>(&minimum);
        QCOMPARE(hosted.send(message), MessageResult(0));
        // The same numbers are expected at 96 and at 192 DPI: the minimum is not scaled.
        QCOMPARE(minimum, (Size{800, 600}));
    }

    // The steps share one window and build on each other; the size step relies on the frame set by
    // the DPI step.
    void windowMessages() {
        HostedWindow hosted;
        QVERIFY(hosted.create());
        auto &log = hosted.platform.log;

        // Moved to another monitor: the frame takes the suggested rectangle.
        WindowMessage dpiChanged{MessageKind::DpiChanged};
        dpiChanged.suggested = {200, 100, 1920, 1080};
        QCOMPARE(hosted.send(dpiChanged), MessageResult(0));
        QCOMPARE(hosted.main()->frame, (Rect{200, 100, 1920, 1080}));

        // Resized: the view follows the client area.
        QCOMPARE(hosted.send({MessageKind::Size}), MessageResult(0));
        // The client area of the new 1920 x 1080 frame is 1904 x 1041, and the view must be moved
        // to match.
        QCOMPARE(hosted.view()->frame, (Rect{0, 0, 1920 - 16, 1080 - 39}));

        // Activated: the view gets the keyboard focus back.
        hosted.main()->focused = true;
        // The focus is taken from the view by hand, so the check below cannot pass on what
        // creation left behind.
        hosted.view()->focused = false;
        QCOMPARE(hosted.send({MessageKind::Activate}), MessageResult(0));
        QVERIFY(hosted.view()->focused);

        // Fonts changed: the engine reloads them, the system's procedure answers.
        log.clear();
        // 7 is the answer of the fake's default procedure, while 0 above means that the host dealt
        // with the message itself.
        QCOMPARE(hosted.send({MessageKind::FontChange}), MessageResult(7));
        QCOMPARE(hosted.engine.controller->fontReloads, 1);
        QCOMPARE(log, (std::vector<std::string>{"default"}));

        log.clear();
        // A message the host has no use for must reach the default procedure once and cause
        // nothing else in the log.
        QCOMPARE(hosted.send({MessageKind::Other, 0x0200}), MessageResult(7));
        QCOMPARE(log, (std::vector<std::string>{"default"}));
    }

    void engineHandlesMessagesFirst() {
        HostedWindow hosted;
        QVERIFY(hosted.create());
        // The fake engine claims this kind and answers 99. The host must return that and leave the
        // suggested rectangle alone, or the message would be handled twice.
        hosted.engine.handles = MessageKind::DpiChanged;
        WindowMessage dpiChanged{MessageKind::DpiChanged};
        dpiChanged.suggested = {0, 0, 900, 700};
        const Rect before = hosted.main()->frame;
        QCOMPARE(hosted.send(dpiChanged), MessageResult(99));
        QCOMPARE(hosted.main()->frame, before);
    }

    void messagesWithoutWindowObjectGoToDefaultProcedure() {
        FakePlatform platform;
        // This window is made by the platform directly, so no host object belongs to it. Messages
        // can arrive in that state and must not be sent on to an object that does not exist.
        FakeWindow *foreign = platform.newWindow();
        QCOMPARE(platform.send(foreign, {MessageKind::Destroy}), MessageResult(7));
        QCOMPARE(platform.log, (std::vector<std::string>{"default"}));
    }

    void colourTheme_data() {
        QTest::addColumn<std::optional<std::uint32_t>>("lightTheme");
        QTest::addColumn<std::optional<bool>>("dark");
        QTest::newRow("dark apps") << std::optional<std::uint32_t>(0) << std::optional<bool>(true);
        QTest::newRow("light apps") << std::optional<std::uint32_t>(1) << std::optional<bool>(false);
        // Dark is chosen for 0 alone, so 2 counts as light just as 1 does.
        QTest::newRow("unexpected value is light")
            << std::optional<std::uint32_t>(2) << std::optional<bool>(false);
        // With no value to read, the title bar setting is left unset, which is not the same as
        // light.
        QTest::newRow("unreadable") << std::optional<std::uint32_t>() << std::optional<bool>();
    }
    void colourTheme() {
        QFETCH(std::optional<std::uint32_t>, lightTheme);
        QFETCH(std::optional<bool>, dark);
        HostedWindow hosted;
        // Set before create(), because the theme is first applied during creation.
        hosted.platform.lightTheme = lightTheme;
        QVERIFY(hosted.create());
        QCOMPARE(hosted.main()->darkTitleBar, dark);
    }

    void themeFollowsColourSchemeChange() {
        HostedWindow hosted;
        hosted.platform.lightTheme = 1;
        QVERIFY(hosted.create());
        QCOMPARE(hosted.main()->darkTitleBar, std::optional<bool>(false));
        // The user switches apps to dark: nothing changes until the system says so.
        hosted.platform.lightTheme = 0;
        // A message the host does handle, to show that the theme is not read again at every
        // opportunity.
        hosted.send({MessageKind::Size});
        QCOMPARE(hosted.main()->darkTitleBar, std::optional<bool>(false));
        QCOMPARE(hosted.send({MessageKind::ColorSchemeChanged}), MessageResult(0));
        QCOMPARE(hosted.main()->darkTitleBar, std::optional<bool>(true));
        // A value that can no longer be read leaves the frame as it is.
        hosted.platform.lightTheme.reset();
        hosted.send({MessageKind::ColorSchemeChanged});
        QCOMPARE(hosted.main()->darkTitleBar, std::optional<bool>(true));
    }

    void closingReleasesEngineAndQuits_data() {
        QTest::addColumn<bool>("quitOnClose");
        QTest::newRow("quit on close") << true;
        QTest::newRow("stays") << false;
    }
    void closingReleasesEngineAndQuits() {
        QFETCH(bool, quitOnClose);
        HostedWindow hosted;
        QVERIFY(hosted.create());
        hosted.window->setQuitOnClose(quitOnClose);
        // Fetched before the window goes, since the handle that main() relies on is null
        // afterwards.
        FakeWindow *main = hosted.main();
        hosted.platform.destroyWindow(main); // what the system does when the user closes it
        QVERIFY(hosted.engine.controller == nullptr);
        QVERIFY(hosted.window->handle() == nullptr);
        // Without quit on close no quit is posted at all, so the loop would go on without this
        // window.
        QCOMPARE(hosted.platform.postedQuit, quitOnClose ? std::optional<int>(0) : std::nullopt);
        // The window object still lives, so the class stays registered until it goes.
        QVERIFY(Win32Window::windowClassRegistered());
        hosted.window.reset();
        QVERIFY(!Win32Window::windowClassRegistered());
        // The window was destroyed first and its object afterwards, yet the class may be
        // unregistered just once.
        QCOMPARE(std::count(hosted.platform.log.begin(), hosted.platform.log.end(), "unregister-class"), 1);
    }

    void windowClassSharedWhileAnyWindowLives() {
        HostedWindow first;
        HostedWindow second;
        QVERIFY(first.create());
        QVERIFY(second.create());
        QCOMPARE(std::count(first.platform.log.begin(), first.platform.log.end(), "register-class"), 1);
        // The second window has a platform of its own and still finds the class registered, so the
        // registration is not kept per platform.
        QCOMPARE(std::count(second.platform.log.begin(), second.platform.log.end(), "register-class"), 0);
        QCOMPARE(Win32Window::liveWindowCount(), 2);
        first.window.reset();
        // The class must outlast the window that registered it as long as another one still uses
        // it.
        QVERIFY(Win32Window::windowClassRegistered());
        QVERIFY(second.main()->alive);
        second.window.reset();
        QVERIFY(!Win32Window::windowClassRegistered());
        QCOMPARE(Win32Window::liveWindowCount(), 0);
    }

    void recreatingReplacesThePreviousWindow() {
        HostedWindow hosted;
        QVERIFY(hosted.create());
        FakeWindow *first = hosted.main();
        QVERIFY(hosted.window->create("Vel Ventaro", {10, 10}, {1280, 720}));
        // The fake keeps destroyed windows in its list and marks them as not alive, so the old
        // pointer can still be read.
        QVERIFY(!first->alive);
        QVERIFY(hosted.main() != first);
        QVERIFY(hosted.engine.controller != nullptr);
    }

    void startUpRunsInOrderAndEndsWithZero() {
        FakePlatform platform;
        FakeEngine engine(platform);
        platform.console = Platform::Console::Created;
        platform.commandLine = {u"vel_ventaro_v2.exe", u"--data-dir", u"C:\\Users\\Jürgen\\Dokumente"};
        // Starts as true so that the test fails if the loop callback is never run.
        bool shownBeforeFrame = true;
        // Stands where the system's message loop would run: it draws the first frame, which shows
        // the window, and then closes it, which posts the quit.
        platform.duringLoop = [&] {
            FakeWindow *main = platform.windows.front().get();
            shownBeforeFrame = main->visible;
            engine.controller->drawFrame();
            QVERIFY(main->visible);
            platform.destroyWindow(main);
        };
        QCOMPARE(runHost(platform, engine), 0);
        QVERIFY(!shownBeforeFrame);
        QVERIFY(inOrder(platform.log, {"console", "resynchronise", "com-init", "arguments", "register-class",
                                       "create-window", "create-controller", "loop", "quit", "com-uninit"}));
        QCOMPARE(engine.project->dataDirectory, std::string("data"));
        QCOMPARE(engine.project->rootComponentText(), std::string("import Vel\nMyVelApp {}"));
        QCOMPARE(engine.project->arguments,
                 (std::vector<std::string>{"--data-dir", "C:\\Users\\J\xC3\xBCrgen\\Dokumente"}));
        // runHost must have let go of its window object by the time it returns, or the class would
        // still be registered.
        QVERIFY(!Win32Window::windowClassRegistered());
    }

    void startUpEndsWithOneWhenTheEngineFails() {
        FakePlatform platform;
        FakeEngine engine(platform);
        engine.failure = FakeEngine::Failure::NoController;
        StderrCapture err;
        QCOMPARE(runHost(platform, engine), 1);
        QCOMPARE(err.text(), std::string("Failed to create view controller.\n"));
        QCOMPARE(engine.resynchronised, 0);
        // No loop, no quit message, COM stays initialised, the window never shown.
        for (const char *absent : {"loop", "quit", "com-uninit", "show"})
            QVERIFY2(std::find(platform.log.begin(), platform.log.end(), absent) == platform.log.end(),
                     absent);
        // The window was already created when the engine failed, so it has to be destroyed on the
        // way out.
        QVERIFY(!platform.windows.front()->alive);
    }
};

// The windows are fakes, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestHostLogic)
#include "tst_host_logic.moc"
