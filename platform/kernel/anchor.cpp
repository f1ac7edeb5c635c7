// Keeps the kernel library non-empty while its first sources are written.
namespace ky_kernel_anchor {
int anchor() { return 0; }
}  // namespace ky_kernel_anchor
