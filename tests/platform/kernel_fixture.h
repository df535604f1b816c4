// Helpers of the kernel tests: a temporary directory, an environment variable and the current
// directory set for one test and put back afterwards.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

// Owns a fresh directory and removes it with all its contents at the end. It cannot be copied,
// because the first copy to go would delete the directory under the other.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the six X in place, so it needs a string it can write to.
    std::string tmpl = std::filesystem::path(testing::TempDir()) / "kel-XXXXXX";
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    // Links in the path are resolved, because the tests compare it with the current directory,
    // which the system reports without links.
    path_ = std::filesystem::canonical(tmpl).string();
  }
  ~TempDir() {
    // The overload with an error code does not throw, which a destructor must not do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // Plain joining of strings: unlike std::filesystem::path, a name that starts with a slash would
  // not replace the directory.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Sets a variable, or removes it when value is null, and puts the former state back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_.c_str(), old_->c_str(), 1);
    else ::unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  // Empty when the variable was not set, which is not the same as set to "". The text is copied
  // because setenv may invalidate what getenv returned.
  std::optional<std::string> old_;
};

// Declare it after the TempDir it enters, so that it leaves the directory before that is removed.
// Nested ones unwind in reverse order.
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::string& dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~ScopedCwd() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
  }
  ScopedCwd(const ScopedCwd&) = delete;
  ScopedCwd& operator=(const ScopedCwd&) = delete;

 private:
  std::filesystem::path old_;
};

// The stream is a temporary, so the text is written out and the file closed before the function
// returns. The directory must exist already.
inline void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
