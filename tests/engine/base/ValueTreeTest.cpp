/*
 * Checks the value types that hold parsed data: strings that convert on demand, dictionaries that
 * keep insertion order, arrays, and the type tests used to walk them. Containers are built from
 * objects handed over by create(), then read back through typed lookups that give null for a
 * missing or differently typed value. Draining the shared pool ends a test's use of borrowed
 * pointers, so it comes after their last read.
 */
#include <cstdlib>
#include <set>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Value.h"

using rp::Array;
using rp::Dictionary;
using rp::String;

namespace {

// One text with the three readings expected of it; a conversion that finds no number gives zero
// instead of failing.
struct Conversion {
  const char* text;
  int asInt;
  double asDouble;
  bool asBool;
};

class StringConversions : public ::testing::TestWithParam<Conversion> {};

}  // namespace

TEST_P(StringConversions, ReadLikeTheCLibrary) {
  const Conversion& c = GetParam();
  String value(c.text);
  EXPECT_EQ(value.intValue(), c.asInt) << c.text;
  EXPECT_DOUBLE_EQ(value.doubleValue(), c.asDouble) << c.text;
  EXPECT_EQ(value.boolValue(), c.asBool) << c.text;
}

// The int reading stops at the first character that no integer can hold, so "1e3" is 1 as an int
// but 1000 as a double, and 99999999999 is held at the largest int. The bool reading is not
// derived from the number: "abc" and "yes" read 0 yet are true, while the empty text, zeros, and
// "FALSE", " no " and "off" are false whatever their case or surrounding blanks.
INSTANTIATE_TEST_SUITE_P(Texts, StringConversions,
                         ::testing::Values(Conversion{"2.7", 2, 2.7, true}, Conversion{"-3", -3, -3.0, true},
                                           Conversion{"  12abc", 12, 12.0, true}, Conversion{"", 0, 0.0, false},
                                           Conversion{"0", 0, 0.0, false}, Conversion{"0.0", 0, 0.0, false},
                                           Conversion{"true", 0, 0.0, true}, Conversion{"FALSE", 0, 0.0, false},
                                           Conversion{" no ", 0, 0.0, false}, Conversion{"off", 0, 0.0, false},
                                           Conversion{"yes", 0, 0.0, true}, Conversion{"1e3", 1, 1000.0, true},
                                           Conversion{"99999999999", 2147483647, 99999999999.0, true},
                                           Conversion{"abc", 0, 0.0, true}));

TEST(Dictionary, KeepsKeysInFirstSetOrderAndReplacesInPlace) {
  auto dict = rp::makeRef<Dictionary>();
  dict->setObject(String::create("1"), "zeta");
  dict->setObject(String::create("2"), "alpha");
  dict->setObject(String::create("3"), "mid");
  // Setting "zeta" again must change its value to "4" without moving it behind "mid".
  dict->setObject(String::create("4"), "zeta");

  std::vector<std::string> keys;
  for (const auto& [key, value] : *dict) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
  EXPECT_EQ(dict->objectForKeyAs<String>("zeta")->getText(), "4");

  dict->removeObjectForKey("alpha");
  EXPECT_EQ(dict->count(), 2u);
  EXPECT_EQ(dict->objectForKey("alpha"), nullptr);
  EXPECT_EQ(dict->objectForKeyAs<String>("mid")->getText(), "3");

  // With "alpha" gone the keys are zeta and mid, so index 1 is "mid". The array is read before the
  // drain below, which may give up the last reference to it.
  rp::Array* allKeys = dict->allKeys();
  ASSERT_EQ(allKeys->count(), 2u);
  EXPECT_EQ(rp::as<String>(allKeys->objectAtIndex(1))->getText(), "mid");
  rp::AutoreleasePool::shared().drain();
}

// Small dictionaries scan their keys and larger ones hash them: the same answers on both sides of
// the switch, through additions, replacements and removals (by the entry's own key too).
TEST(Dictionary, AnswersAlikeScannedAndHashed) {
  // Sizes just below, at and just above the switch, and one far past it. They must be at least 2,
  // because the body takes the entry at index 1.
  for (std::size_t size : {Dictionary::kLinearLookup - 1, Dictionary::kLinearLookup, Dictionary::kLinearLookup + 1,
                           3 * Dictionary::kLinearLookup}) {
    SCOPED_TRACE(size);
    auto dict = rp::makeRef<Dictionary>();
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < size; ++i) {
      expected.push_back("key" + std::to_string(i));
      dict->setObject(String::create(std::to_string(i)), expected.back());
    }
    dict->setObject(String::create("again"), "key0");
    // The key passed in belongs to the entry being removed, so removal must not depend on that
    // text once the entry has been erased or shifted.
    dict->removeObjectForKey(dict->entries()[1].first);
    expected.erase(expected.begin() + 1);
    // Removal and this addition bring the count back to size, so the case of kLinearLookup + 1
    // steps down to the limit and up again. A stale index would show in the lookups below.
    dict->setObject(String::create("last"), "added");
    expected.push_back("added");

    std::vector<std::string> keys;
    for (const auto& [key, value] : *dict) keys.push_back(key);
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(dict->objectForKeyAs<String>("key0")->getText(), "again");
    EXPECT_EQ(dict->objectForKey("key1"), nullptr);
    for (std::size_t i = 2; i < size; ++i) {
      EXPECT_EQ(dict->objectForKeyAs<String>("key" + std::to_string(i))->getText(), std::to_string(i));
    }
    EXPECT_EQ(dict->objectForKeyAs<String>("added")->getText(), "last");
    EXPECT_EQ(dict->objectForKey("missing"), nullptr);
  }
  rp::AutoreleasePool::shared().drain();
}

TEST(Dictionary, TypedLookupTreatsWrongTypeAsAbsentAndNullRemoves) {
  auto dict = rp::makeRef<Dictionary>();
  dict->setObject(Array::create(), "list");
  EXPECT_EQ(dict->objectForKeyAs<String>("list"), nullptr);
  EXPECT_NE(dict->objectForKeyAs<Array>("list"), nullptr);
  // Storing null is a removal, so a dictionary never holds a null value under a key this way.
  dict->setObject(nullptr, "list");
  EXPECT_TRUE(dict->empty());
  rp::AutoreleasePool::shared().drain();
}

TEST(Array, HoldsReferencesAndPicksRandomElements) {
  auto array = rp::makeRef<Array>();
  EXPECT_EQ(array->randomObject(), nullptr);
  EXPECT_EQ(array->objectAtIndex(0), nullptr);
  for (const char* text : {"a", "b", "c"}) array->addObject(String::create(text));
  // Drops the references held by the pool, so the reads below rely on those the array took itself.
  rp::AutoreleasePool::shared().drain();
  ASSERT_EQ(array->count(), 3u);
  EXPECT_EQ(rp::as<String>(array->lastObject())->getText(), "c");

  // A fixed seed keeps the C library's generator repeatable, and 200 draws from three items leave
  // practically no chance of missing one.
  srand48(7);
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) seen.insert(rp::as<String>(array->randomObject())->getText());
  EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));

  array->insertObject(String::create("first"), 0);
  // The array is first, a, b, c at this point, so index 2 takes out "b".
  array->removeObjectAtIndex(2);
  std::vector<std::string> texts;
  for (const auto& item : *array) texts.push_back(rp::as<String>(item.get())->getText());
  EXPECT_EQ(texts, (std::vector<std::string>{"first", "a", "c"}));
  rp::AutoreleasePool::shared().drain();
}

TEST(ValueTree, TypeTestsOnNullAndOtherTypes) {
  EXPECT_FALSE(rp::is<String>(nullptr));
  String text("x");
  EXPECT_TRUE(rp::is<String>(&text));
  EXPECT_FALSE(rp::is<Dictionary>(&text));
  EXPECT_EQ(rp::as<Array>(&text), nullptr);
}
