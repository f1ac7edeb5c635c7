#pragma once
#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace dba {

// One answered query as the DBA's window lists it. It never holds a password
// or the query's text.
struct QueryRecord {
    std::chrono::system_clock::time_point when;
    std::string user;
    bool succeeded = false;
    std::uint32_t elapsed_ms = 0;
    std::string summary;  // counts, or the error text
};

// The last few answered queries, safe to add to from a worker thread while
// the window reads them.
class RecentQueries {
public:
    // Takes how many records to keep.
    explicit RecentQueries(std::size_t capacity = 20) : capacity_(capacity) {}

    // Takes a record; keeps it, dropping the oldest beyond the capacity.
    void add(QueryRecord record);
    // Answers the records kept, newest first.
    std::vector<QueryRecord> list() const;

private:
    std::size_t capacity_;
    mutable std::mutex lock_;
    std::deque<QueryRecord> records_;
};

}  // namespace dba
