/*
 * Implements the KyOnX fixture that runs KY and the DBA on a private X server and drives them with
 * real input. SetUp builds a private session, checks that the three programs are built, starts the
 * X server and its XTest input, runs the demo setup, writes WIN.INI, and then starts KY; it
 * returns only once KY's frame is idle and its pixels are on the screen. Helpers put requests to
 * kyrobot through ask and parse its text answers. They scale KY's coordinates to the screen's and
 * send clicks and keys through XInput. TearDown saves a screenshot on failure, then shuts down the
 * session, the input and the X server, in that order.
 */
#include "ky_on_x.h"
#include "dba_exchange.h"

#include "platform/gdi/png_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// Sets keys of an INI file: a key present is replaced, a missing one goes at
// the head of its section, a missing section at the end.
bool write_settings(const std::string& path,
                    const std::vector<std::array<std::string, 3>>& settings) {
    // A missing file reads as no lines, so every setting then goes into a new section appended at
    // the end.
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // Carriage returns are stripped so lines compare equal to the header and keys; they are
        // written back at the output step.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    for (const auto& [section, key, value] : settings) {
        std::string header = "[" + section + "]";
        // The header must match the whole line, so a header with trailing spaces is not found and
        // a second section is appended.
        auto head = std::find(lines.begin(), lines.end(), header);
        if (head == lines.end()) {
            lines.push_back(header);
            lines.push_back(key + "=" + value);
            continue;
        }
        auto it = head + 1;
        // The section runs to the next line that starts with '['; empty lines are checked first so
        // front() is never called on them.
        for (; it != lines.end() && (it->empty() || it->front() != '['); ++it)
            if (it->rfind(key + "=", 0) == 0) break;
        // The loop stops at a match, at the next section or at the end of the file, so the prefix
        // is tested again to tell these apart.
        if (it != lines.end() && it->rfind(key + "=", 0) == 0) {
            *it = key + "=" + value;
        } else {
            lines.insert(head + 1, key + "=" + value);
        }
    }
    std::ofstream out(path, std::ios::trunc);
    for (const auto& l : lines)
        out << l << "\r\n";
    // The stream's state reports a failure to open or to write the file.
    return static_cast<bool>(out);
}

}  // namespace

void PrintTo(WindowManager wm, std::ostream* out) {
    *out << (wm == WindowManager::Openbox ? "openbox" : "no window manager");
}

std::string window_manager_name(const ::testing::TestParamInfo<WindowManager>& info) {
    return info.param == WindowManager::Openbox ? "Openbox" : "NoWindowManager";
}

void KyOnX::SetUp() {
    session = std::make_unique<DesktopSession>(KY_BINARY_DIR);
    // Nothing else can run without the session's private folders.
    ASSERT_TRUE(session->ok()) << "no private folders";
    session->use_robot_script();
    // Each program must exist and be executable before any X server is started.
    for (const char* program : {"ky/ky", "dba/app/dba", "tools/kyrobot/kyrobot"})
        ASSERT_EQ(::access(session->program(program).c_str(), X_OK), 0)
            << session->program(program) << " is not built";
    auto [width, height] = screen_size();
    x = std::make_unique<XServer>(width, height, with_window_manager(), session->root() + "/home");
    // An X server that cannot be had skips the test; any other error fails it.
    if (x->unavailable()) GTEST_SKIP() << "no X server for real input: " << x->error();
    ASSERT_TRUE(x->ok()) << x->error();
    input = std::make_unique<XInput>(x->display());
    ASSERT_TRUE(input->ok()) << "the X server has no test extension (XTest)";
    session->show_on_display(x->display_name());
    // Programs the session starts after this point see the fixture's scale.
    session->add_environment("KY_SCALE=" + std::to_string(scale()));

    // The first run as scripts/run makes it: the demo login, AutoStart and OpenNew.
    auto setup = session->run("dba/app/dba", {"/setup-demo"});
    // The settings are written only after /setup-demo, so that file's contents are kept and
    // changed key by key.
    ASSERT_EQ(setup.status, 0) << setup.out;
    // Close asks about changed pads (Warn On Close), as the close tests need.
    auto wanted = settings();
    // This is appended after the derived class's settings, and a later setting rewrites the same
    // key, so WarnOnClose is always 1.
    wanted.push_back({"TamorKy", "WarnOnClose", "1"});
    ASSERT_TRUE(write_settings(session->windir() + "/WIN.INI", wanted));
    ky_folder = session->root() + "/work";
    // mkdir fails when the folder already exists, which ends the setup.
    ASSERT_EQ(::mkdir(ky_folder.c_str(), 0700), 0);
    prepare_folder(ky_folder);
    session->set_ky_folder(ky_folder);

    ASSERT_TRUE(session->start_ky());
    ASSERT_TRUE(wait_for(
        [&] {
            return session->robot({"find", "Ky"}).status == 0;
        },
        std::chrono::seconds(10)))
        << "KY's frame never showed";
    ASSERT_TRUE(wait_for(
        [&] {
            return session->robot({"find", DBA_CLASS}).status == 0;
        },
        std::chrono::seconds(10)))
        << "no DBA was started";
    // Both processes must be idle before the pad count and the pixels are checked.
    ASSERT_EQ(session->robot({"idle", std::string("@") + DBA_CLASS}).status, 0);
    ASSERT_EQ(session->robot({"idle", "@Ky"}).status, 0);
    ASSERT_EQ(pads().size(), 1u) << "OpenNew gives one pad";
    // The frame is on the X screen once its pixels are: the root is black.
    auto frame = placement("@Ky");
    ASSERT_TRUE(frame);
    // More than half of the client area must differ from the black root; a 640x480 client needs
    // over 153600 such pixels.
    ASSERT_TRUE(wait_for([&] {
        return pixels_other_than(grab_screen(x->display(), frame->client), 0) >
               frame->client.width() * frame->client.height() / 2;
    })) << "KY's frame is not on the X screen (looked for at scale "
        << scale() << "): "
        << picture(::testing::UnitTest::GetInstance()->current_test_info()->name() +
                   std::string("-never-shown"));
}

void KyOnX::TearDown() {
    // The picture is taken from the X server, so it is only attempted while the server is up.
    if (HasFailure() && x && x->ok()) {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Parameterized test names contain '/', which would split the picture's file name into
        // folders.
        std::replace(name.begin(), name.end(), '/', '-');
        std::cout << "the screen at the failure: " << picture(name + "-failed") << "\n";
    }
    // KY and the DBA go first, then the window manager and the X server.
    session.reset();
    input.reset();
    x.reset();
}

std::string KyOnX::ask(const std::vector<std::string>& args) {
    auto r = session->robot(args);
    std::string out = r.out;
    // Only one trailing line end is removed.
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

std::vector<Child> KyOnX::children(const std::string& window) {
    return parse_children(session->robot({"children", window}).out);
}

std::string KyOnX::text(const std::string& window) {
    return ask({"text", window});
}

std::optional<Placement> KyOnX::placement(const std::string& window) {
    std::istringstream in(ask({"rect", window}));
    std::string w, c;
    Placement p;
    // The answer must be a word, four numbers, a word and four numbers; anything shorter gives no
    // placement.
    if (!(in >> w >> p.window.left >> p.window.top >> p.window.right >> p.window.bottom >> c >>
          p.client.left >> p.client.top >> p.client.right >> p.client.bottom))
        return std::nullopt;
    // KY's coordinates are in its own pixels; the screen's are `scale` times as many.
    for (ScreenRect* r : {&p.window, &p.client}) {
        // At scale 2, a client left edge of 10 KY pixels becomes 20 screen pixels.
        r->left *= scale();
        r->top *= scale();
        r->right *= scale();
        r->bottom *= scale();
    }
    return p;
}

std::string KyOnX::mdi_client() {
    for (const auto& c : children("@Ky"))
        if (c.cls == "mdiclient") return c.handle;
    return "";
}

std::vector<Child> KyOnX::pads() {
    std::vector<Child> out;
    for (const auto& c : children("@Ky"))
        if (c.cls == "Dialog") out.push_back(c);
    return out;
}

std::string KyOnX::edit_of(const std::string& pad) {
    for (const auto& c : children(pad))
        if (c.cls == "edit") return c.handle;
    return "";
}

std::string KyOnX::active_pad() {
    std::string client = mdi_client();
    if (client.empty()) return "";
    // The answer is read as a decimal number and only its low 16 bits are kept as the handle, so
    // 65541 gives pad "5"; a zero means no pad.
    long result = std::strtol(ask({"send", client, "0x0229"}).c_str(), nullptr, 10);
    long handle = result & 0xFFFF;
    return handle ? std::to_string(handle) : "";
}

bool KyOnX::modified(const std::string& edit) {
    return ask({"send", edit, "0x0408"}) != "0";  // EM_GETMODIFY
}

long KyOnX::top_line(const std::string& edit) {
    return std::strtol(ask({"send", edit, "0x040E"}).c_str(), nullptr, 10);  // EM_GETTHUMB
}

std::vector<std::string> KyOnX::ky_windows(const std::string& cls) {
    std::vector<std::string> out;
    std::istringstream lines(session->robot({"list"}).out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string handle, c;
        long pid = 0;
        // Lines that do not parse, and windows of any other process, are skipped.
        if (fields >> handle >> pid >> c && c == cls && pid == session->ky_pid())
            out.push_back(handle);
    }
    return out;
}

std::optional<std::vector<long>> KyOnX::vertical_scroll(const std::string& window) {
    std::istringstream in(ask({"scroll", window}));
    std::string word;
    long pos, low, high;
    // Only an answer that starts with "vert" counts.
    if (!(in >> word >> pos >> low >> high) || word != "vert") return std::nullopt;
    return std::vector<long>{pos, low, high};
}

bool KyOnX::shown_as_drawn(const std::string& window, bool whole) {
    auto p = placement(window);
    if (!p) return false;
    // The same file is overwritten on every call.
    std::string path = session->root() + "/tmp/drawn.png";
    if (session->robot({"screenshot", window, path}).status != 0) return false;
    auto drawn = gdi::read_png(path);
    if (!drawn) return false;
    ScreenRect area = whole ? p->window : p->client;
    gdi::Surface part(area.width(), area.height());
    // Each screen pixel is mapped back to a KY pixel: at scale 2, with the client 8 pixels right
    // of the window edge and x = 3, the source column is (8+3)/2 = 5.
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            part.set_pixel(x, y,
                           drawn->pixel((area.left - p->window.left + x) / scale(),
                                        (area.top - p->window.top + y) / scale()));
    // The tolerance grows with the area of one KY pixel: 40 at scale 1, 160 at scale 2.
    return differing_pixels(part, grab_screen(this->x->display(), area)) <= 40 * scale() * scale();
}

bool KyOnX::wait_shown(const std::string& window, bool whole) {
    return wait_for([&] { return shown_as_drawn(window, whole); });
}

void KyOnX::settle() {
    input->sync();
    // Idle twice, a moment apart: the X server's events have been read by then.
    int in_a_row = 0;
    // The result is ignored, so settle returns after the default limit even if KY never becomes
    // idle.
    wait_for([&] {
        // Any answer other than "idle" resets the count, so the two idle answers must come one
        // after the other.
        in_a_row = ask({"idle", "@Ky"}) == "idle" ? in_a_row + 1 : 0;
        if (in_a_row < 2) std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return in_a_row >= 2;
    });
}

bool KyOnX::wait_for(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    // The condition is polled every 30 ms.
    return DesktopSession::wait_until(done, limit, std::chrono::milliseconds(30));
}

std::string KyOnX::open_menu_by_keys(const std::string& letter) {
    input->key("Alt_L");
    settle();
    input->key(letter);
    return open_menu();
}

std::string KyOnX::open_menu() {
    std::vector<std::string> menus;
    wait_for([&] { return !(menus = ky_windows("MenuPopup")).empty(); });
    // With several menus open, only the first one in the robot's listing is returned.
    return menus.empty() ? "" : menus.front();
}

void KyOnX::click_in(const std::string& window, double fx, double fy) {
    auto p = placement(window);
    ASSERT_TRUE(p) << "no window " << window;
    input->click(p->client.left + static_cast<int>(p->client.width() * fx),
                 p->client.top + static_cast<int>(p->client.height() * fy));
}

std::pair<int, int> KyOnX::menu_title_point(const std::string& title) {
    // Where the titles stand in the bar's system font, from its left end.
    static const std::pair<const char*, int> middles[] = {
        {"File", 19},      {"Edit", 57},    {"Search", 105}, {"Options", 166},
        {"Database", 236}, {"Window", 307}, {"Help", 361}};
    auto p = placement("@Ky");
    if (!p) return {0, 0};
    int dx = 0;
    for (const auto& [name, middle] : middles)
        if (title == name) dx = middle;
    // A maximized pad puts its system box first (the frame's title then names the pad).
    if (text("@Ky").find(" - [") != std::string::npos) dx += 18;
    // The point is 9 KY pixels above the client's top, in the menu bar.
    return {p->client.left + dx * scale(), p->client.top - 9 * scale()};
}

std::string KyOnX::open_menu_by_mouse(const std::string& title) {
    auto [bar_x, bar_y] = menu_title_point(title);
    input->click(bar_x, bar_y);
    std::string menu = open_menu();
    // A menu counts only once its window exists and its pixels match KY's drawing.
    if (menu.empty() || !wait_shown(menu)) return "";
    return menu;
}

void KyOnX::click_menu_item(const std::string& menu, int index) {
    auto p = placement(menu);
    ASSERT_TRUE(p) << "no menu " << menu;
    // Items of the system font are 18 pixels high.
    input->click(p->client.left + 24 * scale(), p->client.top + (9 + 18 * index) * scale());
}

bool KyOnX::type_into(const std::string& edit, const std::string& typed) {
    input->type(typed);
    // The text may appear anywhere in the edit, so text typed earlier can also satisfy the test.
    bool arrived = wait_for([&] { return text(edit).find(typed) != std::string::npos; });
    EXPECT_TRUE(arrived) << "typed \"" << typed << "\", the pad holds \"" << text(edit) << "\"";
    return arrived;
}

std::string KyOnX::execute_and_wait_for_result() {
    auto before = pads();
    input->key("ctrl+x");
    std::string result;
    wait_for(
        [&] {
            for (const auto& p : pads()) {
                // A pad is new when its handle was not listed before Ctrl+X; the last new pad with
                // text wins.
                bool old = std::any_of(before.begin(), before.end(),
                                       [&](const Child& b) { return b.handle == p.handle; });
                if (!old && !text(edit_of(p.handle)).empty()) result = p.handle;
            }
            return !result.empty();
        },
        std::chrono::seconds(10));
    return result;
}

std::string KyOnX::picture(const std::string& name) {
    // The whole X screen is saved, not just KY's windows.
    return save_picture(grab_screen(x->display(), {0, 0, x->width(), x->height()}), name);
}
