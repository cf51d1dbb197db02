/*
 * Checks the reader that turns property list XML into a tree of dictionaries, arrays and strings.
 * Scalars stay text and are converted when asked, so the tests compare exact spellings as well as
 * values. Input comes from inline XML, mostly put in a standard wrapper, or from fixture files;
 * failures give null and a single line naming the source and, for bad content, the line. That
 * message goes to the caller's string when one is passed, and file reads without one write it to
 * the log. Other tests bound the nesting depth and check who owns the tree.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Value.h"
#include "engine/io/Plist.h"
#include "support/TestSupport.h"

using rp::Array;
using rp::Dictionary;
using rp::Plist;
using rp::Ref;
using rp::RefPtr;
using rp::String;

namespace {

std::string fixture(const std::string& name) { return rptest::testData("plist/" + name).string(); }

std::string wrapped(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

std::vector<std::string> keysOf(const Dictionary& dictionary) {
  std::vector<std::string> keys;
  for (const auto& entry : dictionary) keys.push_back(entry.first);
  return keys;
}

// A missing or differently typed value gives a marker naming the key, so a comparison fails with a
// readable message instead of following a null pointer.
std::string textAt(const Dictionary& dictionary, const std::string& key) {
  const String* text = dictionary.objectForKeyAs<String>(key);
  return text ? text->getText() : "<not a string: " + key + ">";
}

// Builds depth containers around one <true/>. That innermost scalar is not a container, so it does
// not count towards the nesting limit.
std::string nested(const std::string& open, const std::string& close, int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  text += "<true/>";
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

}  // namespace

TEST(PlistFixtures, ReadsWhatPlistlibWritesInFileOrderWithExactTexts) {
  RefPtr<Dictionary> root = Plist::dictionaryFromFile(fixture("plistlib.plist"));
  ASSERT_TRUE(root);
  // Compared as a sequence, because the dictionary must keep the order of the file and not sort
  // its keys.
  EXPECT_EQ(keysOf(*root), (std::vector<std::string>{"name", "escaped", "lines", "empty", "count", "negative", "biggest",
                                                     "smallest", "ratio", "pi", "tiny", "huge", "yes", "no", "when",
                                                     "bytes", "nested", "list"}));
  // The spelling has to survive untouched: "biggest" does not fit a signed 64-bit integer, "tiny"
  // would change if reformatted from a double, and the blanks around the name are part of the
  // string. Data stays base64 text and is not decoded.
  const std::pair<const char*, const char*> scalars[] = {
      {"name", "  Grüße, 世界 ⛷  "},
      {"escaped", "a < b && c > d"},
      {"lines", "first\n\tsecond\n"},
      {"empty", ""},
      {"count", "42"},
      {"negative", "-17"},
      {"biggest", "18446744073709551615"},
      {"smallest", "-9223372036854775808"},
      {"ratio", "0.5"},
      {"tiny", "1e-07"},
      {"huge", "1e+100"},
      {"yes", "true"},
      {"no", "false"},
      {"when", "2026-01-02T03:04:05Z"},
      {"bytes", "AAMGCQwPEhUYGx4hJCcqLTAzNjk8P0JFSEtOUVRXWl1gY2ZpbG9ydXh7foGEh4qNkJOWmZyfoqWoq66xtLe6vcDDxsnMz9LV2Nve4eTn6u3w8/b5/P8="},
  };
  for (const auto& [key, text] : scalars) EXPECT_EQ(textAt(*root, key), text) << key;
  EXPECT_EQ(root->objectForKeyAs<String>("count")->intValue(), 42);
  EXPECT_DOUBLE_EQ(root->objectForKeyAs<String>("ratio")->doubleValue(), 0.5);
  EXPECT_TRUE(root->objectForKeyAs<String>("yes")->boolValue());
  EXPECT_FALSE(root->objectForKeyAs<String>("no")->boolValue());

  // From here on the pointers are borrowed from the tree, which root keeps alive until the test
  // ends.
  const Dictionary* inner = root->objectForKeyAs<Dictionary>("nested");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(keysOf(*inner), (std::vector<std::string>{"zeta", "alpha", "empties"}));
  const Array* alpha = inner->objectForKeyAs<Array>("alpha");
  ASSERT_NE(alpha, nullptr);
  ASSERT_EQ(alpha->count(), 4u);
  EXPECT_EQ(rp::as<String>(alpha->objectAtIndex(0))->getText(), "1");
  EXPECT_EQ(rp::as<String>(alpha->objectAtIndex(2))->getText(), "3.25");
  const Array* deep = rp::as<Dictionary>(alpha->objectAtIndex(3))->objectForKeyAs<Array>("deep");
  ASSERT_NE(deep, nullptr);
  EXPECT_TRUE(rp::is<Array>(deep->objectAtIndex(0)));
  EXPECT_TRUE(rp::is<Dictionary>(deep->objectAtIndex(1)));
  EXPECT_TRUE(inner->objectForKeyAs<Dictionary>("empties")->objectForKeyAs<Dictionary>("dict")->empty());
}

TEST(PlistFixtures, ReadsWhatXcodeWrites) {
  RefPtr<Dictionary> root = Plist::dictionaryFromFile(fixture("apple.plist"));
  ASSERT_TRUE(root);
  EXPECT_EQ(keysOf(*root),
            (std::vector<std::string>{"attributes", "spritesheets", "sprites", "animations", "sounds", "created", "icon"}));
  const Dictionary* attributes = root->objectForKeyAs<Dictionary>("attributes");
  ASSERT_NE(attributes, nullptr);
  EXPECT_EQ(textAt(*attributes, "runSpeed"), "1");
  // The text keeps the exponent form found in the file; only floatValue() below turns it into 1.
  EXPECT_EQ(textAt(*attributes, "jumpImpulse"), "1.000000e+00");
  EXPECT_FLOAT_EQ(attributes->objectForKeyAs<String>("jumpImpulse")->floatValue(), 1.0f);
  EXPECT_EQ(textAt(*attributes, "isHeavy"), "true");
  EXPECT_EQ(textAt(*attributes, "canFly"), "false");
  EXPECT_EQ(textAt(*attributes, "title"), "Downhill & Slalom");
  ASSERT_NE(root->objectForKeyAs<Dictionary>("sprites"), nullptr);
  // An empty <dict> must give an empty dictionary, not a missing key or null; the same holds for
  // the empty array below.
  EXPECT_TRUE(root->objectForKeyAs<Dictionary>("sprites")->empty());
  ASSERT_NE(root->objectForKeyAs<Array>("animations"), nullptr);
  EXPECT_TRUE(root->objectForKeyAs<Array>("animations")->empty());
  const Array* jump = root->objectForKeyAs<Dictionary>("sounds")->objectForKeyAs<Array>("jump");
  ASSERT_NE(jump, nullptr);
  EXPECT_EQ(rp::as<String>(jump->objectAtIndex(1))->getText(), "jump2.wav");
  EXPECT_EQ(textAt(*root, "created"), "2026-01-02T03:04:05Z");
  EXPECT_EQ(textAt(*root, "icon"),
            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
}

namespace {

// One element and the text its String must hold; name becomes the suffix of the test's name, so it
// has to be unique and made of letters, digits or underscores.
struct ScalarCase {
  const char* name;
  const char* element;
  const char* text;
};

class PlistScalars : public ::testing::TestWithParam<ScalarCase> {};

}  // namespace

TEST_P(PlistScalars, HoldTheTextTheValueTreeExpects) {
  const ScalarCase& c = GetParam();
  std::string error;
  RefPtr<Ref> root = Plist::parse(wrapped(c.element), "inline.plist", &error);
  ASSERT_TRUE(root) << error;
  // Numbers, booleans, dates and data all become a String, so the type of the element is not kept
  // in the tree.
  ASSERT_TRUE(rp::is<String>(root.get()));
  EXPECT_EQ(rp::as<String>(root.get())->getText(), c.text);
}

// Blanks are treated by element: a string keeps them, numbers and dates lose those at the ends,
// and data loses those inside as well. XML rules turn CR LF into one newline and &#233; into the
// two UTF-8 bytes C3 A9. A comment inside a string is dropped and the text on both sides joined.
// Size is not checked, so a 30-digit integer and 1e999 pass as text; what they convert to is left
// to whoever reads them.
INSTANTIATE_TEST_SUITE_P(
    Texts, PlistScalars,
    ::testing::Values(ScalarCase{"BlankStringKept", "<string> \n\t </string>", " \n\t "},
                      ScalarCase{"EmptyString", "<string/>", ""},
                      ScalarCase{"CrLfBecomesNewline", "<string>a\r\nb</string>", "a\nb"},
                      ScalarCase{"EntitiesAndCdata", "<string>&lt;&#233;&gt;<![CDATA[<&>]]></string>", "<\xC3\xA9><&>"},
                      ScalarCase{"CommentSkipped", "<string>run<!-- speed -->ner</string>", "runner"},
                      ScalarCase{"IntegerTrimmed", "<integer>\n  42 \n</integer>", "42"},
                      ScalarCase{"IntegerPlus", "<integer>+7</integer>", "+7"},
                      ScalarCase{"IntegerHuge", "<integer>123456789012345678901234567890</integer>",
                                 "123456789012345678901234567890"},
                      ScalarCase{"RealWhole", "<real>1</real>", "1"},
                      ScalarCase{"RealPrintf", "<real>-2.500000e-01</real>", "-2.500000e-01"},
                      ScalarCase{"RealAppleInfinity", "<real>+infinity</real>", "+infinity"},
                      ScalarCase{"RealPythonNan", "<real>nan</real>", "nan"},
                      ScalarCase{"RealOutOfRange", "<real>1e999</real>", "1e999"},
                      ScalarCase{"RealLeadingDot", "<real>.5</real>", ".5"},
                      ScalarCase{"True", "<true/>", "true"},
                      ScalarCase{"FalseWithBlanks", "<false> </false>", "false"},
                      ScalarCase{"DateFull", "<date> 2026-01-02T03:04:05Z </date>", "2026-01-02T03:04:05Z"},
                      ScalarCase{"DateShortened", "<date>2026-01Z</date>", "2026-01Z"},
                      ScalarCase{"DataBlanksRemoved", "<data>\n\tAAEC\n\tAw==\n</data>", "AAECAw=="},
                      ScalarCase{"DataOnePad", "<data>YWI=</data>", "YWI="},
                      ScalarCase{"DataEmpty", "<data/>", ""}),
    [](const ::testing::TestParamInfo<ScalarCase>& info) { return std::string(info.param.name); });

namespace {

// The xml is a std::string and not a C string because some inputs hold NUL bytes, which must reach
// the parser. Lines count from 1, and what is a fragment of the message, not all of it.
struct BrokenCase {
  const char* name;
  std::string xml;
  int line;
  std::string what;
};

class PlistBroken : public ::testing::TestWithParam<BrokenCase> {};

}  // namespace

TEST_P(PlistBroken, GiveNullAndOneLineNamingFileAndLine) {
  const BrokenCase& c = GetParam();
  std::string error;
  EXPECT_FALSE(Plist::parse(c.xml, "levels/broken.plist", &error));
  std::string prefix = "levels/broken.plist:" + std::to_string(c.line) + ": ";
  // Searching backwards from position 0 can match only at the start, so this tests that the
  // message begins with the prefix.
  EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
  EXPECT_NE(error.find(c.what), std::string::npos) << error;
  // Messages may quote text from the input, so this guards against a line break carried over from
  // it.
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  // The error argument is optional; leaving it out must not change the result.
  EXPECT_FALSE(Plist::parse(c.xml, "levels/broken.plist"));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, PlistBroken,
    ::testing::Values(
        BrokenCase{"Empty", "", 1, "XML error: No document element found"},
        BrokenCase{"TagMismatch", wrapped("<array>\n<string>a</strin>\n</array>"), 4, "XML error: Start-end tags mismatch"},
        BrokenCase{"ValueWithoutKey", wrapped("<dict>\n<key>a</key><string/>\n<string>b</string>\n</dict>"), 5,
                   "<string> without a <key> in <dict>"},
        BrokenCase{"KeyLastInDict", wrapped("<dict>\n<key>a</key><string/>\n<key>b</key>\n</dict>"), 5,
                   "<key> \"b\" has no value"},
        BrokenCase{"TextInDict", wrapped("<dict>\n<key>a</key>stray<string/>\n</dict>"), 4, "text \"stray\" outside a value in <dict>"},
        BrokenCase{"ElementInString", wrapped("<string>a<b>bold</b></string>"), 3, "<string> may hold only text, not <b>"},
        BrokenCase{"ElementInKey", wrapped("<dict>\n<key><string/></key><true/>\n</dict>"), 4, "<key> may hold only text"},
        BrokenCase{"UnknownRoot", wrapped("<set/>"), 3, "unknown element <set>"},
        BrokenCase{"PlistInsidePlist", wrapped("<array><plist/></array>"), 3, "unknown element <plist>"},
        BrokenCase{"EmptyPlist", "<plist version=\"1.0\">\n</plist>", 1, "<plist> holds no value"},
        BrokenCase{"TwoValues", wrapped("<true/>\n<false/>"), 4, "<plist> holds more than one value"},
        BrokenCase{"TwoRoots", "<plist><true/></plist>\n<plist><true/></plist>", 2, "a second root element <plist>"},
        BrokenCase{"IntegerWithUnit", wrapped("<integer>12px</integer>"), 3, "<integer> \"12px\" is not a decimal integer"},
        BrokenCase{"IntegerHex", wrapped("<integer>0x1F</integer>"), 3, "is not a decimal integer"},
        BrokenCase{"IntegerReal", wrapped("<integer>2.5</integer>"), 3, "is not a decimal integer"},
        BrokenCase{"IntegerEmpty", wrapped("<integer/>"), 3, "<integer> \"\" is not a decimal integer"},
        BrokenCase{"IntegerSignOnly", wrapped("<integer>-</integer>"), 3, "is not a decimal integer"},
        BrokenCase{"RealWord", wrapped("<real>fast</real>"), 3, "<real> \"fast\" is not a number"},
        BrokenCase{"RealTwoSigns", wrapped("<real>+-1</real>"), 3, "is not a number"},
        BrokenCase{"RealTrailing", wrapped("<real>1.5f</real>"), 3, "is not a number"},
        BrokenCase{"TrueWithText", wrapped("<true>yes</true>"), 3, "<true> must be empty"},
        BrokenCase{"DateWords", wrapped("<date>yesterday</date>"), 3, "<date> \"yesterday\" is not a date"},
        BrokenCase{"DateNoZone", wrapped("<date>2026-01-02T03:04:05</date>"), 3, "is not a date"},
        BrokenCase{"DataBadCharacter", wrapped("<data>AA*A</data>"), 3, "<data> is not base64"},
        BrokenCase{"DataUnpadded", wrapped("<data>YWI</data>"), 3, "<data> is not base64"},
        BrokenCase{"DataPaddingInside", wrapped("<data>YQ==YQ==</data>"), 3, "<data> is not base64"},
        BrokenCase{"LongTextShortened", wrapped("<integer>" + std::string(100, '7') + "x</integer>"), 3,
                   "\"" + std::string(40, '7') + "...\""},
        BrokenCase{"LongTextCutBetweenCharacters", wrapped("<real>" + std::string(39, '1') + "\xC3\xA9</real>"), 3,
                   "\"" + std::string(39, '1') + "...\""},
        BrokenCase{"LatinEncoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<plist><true/></plist>", 1,
                   "encoding \"ISO-8859-1\" is not read"},
        BrokenCase{"Utf16", std::string("\xFF\xFE<\0p\0", 6), 1, "UTF-16 or UTF-32"},
        BrokenCase{"NulByte", std::string("<plist>\n<true/>\n</plist>\0<junk", 30), 3, "a NUL byte"},
        BrokenCase{"CrLfLines", "<plist>\r\n<array>\r\n<string/>\r\n<bad/>\r\n</array>\r\n</plist>", 4, "unknown element <bad>"},
        BrokenCase{"LoneCrLines", "<plist>\r<array>\r\r<bad/>\r</array>\r</plist>", 4, "unknown element <bad>"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// The source name is used just for messages, so any label will do for inline text.
TEST(PlistStructure, AcceptsARootWithoutThePlistWrapper) {
  RefPtr<Ref> root = Plist::parse("<array><string>a</string><integer>1</integer></array>", "bare");
  ASSERT_TRUE(rp::is<Array>(root.get()));
  EXPECT_EQ(rp::as<Array>(root.get())->count(), 2u);
}

// The second "a" overwrites the value in place, giving a=3, b=2 in that order, as repeated
// setObject calls do.
TEST(PlistStructure, DuplicateKeyKeepsFirstPlaceAndLastValue) {
  RefPtr<Ref> root = Plist::parse(
      wrapped("<dict><key>a</key><string>1</string><key>b</key><string>2</string><key>a</key><string>3</string></dict>"),
      "dup");
  const Dictionary* dictionary = rp::as<Dictionary>(root.get());
  ASSERT_NE(dictionary, nullptr);
  EXPECT_EQ(keysOf(*dictionary), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(textAt(*dictionary, "a"), "3");
}

// An empty <key/> has to count as a key that was read; taking empty text to mean "no key yet"
// would reject the value after it.
TEST(PlistStructure, EmptyKeyIsAKey) {
  RefPtr<Ref> root = Plist::parse(wrapped("<dict><key/><true/></dict>"), "empty-key");
  const Dictionary* dictionary = rp::as<Dictionary>(root.get());
  ASSERT_NE(dictionary, nullptr);
  EXPECT_EQ(textAt(*dictionary, ""), "true");
}

TEST(PlistStructure, PutsNothingInTheAutoreleasePool) {
  // Compared with the size at the start and not with zero, since the pool is shared and may
  // already hold entries from elsewhere.
  std::size_t before = rp::AutoreleasePool::shared().size();
  RefPtr<Ref> root = Plist::parse(rptest::readText(fixture("plistlib.plist")), "plistlib.plist");
  ASSERT_TRUE(root);
  EXPECT_EQ(rp::AutoreleasePool::shared().size(), before);
  // The returned pointer is the sole owner, so letting go of it frees the root at once without
  // waiting for a drain.
  EXPECT_EQ(root->retainCount(), 1u);
}

namespace {

// The opening and closing text of one level; open may hold more than a tag, as the dictionary case
// needs a key before its value.
struct NestingCase {
  const char* name;
  const char* open;
  const char* close;
};

class PlistNesting : public ::testing::TestWithParam<NestingCase> {};

}  // namespace

TEST_P(PlistNesting, ReadsUpToTheLimitAndRefusesDeeper) {
  const NestingCase& c = GetParam();
  std::string error;
  // Exactly kMaxNesting containers must still be accepted, so the limit itself is inside the
  // allowed range.
  RefPtr<Ref> atLimit = Plist::parse(wrapped(nested(c.open, c.close, Plist::kMaxNesting)), "deep", &error);
  EXPECT_TRUE(atLimit) << error;

  EXPECT_FALSE(Plist::parse(wrapped(nested(c.open, c.close, Plist::kMaxNesting + 1)), "deep", &error));
  EXPECT_EQ(error, "deep:3: values nested deeper than 512 levels");
}

// The depth has to be refused on the way down: a parser that recursed through all the levels first
// could exhaust the stack.
TEST_P(PlistNesting, RefusesAHundredThousandLevelsWithTheLineOfTheFirstTooDeep) {
  const NestingCase& c = GetParam();
  std::string error;
  EXPECT_FALSE(Plist::parse(wrapped(nested(std::string(c.open) + "\n", c.close, 100000)), "deep", &error));
  EXPECT_EQ(error, "deep:" + std::to_string(3 + Plist::kMaxNesting) + ": values nested deeper than 512 levels");
}

// Both container types run through the same limits. The dictionary's opening text includes a key,
// since a nested value without one would be refused for that reason before depth mattered.
INSTANTIATE_TEST_SUITE_P(Containers, PlistNesting,
                         ::testing::Values(NestingCase{"Array", "<array>", "</array>"},
                                           NestingCase{"Dict", "<dict><key>k</key>", "</dict>"}),
                         [](const ::testing::TestParamInfo<NestingCase>& info) { return std::string(info.param.name); });

TEST(PlistSize, ReadsATenMegabyteString) {
  std::string big(10 * 1024 * 1024, 'x');
  // Blanks at the start, in the middle and at the end would reveal trimming or folding of
  // whitespace in a long string.
  big[0] = ' ';
  big[big.size() / 2] = '\n';
  big.back() = '\t';
  std::string error;
  RefPtr<Ref> root = Plist::parse(wrapped("<dict><key>big</key><string>" + big + "</string></dict>"), "big", &error);
  ASSERT_TRUE(root) << error;
  const String* text = rp::as<Dictionary>(root.get())->objectForKeyAs<String>("big");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->length(), big.size());
  // Compared inside EXPECT_TRUE so that a mismatch does not print two texts of ten megabytes each.
  EXPECT_TRUE(text->getText() == big);
}

namespace {

// A fixture and the exact complaint expected for it. The line refers to the fixture's own
// contents, so adding or removing lines above the fault means changing it here.
struct BrokenFile {
  const char* file;
  int line;
  const char* what;
};

class PlistBrokenFiles : public ::testing::TestWithParam<BrokenFile> {};

}  // namespace

TEST_P(PlistBrokenFiles, LogOneLineWithThePathAndLine) {
  const BrokenFile& c = GetParam();
  std::string path = fixture(c.file);
  // The capture must be in place before the read, as the message is written during the call.
  rptest::LogCapture log;
  EXPECT_FALSE(Plist::readFile(path));
  ASSERT_EQ(log.lines().size(), 1u) << log.joined();
  // Unlike the inline cases this compares the complete line, so the wording after the position is
  // fixed too.
  EXPECT_EQ(log.lines()[0], path + ":" + std::to_string(c.line) + ": " + c.what);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PlistBrokenFiles,
                         ::testing::Values(BrokenFile{"truncated.plist", 28, "XML error: Start-end tags mismatch"},
                                           BrokenFile{"key-without-value.plist", 7, "<key> \"lives\" has no value"},
                                           BrokenFile{"unknown-element.plist", 8, "unknown element <sound>"},
                                           BrokenFile{"bad-integer.plist", 8,
                                                      "<integer> \"12 points\" is not a decimal integer"}));

TEST(PlistFiles, MissingFileLogsOneLineAndGivesNull) {
  rptest::TempDir dir;
  std::string path = dir.file("absent.plist").string();
  rptest::LogCapture log;
  EXPECT_FALSE(Plist::readFile(path));
  // A failed read must add just its own line: "not a <dict>" would be misleading when there is no
  // root at all, and the two lines compared below rule it out.
  EXPECT_FALSE(Plist::dictionaryFromFile(path));
  EXPECT_EQ(log.lines(), (std::vector<std::string>{path + ": cannot open", path + ": cannot open"}));
}

// On POSIX systems a directory can be opened but reading from it fails, hence "cannot read" and
// not "cannot open". No line number follows, because nothing was parsed.
TEST(PlistFiles, DirectoryCannotBeRead) {
  rptest::TempDir dir;
  std::string error;
  EXPECT_FALSE(Plist::readFile(dir.path().string(), &error));
  EXPECT_EQ(error, dir.path().string() + ": cannot read");
}

TEST(PlistFiles, ErrorOverloadReportsInsteadOfLogging) {
  std::string path = fixture("bad-integer.plist");
  std::string error;
  rptest::LogCapture log;
  EXPECT_FALSE(Plist::readFile(path, &error));
  // Passing a string moves the message there completely; logging it as well would report the same
  // failure twice.
  EXPECT_TRUE(log.lines().empty()) << log.joined();
  EXPECT_EQ(error, path + ":8: <integer> \"12 points\" is not a decimal integer");
  // The string still comes in from the failed read above, so success has to be judged by the
  // returned tree and not by the text.
  EXPECT_TRUE(Plist::readFile(fixture("apple.plist"), &error));
}

TEST(PlistFiles, DictionaryFromFileRefusesOtherRoots) {
  std::string path = fixture("array-root.plist");
  rptest::LogCapture log;
  // The file itself is valid, so this read succeeds and logs nothing. The temporary pointer keeps
  // the tree alive until the end of the statement, long enough for the type test.
  EXPECT_TRUE(rp::is<Array>(Plist::readFile(path).get()));
  EXPECT_FALSE(Plist::dictionaryFromFile(path));
  // The single line comes from the dictionary call and has no line number, because the fault is
  // the type of the root and not a place in the XML.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{path + ": the root is not a <dict>"}));
}
