// Finding a template resource and parsing it in one step, by module or by
// instance (the form the windowing layer is given: LoadMenu, DialogBox, ...).
#pragma once

#include <optional>

#include "platform/kernel/module/accelerator_table.h"
#include "platform/kernel/module/dialog_template.h"
#include "platform/kernel/module/icon_image.h"
#include "platform/kernel/module/menu_template.h"
#include "platform/kernel/module/module.h"
#include "win/types.h"

#pragma GCC visibility push(default)

namespace kernel {

// Each answers nullopt when the module has no such resource or its data does
// not parse.
std::optional<MenuTemplate> load_menu(const Module& module, const ResourceId& name);
std::optional<AcceleratorTable> load_accelerators(const Module& module, const ResourceId& name);
std::optional<IconImage> load_icon(const Module& module, const ResourceId& name);
std::optional<DialogTemplate> load_dialog(const Module& module, const ResourceId& name);

// The same for the module of an instance (0: the current task's); `name` is a
// text or a MAKEINTRESOURCE number.
std::optional<MenuTemplate> load_menu(HINSTANCE instance, LPCSTR name);
std::optional<AcceleratorTable> load_accelerators(HINSTANCE instance, LPCSTR name);
std::optional<IconImage> load_icon(HINSTANCE instance, LPCSTR name);
std::optional<DialogTemplate> load_dialog(HINSTANCE instance, LPCSTR name);

}  // namespace kernel

#pragma GCC visibility pop
