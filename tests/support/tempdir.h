// A temporary directory for one test, and a component registry file in one.
// Both are removed (the registry variable unset) when the object goes.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace support {

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brevalon-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary directory");
        path_ = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Points the registry (BREVALON_REGISTRY) at "registry.reg" in a directory
// of its own, or in `dir` when given.
class TempRegistry {
public:
    TempRegistry() : own_(std::make_unique<TempDir>()) { point(own_->path()); }
    explicit TempRegistry(const std::filesystem::path& dir) { point(dir); }
    ~TempRegistry() { ::unsetenv("BREVALON_REGISTRY"); }
    TempRegistry(const TempRegistry&) = delete;
    TempRegistry& operator=(const TempRegistry&) = delete;

    const std::string& file() const { return file_; }
    std::string dir() const { return std::filesystem::path(file_).parent_path().string(); }

private:
    void point(const std::filesystem::path& dir)
    {
        file_ = (dir / "registry.reg").string();
        ::setenv("BREVALON_REGISTRY", file_.c_str(), 1);
    }

    std::unique_ptr<TempDir> own_;
    std::string file_;
};

} // namespace support
