// Keeps the gdi library non-empty while its first sources are written.
namespace ky_gdi_anchor {
int anchor() { return 0; }
}  // namespace ky_gdi_anchor
