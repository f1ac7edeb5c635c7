// The process-wide table of GDI objects. Handles are 16-bit numbers from
// kFirstHandle up; the numbers below it are never objects, so a system colour
// index + 1 passed where a brush is expected cannot be mistaken for one. A
// freed handle goes to the back of the free list so a stale handle is not
// reused at once. Single-threaded, like the rest of the layer.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "platform/gdi/object.h"
#include "win/types.h"

#pragma GCC visibility push(default)

namespace gdi {

class ObjectTable {
public:
    static constexpr HANDLE kFirstHandle = 0x20;

    // Answers the one table of the process.
    static ObjectTable& instance();

    // Takes ownership of `object` and answers its new handle, or 0 when all
    // 16-bit handles are in use.
    HANDLE add(std::unique_ptr<Object> object);
    // Answers the object under `handle`, or nullptr when there is none.
    Object* find(HANDLE handle) const;
    // Answers the object under `handle` when it is of kind `K` (class `T`), else nullptr.
    template <class T>
    T* find_as(HANDLE handle, ObjectKind kind) const {
        Object* o = find(handle);
        return o && o->kind() == kind ? static_cast<T*>(o) : nullptr;
    }
    // Destroys the object and frees its handle; answers false when there was none.
    bool remove(HANDLE handle);

private:
    std::vector<std::unique_ptr<Object>> slots_{kFirstHandle};  // never objects
    std::deque<HANDLE> free_;
};

}  // namespace gdi

#pragma GCC visibility pop
