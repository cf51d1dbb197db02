#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/base/StringPool.h"

using rp::RefPtr;
using rp::String;
using rp::StringPool;

TEST(StringPool, OneStringPerTextTellingApartTextsThatDifferOnlySlightly) {
  StringPool pool;
  // Texts of one length, prefixes of each other, the empty text and one with a NUL inside.
  const std::vector<std::string> texts = {"32", "23", "3", "320", "", std::string("3\0" "2", 3), "Enemy", "enemy"};
  std::vector<String*> made;
  for (const std::string& text : texts) made.push_back(pool.get(text));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(made[i]->getText(), texts[i]);
    EXPECT_EQ(pool.get(texts[i]), made[i]) << "'" << texts[i] << "' is made once";
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(made[i], made[j]) << texts[i] << " / " << texts[j];
  }
  EXPECT_EQ(pool.size(), texts.size());
}

TEST(StringPool, KeepsEveryStringThroughGrowthAndLetsHoldersOutliveIt) {
  RefPtr<String> kept;
  std::vector<String*> made;
  {
    StringPool pool;
    // Far past the first table, so that it grows several times.
    for (int i = 0; i < 1000; ++i) made.push_back(pool.get(std::to_string(i)));
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(pool.get(std::to_string(i)), made[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(pool.size(), 1000u);
    kept = made[7];
    EXPECT_EQ(kept->retainCount(), 2u) << "the pool's reference and ours";
  }
  EXPECT_EQ(kept->retainCount(), 1u) << "the pool gave its reference back";
  EXPECT_EQ(kept->getText(), "7");
}
