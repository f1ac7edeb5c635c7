// Keeps the backend library non-empty while its first sources are written.
namespace ky_backend_anchor {
int anchor() { return 0; }
}  // namespace ky_backend_anchor
