/*
 * Locates the bundle from the running executable's own path, independent of the working directory,
 * and keeps copies of the entry arguments.
 */
#include "project.h"

#include <filesystem>
#include <system_error>

namespace vr::embedding {

std::shared_ptr<Project> Project::create() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  // If the link cannot be read, the bundle falls back to the current directory.
  std::string dir = error ? std::string(".") : exe.parent_path().string();
  return std::make_shared<Project>(dir);
}

Project::Project(std::string bundle_dir) : bundle_dir_(std::move(bundle_dir)) {}

void Project::set_entry_arguments(const char* const* argv) {
  entry_arguments_.clear();
  for (; argv && *argv; ++argv) entry_arguments_.emplace_back(*argv);
}

}  // namespace vr::embedding
