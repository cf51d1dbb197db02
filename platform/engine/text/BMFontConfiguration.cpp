/*
 * Reads text BMFont files into glyph, kerning and page tables, and decodes the UTF-8 text that is
 * to be looked up in them. create() resolves the path, answers from a process-wide cache or reads
 * the file, and hands its text to parse(). That goes line by line: FontLine splits a line into
 * fields and checks the numbers, then the branch for the tag stores them. The first problem in a
 * known line ends the parse, so a font is either complete or not returned.
 */
#include "engine/text/BMFontConfiguration.h"

#include <charconv>
#include <optional>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace rp {
namespace {

constexpr std::uint32_t kReplacementCharacter = 0xFFFD;
// The generator's "invalid character" glyph; it stands for no code point.
constexpr long long kInvalidCharId = -1;

// Each entry holds a reference, so a font stays alive here until purgeCachedData() even if nobody
// else retains it.
std::unordered_map<std::string, RefPtr<BMFontConfiguration>>& cache() {
  static std::unordered_map<std::string, RefPtr<BMFontConfiguration>> fonts;
  return fonts;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

struct Field {
  std::string_view key;
  std::string_view value;
};

// One line split into its tag and key=value fields; the views point into the font text.
class FontLine {
 public:
  // Returns an empty string on success, else the problem.
  std::string split(std::string_view line) {
    std::size_t at = 0;
    auto skipBlanks = [&] {
      while (at < line.size() && isBlank(line[at])) ++at;
    };
    skipBlanks();
    std::size_t tagStart = at;
    while (at < line.size() && !isBlank(line[at])) ++at;
    tag_ = line.substr(tagStart, at - tagStart);
    // For `char id=65 x=2` the tag is "char" and the fields are id=65 and x=2. Blanks around '='
    // are not accepted: `id= 5` gives id an empty value and then stops at "5", which has no '='.
    for (skipBlanks(); at < line.size(); skipBlanks()) {
      std::size_t keyStart = at;
      while (at < line.size() && line[at] != '=' && !isBlank(line[at])) ++at;
      if (at == line.size() || line[at] != '=') {
        return "expected key=value at '" + std::string(line.substr(keyStart, at - keyStart)) + "'";
      }
      std::string_view key = line.substr(keyStart, at - keyStart);
      ++at;
      std::string_view value;
      // Quotes let a value contain blanks, as in face="Open Sans". They are not part of the value,
      // and there is no escape for a quote inside.
      if (at < line.size() && line[at] == '"') {
        std::size_t close = line.find('"', at + 1);
        if (close == std::string_view::npos) return "unterminated quote in " + std::string(key);
        value = line.substr(at + 1, close - at - 1);
        at = close + 1;
      } else {
        std::size_t valueStart = at;
        while (at < line.size() && !isBlank(line[at])) ++at;
        value = line.substr(valueStart, at - valueStart);
      }
      fields_.push_back({key, value});
    }
    return {};
  }

  std::string_view tag() const { return tag_; }

  const Field* find(std::string_view key) const {
    // The last of repeated keys wins, as a reader going left to right would leave it.
    for (auto field = fields_.rbegin(); field != fields_.rend(); ++field) {
      if (field->key == key) return &*field;
    }
    return nullptr;
  }

  // Reads an integer in [minimum, maximum]; a missing optional key leaves `out` alone. On failure
  // `problem` is set; later calls then do nothing, so a run of reads needs one check at the end.
  void integer(std::string_view key, long long& out, long long minimum, long long maximum, bool required) {
    if (!problem_.empty()) return;
    const Field* field = find(key);
    if (!field) {
      if (required) problem_ = "missing " + std::string(key);
      return;
    }
    long long value = 0;
    auto [end, failure] = std::from_chars(field->value.data(), field->value.data() + field->value.size(), value);
    // The number must fill the whole value, so "12px" and an empty value are refused, as is one
    // too large for long long.
    if (failure != std::errc() || end != field->value.data() + field->value.size()) {
      problem_ = "bad number " + std::string(key) + "=" + std::string(field->value);
    } else if (value < minimum || value > maximum) {
      problem_ = std::string(key) + "=" + std::string(field->value) + " out of range";
    } else {
      out = value;
    }
  }

  // The limits must fit in an int for the cast to keep the value. After a failed read the fallback
  // comes back, so check problem() before relying on the result.
  int integer(std::string_view key, long long minimum, long long maximum, bool required, long long fallback = 0) {
    long long value = fallback;
    integer(key, value, minimum, maximum, required);
    return static_cast<int>(value);
  }

  const std::string& problem() const { return problem_; }
  // The first problem is kept, since later ones may only follow from it.
  void fail(std::string problem) {
    if (problem_.empty()) problem_ = std::move(problem);
  }

 private:
  std::string_view tag_;
  std::vector<Field> fields_;
  std::string problem_;
};

constexpr long long kIntMin = -2147483647LL - 1;
constexpr long long kIntMax = 2147483647LL;

// Keeps the slash so that a file name can be appended directly: "fonts/a.fnt" gives "fonts/", and
// "a.fnt" gives an empty string.
std::string directoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// Returns an autoreleased font, or null after one log line. Failures are not cached, so a later
// call tries the file again.
BMFontConfiguration* BMFontConfiguration::create(const std::string& fntFile) {
  std::string fullPath = FileUtils::shared().fullPathForFilename(fntFile);
  auto& fonts = cache();
  if (auto found = fonts.find(fullPath); found != fonts.end()) {
    // This reference is the one the autorelease gives back later; without it the cache's own would
    // be released.
    found->second->retain();
    return autoreleased(found->second.get());
  }
  // A missing file is the common failure; asking first keeps FileUtils from logging a second line.
  const FileUtils& files = FileUtils::shared();
  if (!files.fileExists(fullPath)) {
    log("%s: no such font file", fullPath.c_str());
    return nullptr;
  }
  std::optional<std::string> text = files.readFile(fullPath);
  if (!text) {
    log("%s: cannot read the font file", fullPath.c_str());
    return nullptr;
  }
  std::string error;
  RefPtr<BMFontConfiguration> font = parse(*text, fullPath, &error);
  if (!font) {
    logMessage(error);
    return nullptr;
  }
  fonts[fullPath] = font;
  font->retain();
  return autoreleased(font.get());
}

// Fonts retained elsewhere live on; the next create() for their path reads the file again and
// makes a separate object.
void BMFontConfiguration::purgeCachedData() { cache().clear(); }

RefPtr<BMFontConfiguration> BMFontConfiguration::parse(std::string_view text, const std::string& fntPath,
                                                       std::string* error) {
  auto fail = [&](int lineNumber, const std::string& problem) {
    if (error) *error = fntPath + (lineNumber > 0 ? ":" + std::to_string(lineNumber) : std::string()) + ": " + problem;
    return RefPtr<BMFontConfiguration>();
  };
  if (text.substr(0, 3) == "BMF") return fail(0, "binary BMFont files are not supported");
  // A byte order mark would otherwise stick to the first tag, and that line would be skipped as
  // unknown.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  auto font = makeRef<BMFontConfiguration>();
  font->filePath_ = fntPath;
  const std::string directory = directoryOf(fntPath);
  int commonLine = 0;
  std::vector<bool> pageSeen;

  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    std::size_t newline = text.find('\n');
    // Without a final newline the position is npos, and substr then takes all the remaining text.
    std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    FontLine fields;
    std::string problem = fields.split(line);
    std::string_view tag = fields.tag();
    // Blank lines and other tags, such as the "chars" count, are passed over before the split
    // result is checked, so their syntax cannot fail the font.
    if (tag != "info" && tag != "common" && tag != "page" && tag != "char" && tag != "kerning") continue;
    if (!problem.empty()) return fail(lineNumber, problem);
    // The common line sets the number of pages, which bounds the page numbers read below. Kerning
    // lines do not depend on it.
    if ((tag == "page" || tag == "char") && commonLine == 0) {
      return fail(lineNumber, std::string(tag) + " line before the common line");
    }

    if (tag == "info") {
      if (const Field* face = fields.find("face")) font->face_ = std::string(face->value);
      font->fontSize_ = fields.integer("size", kIntMin, kIntMax, false);
    } else if (tag == "common") {
      if (commonLine != 0) return fail(lineNumber, "second common line (the first is line " + std::to_string(commonLine) + ")");
      commonLine = lineNumber;
      font->lineHeight_ = fields.integer("lineHeight", 0, kIntMax, true);
      font->base_ = fields.integer("base", kIntMin, kIntMax, true);
      font->scaleW_ = fields.integer("scaleW", 0, kIntMax, true);
      font->scaleH_ = fields.integer("scaleH", 0, kIntMax, true);
      int pages = fields.integer("pages", 1, kMaxPages, true);
      // The tables are sized only from a checked count, and both get the same size so one page id
      // indexes either.
      if (fields.problem().empty()) {
        font->pages_.assign(static_cast<std::size_t>(pages), std::string());
        pageSeen.assign(static_cast<std::size_t>(pages), false);
      }
    } else if (tag == "page") {
      int id = fields.integer("id", 0, static_cast<long long>(font->pages_.size()) - 1, true);
      const Field* file = fields.find("file");
      if (!file || file->value.empty()) fields.fail("missing file");
      if (fields.problem().empty()) {
        std::string name(file->value);
        // A relative page name is taken from the font's directory: "fonts/a.fnt" with "a_0.png"
        // gives "fonts/a_0.png".
        font->pages_[static_cast<std::size_t>(id)] = name.front() == '/' ? name : directory + name;
        pageSeen[static_cast<std::size_t>(id)] = true;
      }
    } else if (tag == "char") {
      long long id = 0;
      fields.integer("id", id, kInvalidCharId, kMaxCodePoint, true);
      Glyph glyph;
      int x = fields.integer("x", 0, kIntMax, true);
      int y = fields.integer("y", 0, kIntMax, true);
      int width = fields.integer("width", 0, kIntMax, true);
      int height = fields.integer("height", 0, kIntMax, true);
      glyph.xOffset = fields.integer("xoffset", kIntMin, kIntMax, true);
      glyph.yOffset = fields.integer("yoffset", kIntMin, kIntMax, true);
      glyph.xAdvance = fields.integer("xadvance", kIntMin, kIntMax, true);
      // An absent page means page 0, which exists because the common line requires at least one.
      glyph.page = fields.integer("page", 0, static_cast<long long>(font->pages_.size()) - 1, false);
      // The invalid-character glyph has its fields checked like the others and is then dropped.
      // For a repeated id the last line wins.
      if (fields.problem().empty() && id != kInvalidCharId) {
        glyph.id = static_cast<std::uint32_t>(id);
        glyph.rect = Rect(float(x), float(y), float(width), float(height));
        font->glyphs_[glyph.id] = glyph;
      }
    } else {
      int first = fields.integer("first", 0, kMaxCodePoint, true);
      int second = fields.integer("second", 0, kMaxCodePoint, true);
      int amount = fields.integer("amount", kIntMin, kIntMax, true);
      if (fields.problem().empty()) {
        font->kernings_[kerningKey(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(second))] = amount;
      }
    }
    // One check serves all the branches; values stored before it do no harm, because the font is
    // discarded on failure.
    if (!fields.problem().empty()) return fail(lineNumber, fields.problem());
  }

  if (commonLine == 0) return fail(0, "no common line");
  // A page without a line would leave an empty file name in pages_. The error names the common
  // line, where the count was promised.
  for (std::size_t page = 0; page < pageSeen.size(); ++page) {
    if (!pageSeen[page]) return fail(commonLine, "page " + std::to_string(page) + " has no page line");
  }
  return font;
}

// The pointer leads into the font's own table, so the font must be kept alive while it is used.
const BMFontConfiguration::Glyph* BMFontConfiguration::getGlyph(std::uint32_t codePoint) const {
  auto found = glyphs_.find(codePoint);
  return found == glyphs_.end() ? nullptr : &found->second;
}

// A pair without an entry gives 0, so the amount can be added without asking first.
int BMFontConfiguration::getKerningAmount(std::uint32_t first, std::uint32_t second) const {
  auto found = kernings_.find(kerningKey(first, second));
  return found == kernings_.end() ? 0 : found->second;
}

// Malformed input never fails; it yields replacement characters among the decoded ones. The bytes
// E2 82 AC go from 0x2 through 0x82 to 0x20AC.
std::vector<std::uint32_t> BMFontConfiguration::decodeUtf8(std::string_view text) {
  std::vector<std::uint32_t> codePoints;
  // Each code point uses at least one byte, so the byte count is an upper bound.
  codePoints.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
      codePoints.push_back(lead);
      ++at;
      continue;
    }
    // The lead byte fixes the length and, against overlong forms, surrogates and values past
    // U+10FFFF, the range of the second byte.
    int continuations = 0;
    std::uint32_t codePoint = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      continuations = 1;
      codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      continuations = 2;
      codePoint = lead & 0x0Fu;
      // E0 80 would start a value below 0x800, which fits in two bytes; ED A0 would start the
      // surrogates at 0xD800.
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      continuations = 3;
      codePoint = lead & 0x07u;
      // F0 needs 90 or more to reach 0x10000, and F4 90 would already be 0x110000.
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      // A stray continuation byte or a byte that cannot lead a sequence is replaced alone, and
      // decoding resumes at the next byte.
      codePoints.push_back(kReplacementCharacter);
      ++at;
      continue;
    }
    ++at;
    bool complete = true;
    // The narrowed range holds for the second byte only; the step resets it for the rest.
    for (int i = 0; i < continuations; ++i, low = 0x80, high = 0xBF) {
      if (at == text.size()) {
        complete = false;
        break;
      }
      auto next = static_cast<unsigned char>(text[at]);
      // The byte that does not fit is not consumed but read again as a lead, so E2 41 gives U+FFFD
      // and then "A".
      if (next < low || next > high) {
        complete = false;
        break;
      }
      codePoint = (codePoint << 6) | (next & 0x3Fu);
      ++at;
    }
    codePoints.push_back(complete ? codePoint : kReplacementCharacter);
  }
  return codePoints;
}

}  // namespace rp
