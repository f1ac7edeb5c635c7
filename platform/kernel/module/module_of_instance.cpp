// Ties instance handles to modules through the tasks that own them.
#include "platform/kernel/module/module_registry.h"
#include "platform/kernel/task.h"

namespace kernel {

const Module* module_of_instance(HINSTANCE instance) {
    Task* task = instance == 0 ? current_task() : task_from_instance(instance);
    if (task != nullptr) return find_module(task->module_name());
    return module_from_handle(instance);
}

}  // namespace kernel
