/*
 * Checks how KITFormatFrameName turns a printf-like format, an optional direction and a frame
 * number into a sprite frame name. One table holds both the usable formats with their exact result
 * and the rejected ones with a part of the expected problem text. A single parameterized test runs
 * each row and branches on `usable`. With a direction, the first conversion takes the direction
 * and the next one the number; without it, the first conversion takes the number.
 */
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "kit/KITFrameName.h"

namespace {

struct FrameNameCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits or underscores.
  const char* name;
  std::string format;
  // Null: the plain form, with the frame number only.
  const char* direction;
  int index;
  // What the name must be, or, when `usable` is false, a part of the problem.
  bool usable;
  std::string expected;
};

// GoogleTest finds this by the type's namespace and prints the row's name instead of its raw
// bytes.
void PrintTo(const FrameNameCase& c, std::ostream* out) { *out << c.name; }

// `%%` uses up no value, so "100%%_%d.png" with 1 gives "100%_1.png". In "%d_%d.png" the first
// conversion takes the only number and the second fails. A problem quotes the conversion up to the
// character that stopped it, so "%ld" is reported as '%l'. Field widths up to 64 are allowed; the
// eleven-digit one would not fit a 32-bit int and must still end in the same error.
const FrameNameCase kCases[] = {
    {"Number", "run%d.png", nullptr, 3, true, "run3.png"},
    {"NumberAsI", "run%i.png", nullptr, 12, true, "run12.png"},
    {"ZeroPadded", "coin%02d.png", nullptr, 7, true, "coin07.png"},
    {"ZeroPaddedWiderThanTheNumber", "coin%03d.png", nullptr, 1234, true, "coin1234.png"},
    {"SpacePadded", "[%3d]", nullptr, 5, true, "[  5]"},
    {"LeftAligned", "[%-3d]", nullptr, 5, true, "[5  ]"},
    {"LeftAlignWinsOverZero", "[%-03d]", nullptr, 5, true, "[5  ]"},
    {"Percent", "100%%_%d.png", nullptr, 1, true, "100%_1.png"},
    {"NoConversion", "hero_idle.png", nullptr, 4, true, "hero_idle.png"},
    {"Empty", "", nullptr, 0, true, ""},
    {"Direction", "%s%d.png", "left", 0, true, "left0.png"},
    {"DirectionPadded", "%-6s|%02d", "up", 9, true, "up    |09"},
    {"DirectionWidth", "%6s", "up", 9, true, "    up"},
    // Trailing values may go unused, as with printf.
    {"DirectionWithoutNumber", "%s.png", "left", 2, true, "left.png"},
    {"DirectionFormatWithoutConversions", "still.png", "left", 2, true, "still.png"},
    {"ContentThatLooksLikeAFormatIsCopied", "%s%d", "%n%s", 1, true, "%n%s1"},

    {"WriteBack", "run%n.png", nullptr, 1, false, "'%n' is not a frame-name conversion"},
    {"Hex", "run%x.png", nullptr, 1, false, "'%x' is not a frame-name conversion"},
    {"Float", "run%f.png", nullptr, 1, false, "'%f' is not a frame-name conversion"},
    {"LengthModifier", "run%ld.png", nullptr, 1, false, "'%l' is not a frame-name conversion"},
    {"Precision", "run%.2d.png", nullptr, 1, false, "'%.' is not a frame-name conversion"},
    {"PlusFlag", "run%+d.png", nullptr, 1, false, "'%+' is not a frame-name conversion"},
    {"CutOff", "run%", nullptr, 1, false, "the conversion '%' is cut off at the end"},
    {"CutOffAfterWidth", "run%02", nullptr, 1, false, "the conversion '%02' is cut off at the end"},
    {"TooWide", "run%65d", nullptr, 1, false, "a field width over 64 in '%65'"},
    {"HugeWidth", "run%99999999999d", nullptr, 1, false, "a field width over 64"},
    {"TwoNumbers", "%d_%d.png", nullptr, 1, false, "'%d' has no value left to convert"},
    {"StringWhereTheNumberGoes", "run%s.png", nullptr, 1, false, "'%s' where the frame number is expected"},
    {"NumberWhereTheDirectionGoes", "%d%s.png", "left", 1, false, "'%d' where the direction is expected"},
    {"TwoDirections", "%s%s.png", "left", 1, false, "'%s' where the frame number is expected"},
    {"ThreeConversions", "%s%d%d", "left", 1, false, "'%d' has no value left to convert"},
    {"ZeroFlagOnAString", "%05s%d", "left", 1, false, "the flag '0' on the string conversion '%05s'"},
};

class FrameNames : public testing::TestWithParam<FrameNameCase> {};

}  // namespace

TEST_P(FrameNames, AreFormattedSafely) {
  const FrameNameCase& c = GetParam();
  // The marker text shows that a successful call leaves the caller's string as it was.
  std::string problem = "untouched";
  std::optional<std::string> name = KITFormatFrameName(c.format, c.direction, c.index, &problem);
  if (c.usable) {
    ASSERT_TRUE(name.has_value()) << problem;
    EXPECT_EQ(*name, c.expected);
    EXPECT_EQ(problem, "untouched");
  } else {
    EXPECT_FALSE(name.has_value()) << name.value_or("");
    // Only a part has to match, so the rows need not repeat the whole message.
    EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;
    EXPECT_FALSE(KITFormatFrameName(c.format, c.direction, c.index).has_value()) << "the problem is optional";
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, FrameNames, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
