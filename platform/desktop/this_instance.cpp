/*
 * Keeps this process's one instance record in a function-local optional and serves other programs'
 * reads of its data segment from that record. `set` stores a copy and registers `read` as the
 * client's data handler, so reads can only succeed after `set`. `read` then checks the handle,
 * that a segment is recorded and that the requested range fits.
 */
#include "platform/desktop/this_instance.h"

#include "platform/desktop/client.h"

namespace desktop {

namespace {
std::optional<ThisInstance>& current() {
    static std::optional<ThisInstance> instance;
    return instance;
}
}  // namespace

const ThisInstance* ThisInstance::get() {
    return current() ? &*current() : nullptr;
}

void ThisInstance::set(const ThisInstance& instance) {
    current() = instance;
    Client::get().set_data_handler(&ThisInstance::read);
}

std::optional<std::string> ThisInstance::read(std::uint16_t handle, std::uint32_t offset,
                                              std::uint32_t count) {
    const ThisInstance* self = get();
    if (!self || self->handle != handle || !self->segment) return std::nullopt;
    // Widening `offset` to size_t before adding keeps the sum from wrapping when size_t is wider
    // than 32 bits: offset 0xFFFFFFF0 with count 0x20 is refused rather than wrapping to 0x10.
    if (std::size_t{offset} + count > self->segment_size) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(self->segment) + offset, count);
}

}  // namespace desktop
