/*
 * Checks the shared cache that turns image file names into textures: one texture per file however
 * it is named, loading with premultiplied alpha, reporting of failures, removal, and rereading of
 * released pixels. Real PNG files in a temporary directory serve as resources, and the expected
 * keys and messages are built from its path. Several tests compare exact counts or lists, which
 * requires the shared cache to hold nothing else when a test starts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/sprites/TextureCache.h"
#include "support/ResourceRoot.h"
#include "support/TestSupport.h"

namespace {

class TextureCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rp::Image(4, 2).savePNG(dir_.file("a.png").string()));
    ASSERT_TRUE(rp::Image(8, 8).savePNG(dir_.file("b.png").string()));
  }

  // The full path a bare name resolves to; the cache uses it as source path and at the start of
  // its messages.
  std::string path(const std::string& name) const { return dir_.file(name).string(); }

  // Has to precede root_, which is initialised from its path.
  rptest::TempDir dir_;
  rptest::ResourceRoot root_{dir_.path()};
  rp::TextureCache& cache_ = rp::TextureCache::shared();
};

TEST_F(TextureCacheTest, ReturnsTheSameTextureForANameAndItsFullPath) {
  rp::Texture2D* texture = cache_.addImage("a.png");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getPixelsWide(), 4);
  EXPECT_EQ(texture->getSourcePath(), path("a.png"));
  EXPECT_EQ(cache_.addImage("a.png"), texture);
  // Bare name and full path must lead to the same entry, or one file would be held in memory
  // twice.
  EXPECT_EQ(cache_.addImage(path("a.png")), texture);
  EXPECT_EQ(cache_.textureForKey("a.png"), texture);
  EXPECT_EQ(cache_.textureForKey(path("a.png")), texture);
  EXPECT_NE(cache_.addImage("b.png"), texture);
  EXPECT_EQ(cache_.count(), 2u);
}

// Every sprite of the game blends with premultiplied alpha, so whatever the cache loads must be
// premultiplied, also after the pixels were read again for a new GL surface.
TEST_F(TextureCacheTest, PremultipliesWhatItLoadsAndWhatItReloads) {
  ASSERT_TRUE(rp::Image(1, 1, {200, 100, 50, 128}).savePNG(path("half.png")));
  rp::Texture2D* texture = cache_.addImage("half.png");
  ASSERT_NE(texture, nullptr);
  // Colours are scaled by 128 / 255: 200 gives 100, 100 gives 50 and 50 gives 25, while alpha
  // stays 128.
  const std::vector<std::uint8_t> premultiplied{100, 50, 25, 128};
  EXPECT_TRUE(texture->hasPremultipliedAlpha());
  EXPECT_EQ(texture->getImage().getData(), premultiplied);

  ASSERT_TRUE(texture->releaseImage());
  EXPECT_EQ(cache_.reloadAllTextures(), 1u);
  // Equal to the first result: neither left straight nor multiplied twice, which would have turned
  // 100 into 50.
  EXPECT_EQ(texture->getImage().getData(), premultiplied);
}

TEST_F(TextureCacheTest, MissingOrBrokenFileGivesNullAndOneLogLine) {
  // The length is given because the data contains zero bytes, at which a plain C string would end.
  // The 16 bytes are the 8-byte PNG signature, the chunk length and the IHDR tag, and then the
  // file stops.
  dir_.write("broken.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  struct Case {
    const char* name;
    const char* reason;
  };
  for (const Case& c : {Case{"missing.png", "no such file"}, Case{"broken.png", "truncated PNG"}}) {
    // Made anew for each file, so the count of one line covers a single load.
    rptest::LogCapture log;
    EXPECT_EQ(cache_.addImage(c.name), nullptr) << c.name;
    ASSERT_EQ(log.lines().size(), 1u) << log.joined();
    EXPECT_EQ(log.lines()[0], path(c.name) + ": " + c.reason);
    EXPECT_EQ(cache_.textureForKey(c.name), nullptr);
  }
  std::string error;
  rptest::LogCapture quiet;
  // When the caller passes an error string the message goes there and the log stays quiet, as
  // checked at the end.
  EXPECT_EQ(cache_.addImage("missing.png", &error), nullptr);
  EXPECT_EQ(error, path("missing.png") + ": no such file");
  // An empty name is refused as such, so the message carries no path.
  EXPECT_EQ(cache_.addImage("", &error), nullptr);
  EXPECT_EQ(error, "TextureCache: empty image file name");
  EXPECT_TRUE(quiet.lines().empty());
}

TEST_F(TextureCacheTest, AFileThatAppearsLaterIsLoadedThen) {
  rptest::LogCapture log;
  // A failure must not be remembered under the name, or the file written next would never be
  // picked up.
  EXPECT_EQ(cache_.addImage("late.png"), nullptr);
  ASSERT_TRUE(rp::Image(2, 2).savePNG(path("late.png")));
  EXPECT_NE(cache_.addImage("late.png"), nullptr);
}

TEST_F(TextureCacheTest, RemovesUnusedTexturesButKeepsRetainedOnes) {
  // The RefPtr adds a reference beside the cache's own. b.png has only the cache's, which is what
  // makes it unused.
  rp::RefPtr<rp::Texture2D> kept = cache_.addImage("a.png");
  cache_.addImage("b.png");
  cache_.removeUnusedTextures();
  EXPECT_EQ(cache_.allTextures(), std::vector<rp::Texture2D*>{kept.get()});

  cache_.removeAllTextures();
  EXPECT_EQ(cache_.count(), 0u);
  EXPECT_EQ(kept->retainCount(), 1u) << "the caller's reference survives the cache";
  // kept is still alive, so the new texture cannot happen to get the same address and the
  // comparison means something.
  EXPECT_NE(cache_.addImage("a.png"), kept.get()) << "a removed texture is loaded afresh";
}

TEST_F(TextureCacheTest, RemovesByKeyOrTexture) {
  rp::Texture2D* a = cache_.addImage("a.png");
  cache_.addImage("b.png");
  cache_.removeTextureForKey("b.png");
  EXPECT_EQ(cache_.textureForKey("b.png"), nullptr);
  cache_.removeTexture(a);
  EXPECT_EQ(cache_.count(), 0u);
}

TEST_F(TextureCacheTest, InMemoryTexturesAreKeptUnderTheirKeyAsGiven) {
  auto texture = rp::makeRef<rp::Texture2D>(rp::Image(2, 2), "");
  // This key names no file. It has to be found again in the form it was given.
  cache_.addTexture(texture.get(), "render-target");
  EXPECT_EQ(cache_.textureForKey("render-target"), texture.get());
}

TEST_F(TextureCacheTest, ReloadAllTexturesReadsReleasedPixelsAgainAndLogsFailures) {
  rp::Texture2D* a = cache_.addImage("a.png");
  rp::Texture2D* b = cache_.addImage("b.png");
  // Both textures are brought to the state of a running game: uploaded under a GL name, pixels
  // released.
  for (rp::Texture2D* texture : {a, b}) {
    texture->markUploaded(5);
    ASSERT_TRUE(texture->releaseImage());
  }
  std::filesystem::remove(path("b.png"));

  rptest::LogCapture log;
  // Only successful reloads are counted. The failure of b.png is logged and does not keep a.png
  // from being read.
  EXPECT_EQ(cache_.reloadAllTextures(), 1u);
  EXPECT_TRUE(a->hasImage());
  // The old name 5 is forgotten, so the next renderer pass creates the GL texture anew.
  EXPECT_EQ(a->getName(), 0u);
  EXPECT_TRUE(a->isDirty());
  EXPECT_FALSE(b->hasImage());
  EXPECT_EQ(log.lines(), std::vector<std::string>{path("b.png") + ": no such file"});
}

TEST_F(TextureCacheTest, ForEachVisitsEveryTextureEvenWhenTheVisitorRemovesThem) {
  cache_.addImage("a.png");
  cache_.addImage("b.png");
  int visited = 0;
  cache_.forEach([&](rp::Texture2D* texture) {
    ++visited;
    EXPECT_GT(texture->getPixelsWide(), 0);
    // The first visit already empties the cache. The second texture must still be visited, and its
    // width read, so forEach has to walk over its own list and hold references of its own.
    cache_.removeAllTextures();
  });
  EXPECT_EQ(visited, 2);
}

}  // namespace
