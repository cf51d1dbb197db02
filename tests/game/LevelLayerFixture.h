#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "Game/LevelLayer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "support/TestSupport.h"

// A fresh game-layer singleton over the content under root() and an empty settings store; the file
// utilities and the store are put back afterwards.
class LevelLayerFixture : public testing::Test {
 protected:
  virtual std::filesystem::path root() const = 0;

  void SetUp() override {
    rp::FileUtils::shared().setRootDirectory(root().string());
    rp::SettingsStore::shared().setDataDirectory(data_.path().string());
  }

  void TearDown() override {
    LevelLayer::resetForTesting();
    rp::AutoreleasePool::shared().drain();
    rp::SettingsStore::shared().close();
    rp::SettingsStore::shared().setDataDirectory("");
    rp::FileUtils::shared().setRootDirectory(savedRoot_);
    rp::FileUtils::shared().setResourceDirectory(savedResources_);
  }

  rptest::TempDir data_;

 private:
  std::string savedRoot_ = rp::FileUtils::shared().getRootDirectory();
  std::string savedResources_ = rp::FileUtils::shared().getResourceDirectory();
};
