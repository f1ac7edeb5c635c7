/*
 * Keeps the newest capacity_ query records under a mutex, so a worker thread can add while the
 * window copies them.
 */
#include "core/recent_queries.h"

namespace dba {

void RecentQueries::add(QueryRecord record) {
    std::lock_guard guard(lock_);
    records_.push_front(std::move(record));
    while (records_.size() > capacity_)
        records_.pop_back();
}

std::vector<QueryRecord> RecentQueries::list() const {
    std::lock_guard guard(lock_);
    return {records_.begin(), records_.end()};
}

}  // namespace dba
