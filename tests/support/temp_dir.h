// A fresh folder under the system's temporary folder for one test, removed with everything in it
// when the test is done, so no test leaves files behind.
#pragma once

#include <stdlib.h>  // Required for: mkdtemp()

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace lily::testing {

class TempDir {
  public:
    explicit TempDir(std::string_view prefix = "lilyhop") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Empty when the folder could not be made.
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // A file name inside the folder.
    std::string file(std::string_view name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace lily::testing
