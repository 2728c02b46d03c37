#pragma once
// The embedding's project: where the bundle lies and what the application's entry receives.
//
// The bundle is the directory of the running executable:
//   <bundle>/varnoretail_nx
//   <bundle>/lib/libretailapp.so   (plus the plug-in libraries; the run path is $ORIGIN/lib)
//   <bundle>/assets/
#include <memory>
#include <string>
#include <vector>

namespace vr::embedding {

class Project {
 public:
  // The project of the running executable (found through /proc/self/exe).
  static std::shared_ptr<Project> create();
  explicit Project(std::string bundle_dir);

  const std::string& bundle_dir() const { return bundle_dir_; }
  std::string assets_path() const { return bundle_dir_ + "/assets"; }
  std::string app_library_path() const { return bundle_dir_ + "/lib/libretailapp.so"; }

  // The arguments of the application's entry; `argv` is NULL-terminated (NULL means none).
  void set_entry_arguments(const char* const* argv);
  const std::vector<std::string>& entry_arguments() const { return entry_arguments_; }

 private:
  std::string bundle_dir_;
  std::vector<std::string> entry_arguments_;
};

}  // namespace vr::embedding
