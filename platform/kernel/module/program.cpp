/*
 * Holds the process's one program layout in a function-local static; each declaration replaces it,
 * and the pointer read back stays null until the first.
 */
#include "platform/kernel/module/program.h"

#include <optional>

namespace kernel {

namespace {

std::optional<ProgramLayout>& declared() {
    static std::optional<ProgramLayout> layout;
    return layout;
}

}  // namespace

bool declare_program(const ProgramLayout& layout) {
    declared() = layout;
    return true;
}

const ProgramLayout* declared_program() {
    return declared() ? &*declared() : nullptr;
}

}  // namespace kernel
