/*
 * Holds the program's single list of wait sources, created on first use.
 */
#include "platform/user/wait_sources.h"

namespace user {

std::vector<WaitSource>& wait_sources() {
    static std::vector<WaitSource> sources;
    return sources;
}

}  // namespace user
