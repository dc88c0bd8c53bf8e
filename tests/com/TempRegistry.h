// Points the registry at a fresh file in a temporary directory for one test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class TempRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/brevcom-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    path_ = dir_ + "/registry.reg";
    ::setenv("BREVALON_REGISTRY", path_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("BREVALON_REGISTRY");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& registryFile() const { return path_; }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  std::string path_;
};
