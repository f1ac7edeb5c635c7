// Keeps the desktop library non-empty while its first sources are written.
namespace ky_desktop_anchor {
int anchor() { return 0; }
}  // namespace ky_desktop_anchor
