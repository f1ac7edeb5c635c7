// The desktop server's handler of each kind of packet a program sends, one
// for each entry of frame_kinds.def, in its order.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "platform/desktop/ansi_fold.h"
#include "platform/desktop/server.h"

namespace desktop {

namespace {

constexpr std::size_t kMaxReservedInstances = 256;

// The text before and after the first NUL (all and "" without one).
std::pair<std::string, std::string> split_pair(const std::string& text) {
    auto nul = text.find('\0');
    if (nul == std::string::npos) return {text, {}};
    return {text.substr(0, nul), text.substr(nul + 1)};
}

// `s` with tabs and line ends made blanks, for one field of a listing line.
std::string clean_field(std::string s) {
    for (char& c : s) {
        if (c == '\t' || c == '\n') c = ' ';
    }
    return s;
}

}  // namespace

void Server::on_hello(Connection& c, const Frame& f) {
    if (f.b != kProtocolVersion) {
        Frame refused;
        refused.kind = FrameKind::kRefused;
        refused.text = "the desktop server speaks another protocol version";
        queue(c, refused);
        c.dead = true;
        return;
    }
    Frame welcome;
    welcome.kind = FrameKind::kWelcome;
    welcome.id = f.id;
    welcome.a = c.number;
    queue(c, welcome);
}

void Server::on_register_instance(Connection& c, const Frame& f) {
    std::uint16_t previous = 0;
    for (const auto& i : instances_) {
        if (i.owner != 0 && ansi_equal_nocase(i.module, f.text)) previous = i.handle;
    }
    std::uint16_t handle = 0;
    for (auto& i : instances_) {
        if (f.a != 0 && i.handle == f.a && i.owner == 0) {
            i.owner = c.number;
            i.module = f.text;
            handle = i.handle;
        }
    }
    if (handle == 0) {
        handle = new_instance_handle();
        if (handle != 0) instances_.push_back(Instance{handle, c.number, f.text});
    }
    answer(c, f.id, handle, previous);
}

void Server::on_reserve_instance(Connection& c, const Frame& f) {
    std::size_t reserved = std::count_if(instances_.begin(), instances_.end(),
                                         [](const Instance& i) { return i.owner == 0; });
    if (reserved >= kMaxReservedInstances) {
        auto oldest = std::find_if(instances_.begin(), instances_.end(),
                                   [](const Instance& i) { return i.owner == 0; });
        instances_.erase(oldest);
    }
    std::uint16_t handle = new_instance_handle();
    if (handle != 0) instances_.push_back(Instance{handle, 0, {}});
    answer(c, f.id, handle);
}

std::uint16_t Server::new_instance_handle() {
    for (std::uint32_t tries = 0; tries < 0xFF00; ++tries) {
        std::uint16_t candidate = next_instance_;
        next_instance_ = next_instance_ >= 0xFFFE ? 0x0101 : next_instance_ + 1;
        bool used = std::any_of(instances_.begin(), instances_.end(),
                                [&](const Instance& i) { return i.handle == candidate; });
        if (!used) return candidate;
    }
    return 0;
}

void Server::on_atom_add(Connection& c, const Frame& f) {
    std::uint16_t atom = atoms_.add(f.text);
    if (atom >= AtomTable::kFirstStringAtom) ++c.atom_references[atom];
    answer(c, f.id, atom);
}

void Server::on_atom_find(Connection& c, const Frame& f) {
    answer(c, f.id, atoms_.find(f.text));
}

void Server::on_atom_name(Connection& c, const Frame& f) {
    auto name = atoms_.name(static_cast<std::uint16_t>(f.a));
    answer(c, f.id, name ? 1 : 0, 0, name.value_or(""));
}

void Server::on_atom_delete(Connection& c, const Frame& f) {
    auto atom = static_cast<std::uint16_t>(f.a);
    if (atoms_.is_string_atom(atom)) {
        // Whoever deletes takes the reference from its own books first,
        // else from the program that added it (atoms change hands).
        Connection* holder = c.atom_references.contains(atom) ? &c : nullptr;
        for (auto& [n, other] : connections_) {
            if (!holder && other.atom_references.contains(atom)) holder = &other;
        }
        if (holder && --holder->atom_references[atom] == 0) {
            holder->atom_references.erase(atom);
        }
    }
    answer(c, f.id, atoms_.remove(atom));
}

void Server::on_register_message(Connection& c, const Frame& f) {
    std::uint16_t message = 0;
    if (!AtomTable::parse_integer_atom(f.text)) message = atoms_.add_permanent(f.text);
    answer(c, f.id, message);
}

void Server::on_window_allocate(Connection& c, const Frame& f) {
    answer(c, f.id, windows_.allocate(c.number));
}

void Server::on_window_release(Connection& c, const Frame& f) {
    windows_.release(f.hwnd, c.number);
    if (f.id != 0) answer(c, f.id, 1);
}

void Server::on_window_publish(Connection& c, const Frame& f) {
    auto [class_name, title] = split_pair(f.text);
    bool published = windows_.publish(f.hwnd, c.number, class_name, title);
    if (f.id != 0) answer(c, f.id, published ? 1 : 0);
}

void Server::on_window_retitle(Connection& c, const Frame& f) {
    windows_.retitle(f.hwnd, c.number, f.text);
    if (f.id != 0) answer(c, f.id, 1);
}

void Server::on_window_unpublish(Connection& c, const Frame& f) {
    windows_.unpublish(f.hwnd, c.number);
    if (f.id != 0) answer(c, f.id, 1);
}

void Server::on_window_find(Connection& c, const Frame& f) {
    auto [class_name, title] = split_pair(f.text);
    std::optional<std::string> by_class, by_title;
    if (f.b & 1) by_class = class_name;
    if (f.b & 2) by_title = title;
    answer(c, f.id, windows_.find(by_class, by_title));
}

void Server::on_window_info(Connection& c, const Frame& f) {
    auto owner = windows_.owner_of(f.hwnd);
    if (!owner) {
        answer(c, f.id, 0);
        return;
    }
    auto it = connections_.find(*owner);
    pid_t pid = it == connections_.end() ? 0 : it->second.pid;
    std::string text;
    if (const WindowEntry* w = windows_.published(f.hwnd)) {
        text = w->class_name + std::string(1, '\0') + w->title;
    }
    answer(c, f.id, 1, static_cast<std::uint32_t>(pid), text);
}

void Server::on_window_list(Connection& c, const Frame& f) {
    std::string text;
    for (const auto& w : windows_.list()) {
        auto owner = connections_.find(w.owner);
        pid_t pid = owner == connections_.end() ? 0 : owner->second.pid;
        text += std::to_string(w.handle) + "\t" + std::to_string(pid) + "\t" +
                clean_field(w.class_name) + "\t" + clean_field(w.title) + "\n";
    }
    answer(c, f.id, 0, 0, text);
}

void Server::on_post(Connection& c, const Frame& f) {
    if (f.hwnd == WindowDirectory::kBroadcast) {
        // The sender reaches its own windows itself.
        for (const auto& w : windows_.list()) {
            auto it = connections_.find(w.owner);
            if (it == connections_.end() || w.owner == c.number) continue;
            Frame post = f;
            post.hwnd = w.handle;
            queue(it->second, post);
        }
        if (f.id != 0) answer(c, f.id, 1);
    } else if (auto owner = windows_.owner_of(f.hwnd)) {
        auto it = connections_.find(*owner);
        if (it != connections_.end()) {
            hand_over_atoms(c, *owner, f);
            queue(it->second, f);
        }
        if (f.id != 0) answer(c, f.id, it != connections_.end() ? 1 : 0);
    } else if (f.id != 0) {
        answer(c, f.id, 0);
    }
}

void Server::on_send(Connection& c, const Frame& f) {
    auto owner = windows_.owner_of(f.hwnd);
    if (owner) hand_over_atoms(c, *owner, f);
    forward_call(c, f, owner);
}

void Server::on_read_instance(Connection& c, const Frame& f) {
    std::optional<std::uint32_t> owner;
    for (const auto& i : instances_) {
        if (i.handle == f.a && i.owner != 0) owner = i.owner;
    }
    forward_call(c, f, owner);
}

void Server::on_robot(Connection& c, const Frame& f) {
    forward_call(c, f, windows_.owner_of(f.hwnd));
}

void Server::on_class_register(Connection& c, const Frame& f) {
    auto [module, rest] = split_pair(f.text);
    auto [name, description] = split_pair(rest);
    // (Named captures: not every compiler captures structured bindings.)
    std::erase_if(classes_, [&m = module, &n = name](const WindowClass& w) {
        return ansi_equal_nocase(w.module, m) && ansi_equal_nocase(w.name, n);
    });
    classes_.push_back(WindowClass{module, name, description, c.number});
    if (f.id != 0) answer(c, f.id, 1);
}

void Server::on_class_find(Connection& c, const Frame& f) {
    auto [module, name] = split_pair(f.text);
    const WindowClass* found = nullptr;
    for (const auto& w : classes_) {
        if (ansi_equal_nocase(w.module, module) && ansi_equal_nocase(w.name, name)) {
            found = &w;
        }
    }
    answer(c, f.id, found ? 1 : 0, 0, found ? found->description : std::string());
}

// Introduces the program asking to the program owning a window: both get one
// end of a connected socket pair, over which they pass posts and sends to
// each other's windows from then on. The desktop stays the authority for
// what a handle is: the receiver serves only its own windows and sends the
// rest back to the desktop's way.
void Server::on_introduce(Connection& c, const Frame& f) {
    auto owner = windows_.owner_of(f.hwnd);
    auto peer = owner ? connections_.find(*owner) : connections_.end();
    if (peer == connections_.end() || peer->second.dead) {
        answer(c, f.id, 0, 0);
        return;
    }
    if (*owner == c.number) {
        answer(c, f.id, 0, 1);
        return;
    }
    auto pair = std::minmax(c.number, *owner);
    if (links_.contains(pair)) {
        answer(c, f.id, *owner, 0);
        return;
    }
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        answer(c, f.id, 0, 1);
        return;
    }
    links_.insert(pair);
    Frame link;
    link.kind = FrameKind::kLink;
    link.a = c.number;
    queue(peer->second, link, ends[1]);
    Frame reply;
    reply.kind = FrameKind::kAnswer;
    reply.id = f.id;
    reply.a = *owner;
    queue(c, reply, ends[0]);
}

// The atoms named in a message that a program passed directly to another
// change hands as they would through the desktop.
void Server::on_handover(Connection& c, const Frame& f) {
    if (auto owner = windows_.owner_of(f.hwnd)) hand_over_atoms(c, *owner, f);
    if (f.id != 0) answer(c, f.id, 1);
}

// A program's answer to a call passed to it goes back to the caller, under
// the caller's id; an answer to no call of this program's is dropped.
void Server::on_answer(Connection& c, const Frame& f) {
    auto call = c.calls.find(f.id);
    if (call == c.calls.end()) return;
    PendingCall pending = call->second;
    c.calls.erase(call);
    auto caller = connections_.find(pending.caller);
    if (caller == connections_.end()) return;
    Frame reply = f;
    reply.id = pending.caller_id;
    queue(caller->second, reply);
}

// An atom named in a message to another program changes hands with it (a
// file name passed in an atom belongs to the receiver from then on): one
// reference moves from the sender's books to the receiver's, so that the
// atom outlives the sender and goes when the receiver dies without deleting
// it.
void Server::hand_over_atoms(Connection& from, std::uint32_t to, const Frame& f) {
    if (to == from.number) return;
    auto receiver = connections_.find(to);
    if (receiver == connections_.end()) return;
    for (std::uint32_t value : {std::uint32_t{f.wparam}, f.lparam & 0xFFFF, f.lparam >> 16}) {
        auto atom = static_cast<std::uint16_t>(value);
        auto held = from.atom_references.find(atom);
        if (atom < AtomTable::kFirstStringAtom || held == from.atom_references.end()) continue;
        if (--held->second == 0) from.atom_references.erase(held);
        ++receiver->second.atom_references[atom];
    }
}

}  // namespace desktop
