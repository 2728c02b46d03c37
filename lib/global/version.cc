// Build identity of the core library.
namespace vr {
const char* core_version() { return "0.1.0"; }
}  // namespace vr
