// A Database Administrator living in the test itself: a window of class
// "TamorDba" titled "Dba" that KY finds at start-up, answers the readiness
// question as told, and answers each query with the next prepared response.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "response_files.h"
#include "windows.h"

namespace test {

class TestDba {
public:
    // Registers the class for `instance` and makes the (hidden) window.
    explicit TestDba(HINSTANCE instance);
    // Destroys the window and unregisters the class.
    ~TestDba();
    TestDba(const TestDba&) = delete;
    TestDba& operator=(const TestDba&) = delete;

    // Queues the records (RecVersion 1 first, RecEnd added) that answer the
    // next query not yet answered.
    void answer_next(std::vector<Record> records);

    HWND window() const { return hwnd_; }

    LONG ready = 1;                    // the answer to TamorStatus
    int status_asked = 0;              // how often TamorStatus came
    std::vector<std::string> queries;  // the RecText of each query, without its NUL
    std::vector<HWND> pads;            // the pad named in each query

private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    void take_query(WPARAM reply_to, LPARAM lp);

    static TestDba* current_;  // the one test DBA there is at a time
    HINSTANCE instance_;
    HWND hwnd_ = 0;
    UINT msg_query_, msg_status_, msg_response_;
    std::deque<std::vector<Record>> answers_;
};

}  // namespace test
