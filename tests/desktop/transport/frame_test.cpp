// The desktop's packets on the wire, and the server's rules on who may send
// which kind: programs speaking the protocol by hand to a server in this
// process.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/frame.h"
#include "platform/desktop/server.h"

namespace {

using desktop::Frame;
using desktop::FrameKind;

// Programs built before and after a change of the declaration number the
// kinds alike: a kind keeps its number.
TEST(DesktopFrame, KindsKeepTheirNumbersOnTheWire) {
    // Pairs each kind with the byte it must encode to as the first byte of a packet, pinning the
    // numbers 1 to 25; 0 is used by no kind.
    struct Case {
        FrameKind kind;
        std::uint8_t number;
    } cases[] = {
        {FrameKind::kHello, 1},
        {FrameKind::kRegisterInstance, 2},
        {FrameKind::kReserveInstance, 3},
        {FrameKind::kAtomAdd, 4},
        {FrameKind::kAtomFind, 5},
        {FrameKind::kAtomName, 6},
        {FrameKind::kAtomDelete, 7},
        {FrameKind::kRegisterMessage, 8},
        {FrameKind::kWindowAllocate, 9},
        {FrameKind::kWindowRelease, 10},
        {FrameKind::kWindowPublish, 11},
        {FrameKind::kWindowRetitle, 12},
        {FrameKind::kWindowUnpublish, 13},
        {FrameKind::kWindowFind, 14},
        {FrameKind::kWindowInfo, 15},
        {FrameKind::kWindowList, 16},
        {FrameKind::kPost, 17},
        {FrameKind::kSend, 18},
        {FrameKind::kReadInstance, 19},
        {FrameKind::kRobot, 20},
        {FrameKind::kClassRegister, 21},
        {FrameKind::kClassFind, 22},
        {FrameKind::kAnswer, 23},
        {FrameKind::kWelcome, 24},
        {FrameKind::kRefused, 25},
    };
    // A default frame with only its kind set must put that number first and decode back to the
    // same kind.
    for (const auto& c : cases) {
        Frame f;
        f.kind = c.kind;
        EXPECT_EQ(static_cast<std::uint8_t>(f.encode()[0]), c.number);
        auto back = Frame::decode(f.encode());
        ASSERT_TRUE(back) << int{c.number};
        EXPECT_EQ(back->kind, c.kind);
    }
}

TEST(DesktopFrame, HeaderLayoutAndRefusedPackets) {
    // Every header field gets distinct byte values, so a misplaced or swapped field changes the
    // encoded string.
    Frame f;
    f.kind = FrameKind::kSend;
    f.id = 0x01020304;
    f.hwnd = 0x0506;
    f.msg = 0x0708;
    f.wparam = 0x090A;
    f.lparam = 0x0B0C0D0E;
    f.a = 0x0F101112;
    f.b = 0x13141516;
    f.cpu = 0x21;
    f.text = "hi";
    // The expected encoding is 26 bytes: the header and the two bytes of "hi". Cutting it to 23
    // bytes, below, therefore leaves less than a header.
    const std::string wire(
        "\x12\x21\x06\x05\x08\x07\x0A\x09\x04\x03\x02\x01\x0E\x0D\x0C\x0B"
        "\x12\x11\x10\x0F\x16\x15\x14\x13hi",
        26);
    EXPECT_EQ(f.encode(), wire);
    auto back = Frame::decode(wire);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->cpu, 0x21);
    EXPECT_EQ(back->text, "hi");

    // Each entry must be refused by decode: kind 0, one past the last entry of kFrameKinds, kind
    // 255, fewer bytes than the header, or text longer than kMaxText.
    struct Refused {
        const char* why;
        std::string bytes;
    } refused[] = {
        {"kind 0", std::string(1, '\0') + wire.substr(1)},
        {"a number after the last kind",
         std::string(1, static_cast<char>(static_cast<int>(desktop::kFrameKinds.back().kind) + 1)) +
             wire.substr(1)},
        {"kind 255", "\xFF" + wire.substr(1)},
        {"shorter than the header", wire.substr(0, 23)},
        {"text longer than the largest", wire + std::string(Frame::kMaxText, 'x')},
    };
    for (const auto& r : refused)
        EXPECT_FALSE(Frame::decode(r.bytes)) << r.why;
}

// A server in this process on a socket of its own.
class ServerRules : public ::testing::Test {
protected:
    // Binds a SOCK_SEQPACKET listener inside a fresh temp folder and runs the server on a thread
    // of its own. The server gets the descriptor that is already listening, and the path through
    // its options.
    void SetUp() override {
        char base[] = "/tmp/kyframe-XXXXXX";
        ASSERT_NE(::mkdtemp(base), nullptr);
        base_ = base;
        path_ = base_ + "/socket";
        int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un address = this->address();
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(fd, 8), 0);
        desktop::Server::Options options;
        options.socket_path = path_;
        server_ = std::make_unique<desktop::Server>(fd, options);
        serving_ = std::thread([this] { server_->run(); });
    }
    // The program sockets close first; then the server is stopped and its thread joined before the
    // folder holding the socket is removed.
    void TearDown() override {
        for (int fd : programs_)
            ::close(fd);
        server_->stop();
        serving_.join();
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);
    }
    sockaddr_un address() const {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path_.c_str());
        return address;
    }
    // A program that has said hello.
    int program() {
        // Connects and does the handshake: a hello carrying kProtocolVersion in b must be met by a
        // welcome. Failures are only EXPECTs, so the descriptor is still returned and recorded for
        // TearDown to close.
        int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un address = this->address();
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        programs_.push_back(fd);
        Frame hello = request(FrameKind::kHello, 1);
        hello.b = desktop::kProtocolVersion;
        EXPECT_TRUE(desktop::send_frame(fd, hello));
        auto welcome = next(fd);
        EXPECT_TRUE(welcome && welcome->kind == FrameKind::kWelcome);
        return fd;
    }
    static Frame request(FrameKind kind, std::uint32_t id) {
        Frame f;
        f.kind = kind;
        f.id = id;
        return f;
    }
    // The next packet that reaches `fd` within two seconds.
    static std::optional<Frame> next(int fd) {
        // Nothing arriving within 2000 ms gives nullopt; receive_frame's hung-up flag is not
        // looked at.
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 2000) != 1) return std::nullopt;
        bool hung_up = false;
        return desktop::receive_frame(fd, true, hung_up);
    }
    // Sends `f` and answers the desktop's answer to it.
    static std::optional<Frame> ask(int fd, const Frame& f) {
        // Takes the very next packet as the answer, so anything that reached fd first would be
        // mistaken for it.
        if (!desktop::send_frame(fd, f)) return std::nullopt;
        return next(fd);
    }

    std::string base_, path_;
    std::unique_ptr<desktop::Server> server_;
    std::thread serving_;
    std::vector<int> programs_;
};

TEST_F(ServerRules, KindsOnlyTheDesktopSendsAreIgnoredFromAProgram) {
    int fd = program();
    // Welcome, refused and answer are kinds that only the desktop sends. A program that sends them
    // must get no reply and must still be served afterwards.
    for (FrameKind kind : {FrameKind::kWelcome, FrameKind::kRefused, FrameKind::kAnswer}) {
        Frame f = request(kind, 5);
        f.text = "not yours to send";
        ASSERT_TRUE(desktop::send_frame(fd, f));
    }
    // The atom lookup proves both points: it gets an answer, and that answer carries id 6, so
    // nothing with id 5 came first.
    Frame find = request(FrameKind::kAtomFind, 6);
    find.text = "Nothing";
    auto answer = ask(fd, find);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->kind, FrameKind::kAnswer);
    EXPECT_EQ(answer->id, 6u) << "nothing came back for the packets before";
}

TEST_F(ServerRules, OnlyTheProgramACallWasPassedToAnswersIt) {
    // Three programs: the caller sends, the owner holds the window, and the intruder tries to
    // answer in the owner's place.
    int caller = program();
    int owner = program();
    int intruder = program();
    // The answer carries the new window number in a; 0 would mean no window was given.
    auto window = ask(owner, request(FrameKind::kWindowAllocate, 2));
    ASSERT_TRUE(window && window->a != 0);

    Frame send = request(FrameKind::kSend, 3);
    send.hwnd = static_cast<std::uint16_t>(window->a);
    send.msg = 0x400;
    ASSERT_TRUE(desktop::send_frame(caller, send));
    // The owner receives the call as a kSend and must answer under the id it was passed, which the
    // forged and real answers below reuse.
    auto passed = next(owner);
    ASSERT_TRUE(passed);
    EXPECT_EQ(passed->kind, FrameKind::kSend);
    EXPECT_EQ(passed->msg, 0x400);

    // Another program answering under the call's id reaches nobody.
    Frame forged = request(FrameKind::kAnswer, passed->id);
    forged.a = 666;
    ASSERT_TRUE(desktop::send_frame(intruder, forged));
    Frame real = request(FrameKind::kAnswer, passed->id);
    real.a = 42;
    ASSERT_TRUE(desktop::send_frame(owner, real));
    auto result = next(caller);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->id, 3u);
    EXPECT_EQ(result->a, 42u);
    // The call is over: a second answer goes nowhere either.
    ASSERT_TRUE(desktop::send_frame(owner, real));
    Frame find = request(FrameKind::kAtomFind, 4);
    find.text = "Nothing";
    auto after = ask(caller, find);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->id, 4u);
}

}  // namespace
