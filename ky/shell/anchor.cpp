// Keeps the KY library non-empty while its first sources are written.
namespace ky_core_anchor {
int anchor() {
    return 0;
}
}  // namespace ky_core_anchor
