// Points the registry at a fresh file in a temporary directory for one test.
#pragma once

#include "tempdir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class TempRegistry : public ::testing::Test {
protected:
    void SetUp() override { registry_ = std::make_unique<support::TempRegistry>(); }
    void TearDown() override { registry_.reset(); }
    const std::string& registryFile() const { return registry_->file(); }
    std::string dir() const { return registry_->dir(); }

private:
    std::unique_ptr<support::TempRegistry> registry_;
};
