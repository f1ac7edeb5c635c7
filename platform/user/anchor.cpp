// Keeps the user library non-empty while its first sources are written.
namespace ky_user_anchor {
int anchor() { return 0; }
}  // namespace ky_user_anchor
