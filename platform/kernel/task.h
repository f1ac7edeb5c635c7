// A running program instance: its instance handle, the module it was built
// from, its command line, and its 64 KiB data segment (application state,
// stack reserve and local heap).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "win/types.h"

#pragma GCC visibility push(default)

namespace kernel {

class LocalHeap;

// How a program lays out its data segment, declared once per program like the
// module definition file of the period (see KY_PROGRAM in kyx/app_state.h).
struct ProgramLayout {
    std::string module_name;     // e.g. "KY"; resources and exports are looked up under it
    std::size_t state_size = 0;  // bytes of the static application state record
    std::size_t stack_size = 0;  // bytes reserved for the stack
    std::size_t heap_size = 0;   // initial local heap size (grows to fill the segment)
};

class Task {
public:
    static constexpr std::size_t kSegmentSize = 0x10000;

    explicit Task(const ProgramLayout& layout);
    ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    HINSTANCE instance() const { return instance_; }
    std::string_view module_name() const { return layout_.module_name; }
    const ProgramLayout& layout() const { return layout_; }

    // The whole 64 KiB segment; the application state record sits at offset 16.
    std::uint8_t* segment() { return segment_.get(); }
    std::uint8_t* state() { return segment_.get() + kStateOffset; }

    LocalHeap& heap() { return *heap_; }

    static constexpr std::size_t kStateOffset = 16;

private:
    ProgramLayout layout_;
    HINSTANCE instance_ = 0;
    std::unique_ptr<std::uint8_t[]> segment_;
    std::unique_ptr<LocalHeap> heap_;
};

// The task whose code runs on this thread (the program's own, once started).
Task* current_task();
// Makes `task` current for this thread; answers the previous one.
Task* set_current_task(Task* task);
// The task with that instance handle, or nullptr.
Task* task_from_instance(HINSTANCE instance);

}  // namespace kernel

#pragma GCC visibility pop
