#include "test_dba.h"
#include "dba_exchange.h"

#include <gtest/gtest.h>

#include "exchange/exchange_file.h"

namespace test {

namespace {
constexpr const char* kClass = DBA_CLASS;
}

// Only one instance is routed at a time; each new TestDba replaces the previous one here.
TestDba* TestDba::current_ = nullptr;

TestDba::TestDba(HINSTANCE instance)
    : instance_(instance),
      msg_query_(RegisterWindowMessage(DBA_MSG_QUERY)),
      msg_status_(RegisterWindowMessage(DBA_MSG_STATUS)),
      msg_response_(RegisterWindowMessage(DBA_MSG_RESPONSE)) {
    current_ = this;
    WNDCLASS wc{};
    wc.lpfnWndProc = &TestDba::proc;
    wc.hInstance = instance_;
    wc.lpszClassName = kClass;
    RegisterClass(&wc);
    hwnd_ = CreateWindow(kClass, DBA_TITLE, WS_OVERLAPPED, 0, 0, 40, 20, 0, 0, instance_, nullptr);
    EXPECT_NE(hwnd_, 0);
}

TestDba::~TestDba() {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    UnregisterClass(kClass, instance_);
    current_ = nullptr;
    EXPECT_TRUE(answers_.empty()) << "a prepared answer was never asked for";
}

void TestDba::answer_next(std::vector<Record> records) {
    // The version record is placed in front, so every answer begins with RecVersion 1.
    records.insert(records.begin(), Record{RecVersion, word_bytes(1)});
    answers_.push_back(std::move(records));
}

LRESULT CALLBACK TestDba::proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Messages for any other window of the class, or those arriving after destruction, go to
    // DefWindowProc.
    if (current_ != nullptr && current_->hwnd_ == hwnd) return current_->handle(msg, wp, lp);
    return DefWindowProc(hwnd, msg, wp, lp);
}

LRESULT TestDba::handle(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == msg_status_) {
        ++status_asked;
        return ready;
    }
    if (msg == msg_query_) {
        take_query(wp, lp);
        return 0;
    }
    return DefWindowProc(hwnd_, msg, wp, lp);
}

// Reads the request the atom names, then writes the next prepared response
// and posts it back with the pad of the query.
void TestDba::take_query(WPARAM reply_to, LPARAM lp) {
    // lp holds the request file's atom in its low word and the pad in its high word.
    const auto value = static_cast<DWORD>(lp);
    char name[260] = {};
    // The atom is read and then deleted, so each query's atom is released once.
    GlobalGetAtomName(LOWORD(value), name, sizeof name);
    GlobalDeleteAtom(LOWORD(value));
    const HFILE request = _lopen(name, OF_READ);
    std::string text;
    const LONG length = FindRecord(request, RecText);
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length));
        _lread(request, text.data(), static_cast<UINT>(length));
        // The record's length counts its NUL, which is dropped here.
        text.resize(text.size() - 1);  // its NUL
    }
    _lclose(request);
    OFSTRUCT of;
    // The request file is deleted once it has been read.
    OpenFile(name, &of, OF_DELETE);
    queries.push_back(text);
    pads.push_back(HIWORD(value));
    // With no prepared answer, the query is only recorded and no response is posted.
    if (answers_.empty()) return;
    // Where the DBA answers: the private temporary folder.
    char response[144];
    EXPECT_NE(GetTempFileName(0, "dba", 0, response), 0);
    EXPECT_TRUE(write_records(response, answers_.front()));
    answers_.pop_front();
    const ATOM atom = GlobalAddAtom(response);
    // The response file is named by a new atom, carries the query's pad back, and is posted to the
    // window given in wp.
    PostMessage(reply_to, msg_response_, 0, MAKELPARAM(atom, HIWORD(value)));
}

}  // namespace test
