/*
 * Builds each install path on the running program's folder, without checking that the result
 * exists.
 */
#include "app/Installation.h"

namespace app {

namespace fs = std::filesystem;

fs::path Installation::programDir() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // For /opt/m/bin/prog this gives /opt/m/bin, so shareDir() becomes /opt/m/share/mendora.
    return ec ? fs::current_path(ec) : self.parent_path();
}

fs::path Installation::shareDir() { return programDir().parent_path() / "share" / "mendora"; }

fs::path Installation::hostJar() { return shareDir() / "mendora-host.jar"; }

}  // namespace app
