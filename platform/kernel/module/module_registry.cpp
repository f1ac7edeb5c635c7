#include "platform/kernel/module/module_registry.h"

#include <deque>

namespace kernel {

namespace {

std::deque<Module>& modules() {
    static std::deque<Module> all;
    return all;
}

}  // namespace

Module& module_named(std::string_view name) {
    for (auto& m : modules()) {
        if (equal_ignoring_case(m.name(), name)) return m;
    }
    return modules().emplace_back(std::string(name));
}

const Module* find_module(std::string_view name) {
    for (const auto& m : modules()) {
        if (equal_ignoring_case(m.name(), name)) return &m;
    }
    return nullptr;
}

}  // namespace kernel
