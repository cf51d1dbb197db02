// ridgeplay-tool check DIR: loads everything the content of the art folder DIR names with the game's
// own loaders, the way the game will: every profile with its sprite sheets, frames, animations and
// sounds; the app profile's level catalogue with each map, its tilesets, backgrounds (animated ones
// frame by frame) and terrain texture, and each level built from its map as the game builds it, so
// that whatever the game refuses is refused here; the HUD images, the fonts and the files the code
// names. Prints one line "<file>: <problem>" per problem, naming the file at fault (a missing file is
// the fault of the file that names it), and one line "<file>:<line>: warning: ..." per typed map
// property whose value is not of its type, then a summary; the exit status is 1 when there is any
// problem. The player's settings store is never touched: the levels are built with a store of
// their own in a temporary folder.
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Game/Level.h"
#include "Game/LevelLayer.h"
#include "ToolCommand.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/io/SettingsStore.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/TextureCache.h"
#include "engine/text/BMFontConfiguration.h"
#include "engine/tilemap/TMXDocument.h"
#include "engine/tilemap/TMXError.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXTileAtlas.h"
#include "kit/KITContentError.h"
#include "kit/KITProfile.h"
#include "kit/KITSupport.h"

namespace rptool {
namespace {

namespace fs = std::filesystem;

const std::string kAppProfile = "App";
constexpr std::string_view kProfileSuffix = " profile.plist";
// App attributes named after a class and this suffix name that class's profiles.
constexpr std::string_view kProfileKeySuffix = "Profile";
constexpr std::array<const char*, 2> kFonts = {"fonts/Haet48.fnt", "fonts/Haet96.fnt"};
constexpr std::array<const char*, 2> kCodeSounds = {"checkpoint.wav", "thump.mp3"};
constexpr const char* kDefaultMusic = "daytime.mp3";
constexpr std::array<const char*, 2> kHoopImages = {"sprites/hoop/%dfront.png", "sprites/hoop/%dback.png"};
constexpr const char* kIceBlockImage = "sprites/iceBlock.png";
constexpr std::array<const char*, 3> kAssetDirs = {"levels", "backgrounds", "terrain"};
// The largest texture side every GLES2 phone the game is for can take.
constexpr int kMaxTextureSide = 2048;
// An animated background has one frame per digit.
constexpr int kMaxBackgroundFrames = 10;
// contentAssert logs its message before throwing it; the exception is reported instead.
constexpr std::string_view kAssertionLog = "*** Assertion failure: ";

std::string profileFile(const std::string& name) { return "profiles/" + name + std::string(kProfileSuffix); }

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// The catalogue's rule for one asset of a level entry: a string names every asset of its level; in
// an array, element `kind` is one name or a list of names chosen by `index`.
const rp::String* catalogueInfo(const rp::Ref* entry, int kind, int index) {
  if (const auto* name = rp::as<rp::String>(entry)) return name;
  const auto* elements = rp::as<rp::Array>(entry);
  if (!elements) return nullptr;
  const rp::Ref* element = elements->objectAtIndex(static_cast<std::size_t>(kind));
  if (const auto* name = rp::as<rp::String>(element)) return index == 0 ? name : nullptr;
  if (const auto* names = rp::as<rp::Array>(element)) {
    return rp::as<rp::String>(names->objectAtIndex(static_cast<std::size_t>(index)));
  }
  return nullptr;
}

std::string replaceFirst(std::string text, std::string_view what, const std::string& with) {
  if (auto at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

// Sound files are decoded by the host's mixer, which the tool does not have; their signatures
// tell whether the mixer will take them.
bool hasSoundSignature(const std::string& fullPath) {
  std::array<char, 12> head{};
  std::ifstream file(fullPath, std::ios::binary);
  file.read(head.data(), head.size());
  const std::string_view bytes(head.data(), static_cast<std::size_t>(file.gcount()));
  if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WAVE") return true;
  if (bytes.starts_with("OggS") || bytes.starts_with("ID3")) return true;
  // An MP3 without a tag starts with the eleven set bits of a frame header.
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xE0;
}

// Whether `value` reads as a value of the Tiled property type `type`; types the game does not read
// as numbers or flags always do.
bool parsesAs(const std::string& type, const std::string& value) {
  if (type == "int") {
    int number = 0;
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, number);
    return error == std::errc() && stop == end;
  }
  if (type == "float") {
    char* stop = nullptr;
    const double number = std::strtod(value.c_str(), &stop);
    return !value.empty() && *stop == '\0' && std::isfinite(number);
  }
  if (type == "bool") return value == "true" || value == "false";
  return true;
}

class ContentCheck {
 public:
  explicit ContentCheck(const fs::path& artDir) : resourceDirectory_(artDir.filename().string()) {
    rp::FileUtils& files = rp::FileUtils::shared();
    files.setRootDirectory(artDir.parent_path().string());
    files.setResourceDirectory(resourceDirectory_);
    // The game turns missing-file notices off too; each loader reports its own failures.
    files.setPopupNotify(false);
    prefix_ = (artDir.parent_path() / artDir.filename()).string() + "/";
    rp::setLogSink([this](const std::string& line) { pendingLog_.push_back(line); });
  }
  ~ContentCheck() {
    rp::resetLogSink();
    if (!storeDirectory_.empty()) {
      rp::SettingsStore::shared().close();
      std::error_code error;
      fs::remove_all(storeDirectory_, error);
    }
  }
  ContentCheck(const ContentCheck&) = delete;
  ContentCheck& operator=(const ContentCheck&) = delete;

  int run() {
    checkProfiles();
    if (app_) checkApp();
    checkCodeFiles();
    for (const rp::Texture2D* texture : rp::TextureCache::shared().allTextures()) {
      const std::string name = relative(texture->getSourcePath());
      loaded(name);
      if (texture->getPixelsWide() > kMaxTextureSide || texture->getPixelsHigh() > kMaxTextureSide) {
        problem(name, name + ": is " + std::to_string(texture->getPixelsWide()) + " x " +
                          std::to_string(texture->getPixelsHigh()) + " pixels; the phones the game runs on take "
                          "textures of at most " + std::to_string(kMaxTextureSide) + " x " +
                          std::to_string(kMaxTextureSide));
      }
    }
    return report();
  }

 private:
  struct Size {
    int width = 0;
    int height = 0;
  };

  std::string full(const std::string& name) const { return rp::FileUtils::shared().fullPathForFilename(name); }
  bool exists(const std::string& name) const { return rp::FileUtils::shared().fileExists(full(name)); }
  // Loaders name files by their full paths; the listing names them as the content does.
  std::string relative(std::string message) const {
    for (auto at = message.find(prefix_); at != std::string::npos; at = message.find(prefix_, at)) {
      message.erase(at, prefix_.size());
    }
    return message;
  }
  void loaded(const std::string& name) { checkedFiles_.insert(name); }

  void problem(const std::string& file, const std::string& line) {
    if (!printed_.insert(line).second) return;
    problems_.emplace_back(file, line);
    if (line.starts_with(file + ": ")) reportedTexts_.insert(line.substr(file.size() + 2));
  }

  // A file that is not there is the fault of whoever names it; the code when `referrer` is empty.
  void missing(const std::string& referrer, const std::string& subject, const std::string& what,
               const std::string& name) {
    missingFiles_.insert(name);
    if (referrer.empty()) {
      problem(name, name + ": is missing; the game loads this " + what + " by its name");
      return;
    }
    problem(referrer, referrer + ": " + (subject.empty() ? "" : subject + " ") + "names the missing " + what + " " +
                          quoted(name));
  }

  // A loader's message names the file it could not read; it is charged to that file, and to
  // `file` only when it names none inside the folder.
  void engineMessage(const std::string& file, const std::string& message) {
    const std::string line = relative(message);
    if (message.starts_with(prefix_)) {
      const std::string named = line.substr(0, line.find(':'));
      if (!missingFiles_.contains(named)) problem(named, line);
      return;
    }
    problem(file, line.starts_with(file + ":") ? line : file + ": " + line);
  }

  void flushLog(const std::string& file) {
    std::vector<std::string> lines;
    lines.swap(pendingLog_);
    for (const std::string& line : lines) {
      if (!line.starts_with(kAssertionLog)) engineMessage(file, line);
    }
  }

  void checkProfiles() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(full("profiles"), error)) {
      const std::string fileName = entry.path().filename().string();
      if (entry.is_regular_file() && fileName.ends_with(kProfileSuffix) && fileName.size() > kProfileSuffix.size()) {
        names.push_back(fileName.substr(0, fileName.size() - kProfileSuffix.size()));
      }
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) checkProfile(name);
    if (!exists(profileFile(kAppProfile))) missing("", "", "profile", profileFile(kAppProfile));
  }

  void checkProfile(const std::string& name) {
    const std::string file = profileFile(name);
    // The game empties the frame cache between levels, so a profile may only use frames of the
    // sheets it names itself.
    KITProfile::purge();
    loaded(file);
    std::string error;
    rp::RefPtr<rp::Ref> root = rp::Plist::readFile(full(file), &error);
    if (!root) {
      engineMessage(file, error);
      return;
    }
    auto* content = rp::as<rp::Dictionary>(root.get());
    if (!content || content->empty()) {
      problem(file, file + ": is no profile: its root must be a dictionary with entries");
      return;
    }
    if (const auto* sheets = content->objectForKeyAs<rp::Array>("spritesheets")) {
      for (const auto& sheet : *sheets) {
        const auto* sheetName = rp::as<rp::String>(sheet.get());
        if (!sheetName) continue;
        if (exists(sheetName->getText())) {
          loaded(sheetName->getText());
        } else {
          missing(file, "", "sprite sheet", sheetName->getText());
        }
      }
    }
    try {
      const KITProfile* profile = KITProfile::profileWithName(name);
      flushLog(file);
      if (!profile) problem(file, file + ": does not load as a profile");
    } catch (const KITContentError& failure) {
      flushLog(file);
      problem(file, file + ": " + relative(failure.what()));
    }
    if (const auto* sounds = content->objectForKeyAs<rp::Dictionary>("sounds")) {
      for (const auto& [key, value] : *sounds) checkSoundNames(value.get(), file, "sound " + quoted(key));
    }
    if (name == kAppProfile) {
      appContent_ = content;
      app_ = content->objectForKeyAs<rp::Dictionary>("attributes");
      if (!app_) problem(file, file + ": has no \"attributes\", so no level catalogue");
    }
  }

  void checkSound(const std::string& name, const std::string& referrer, const std::string& subject) {
    if (!exists(name)) {
      missing(referrer, subject, "sound", name);
      return;
    }
    loaded(name);
    if (!hasSoundSignature(full(name))) problem(name, name + ": is not a WAV, Ogg or MP3 file");
  }

  // The size of a decoded image; nothing when it is missing (charged to the referrer) or broken.
  std::optional<Size> checkImage(const std::string& name, const std::string& referrer, const std::string& subject,
                                 const std::string& what) {
    if (!exists(name)) {
      missing(referrer, subject, what, name);
      return std::nullopt;
    }
    return decodeImage(name);
  }

  // Each existing image is decoded once; a broken one is reported on itself.
  std::optional<Size> decodeImage(const std::string& name) {
    if (auto known = images_.find(name); known != images_.end()) return known->second;
    loaded(name);
    std::string error;
    std::optional<rp::Image> image = rp::Image::load(full(name), &error);
    std::optional<Size> size;
    if (image) {
      size = Size{image->getWidth(), image->getHeight()};
    } else {
      engineMessage(name, error);
    }
    images_.emplace(name, size);
    return size;
  }

  void checkApp() {
    const std::string file = profileFile(kAppProfile);
    checkCatalogue(file);
    if (const auto* hud = app_->objectForKeyAs<rp::Dictionary>("hud")) {
      for (const auto& [key, value] : *hud) {
        if (const auto* image = rp::as<rp::String>(value.get())) {
          checkImage(image->getText(), file, "\"hud\" entry " + quoted(key), "image");
        }
      }
    }
    for (const auto& [key, value] : *app_) {
      if (key == "player" || (key.ends_with(kProfileKeySuffix) && key.size() > kProfileKeySuffix.size())) {
        checkProfileNames(value.get(), file, key);
      }
    }
    if (const rp::Ref* music = app_->objectForKey("music")) {
      checkSoundNames(music, file, "\"music\"");
    } else {
      checkSound(kDefaultMusic, "", "");
    }
  }

  void checkProfileNames(const rp::Ref* value, const std::string& file, const std::string& key) {
    if (const auto* name = rp::as<rp::String>(value)) {
      if (!exists(profileFile(name->getText()))) {
        missing(file, "\"" + key + "\"", "profile", profileFile(name->getText()));
      }
    } else if (const auto* names = rp::as<rp::Array>(value)) {
      for (const auto& entry : *names) checkProfileNames(entry.get(), file, key);
    }
  }

  // A sound is one file or a list of files to choose from; entries that are no text are skipped.
  void checkSoundNames(const rp::Ref* value, const std::string& file, const std::string& subject) {
    if (const auto* name = rp::as<rp::String>(value)) checkSound(name->getText(), file, subject);
    if (const auto* names = rp::as<rp::Array>(value)) {
      for (const auto& entry : *names) {
        if (const auto* name = rp::as<rp::String>(entry.get())) checkSound(name->getText(), file, subject);
      }
    }
  }

  void checkCatalogue(const std::string& file) {
    const auto* levels = app_->objectForKeyAs<rp::Array>("levels");
    if (!levels || levels->count() < 2) {
      problem(file,
              file + ": has no level catalogue: \"levels\" must be an array with an entry for each level from 1 on");
      return;
    }
    std::map<std::string, std::size_t> levelNumbers;
    for (std::size_t number = 1; number < levels->count(); ++number) {
      const rp::Ref* entry = levels->objectAtIndex(number);
      const std::string where = "level " + std::to_string(number);
      const rp::String* map = catalogueInfo(entry, 0, 0);
      if (!map) {
        problem(file, file + ": " + where + " names no map");
        continue;
      }
      const std::string levelName = KITFilenameFromPath(map->getText());
      if (auto [known, added] = levelNumbers.emplace(levelName, number); !added) {
        problem(file, file + ": " + where + " has the level name " + quoted(levelName) + " of level " +
                          std::to_string(known->second) + "; level names identify levels and must be unique");
      }
      const std::size_t problemsBefore = problems_.size();
      const std::string mapPath = kAssetDirs[0] + ("/" + map->getText()) + ".tmx";
      const std::optional<int> terrainPoints = checkMap(mapPath, file, where);
      for (int index : {0, 1}) {
        const rp::String* background = catalogueInfo(entry, 1, index);
        if (background) {
          checkBackground(assetName(1, background->getText()), index == 0, file, where);
        } else if (index == 0) {
          problem(file, file + ": " + where + " names no background");
        }
      }
      if (terrainPoints.value_or(0) > 0) checkTerrain(catalogueInfo(entry, 2, 0), file, where);
      // A level whose own files have problems would only fail for them again.
      if (terrainPoints && problems_.size() == problemsBefore) buildLevel(static_cast<int>(number), mapPath);
    }
  }

  static std::string assetName(int kind, const std::string& info) { return kAssetDirs[kind] + ("/" + info) + ".jpg"; }

  // The map's terrain key points, which decide whether the level needs its terrain texture;
  // nothing when the map does not load.
  std::optional<int> checkMap(const std::string& path, const std::string& file, const std::string& where) {
    if (!exists(path)) {
      missing(file, where, "map", path);
      return std::nullopt;
    }
    loaded(path);
    std::string error;
    rp::RefPtr<rp::TMXMapInfo> map = rp::TMXMapInfo::createFromFile(full(path), &error);
    if (!map) {
      engineMessage(path, error);
      return std::nullopt;
    }
    checkTypedProperties(full(path));
    std::set<std::string> tilesetFiles;
    for (const auto& tileset : map->getTilesets()) {
      if (tileset->getSourcePath().empty()) continue;
      const std::string source = fs::path(tileset->getSourcePath()).lexically_normal().string();
      loaded(relative(source));
      if (tilesetFiles.insert(source).second) checkTypedProperties(source);
    }
    if (!rp::TMXTileAtlas::create(*map, &error)) engineMessage(path, error);
    if (const auto* music = map->getProperties()->objectForKeyAs<rp::String>("music")) {
      checkSound(music->getText(), path, "the \"music\" property");
    }
    int points = 0;
    for (const auto& layer : map->getLayers()) {
      if (!layer->getProperties()->objectForKey("terrain")) continue;
      for (std::uint32_t gid : layer->getTiles()) {
        const rp::Dictionary* tile = map->getPropertiesForGID(gid);
        if (tile && !stringValue(tile->objectForKey("terrain")).empty()) ++points;
      }
    }
    return points;
  }

  // Level `number` made from the map at `path` as the game layer makes it, with `number` as the
  // current level; a content error that stops it is the map's problem.
  void buildLevel(int number, const std::string& path) {
    LevelLayer* layer = gameLayer();
    if (!layer) return;
    LevelLayer::setCurrentLevel(number);
    try {
      rp::RefPtr<Level> level = rp::RefPtr<Level>::adopt(new Level(path.c_str()));
    } catch (const KITContentError& failure) {
      std::string message = relative(failure.what());
      if (message.starts_with(path + ": ")) message.erase(0, path.size() + 2);
      // A profile the level needs may have failed on its own already, with this same message.
      if (!reportedTexts_.contains(message)) problem(path, path + ": " + message);
    }
    // A level that builds may still log what it looked for and did without, as the game does.
    pendingLog_.clear();
    KITProfile::purge();
    rp::AutoreleasePool::shared().drain();
  }

  // The game layer that levels are made in, made on first use; null when the app profile does not
  // load, which its own check has reported.
  LevelLayer* gameLayer() {
    if (layerMade_) return layer_;
    layerMade_ = true;
    if (!useScratchStore()) return nullptr;
    try {
      layer_ = LevelLayer::Instance();
    } catch (const KITContentError&) {
      layer_ = nullptr;
    }
    pendingLog_.clear();
    // The layer points the game at its resource folder "art"; this folder may be named otherwise.
    rp::FileUtils::shared().setResourceDirectory(resourceDirectory_);
    return layer_;
  }

  // Levels read the current level from the settings store; a store of the check's own keeps the
  // player's progress out of it.
  bool useScratchStore() {
    std::string pattern = (fs::temp_directory_path() / "ridgeplay-check-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      problem("", "check: cannot make a temporary folder for the levels' settings store, so no level is built");
      return false;
    }
    storeDirectory_ = pattern;
    rp::SettingsStore::shared().setDataDirectory(storeDirectory_);
    return true;
  }

  // Tiled writes typed property values as text; one that is not of its type reaches the game as
  // some other value, which is worth a warning with the line to fix.
  void checkTypedProperties(const std::string& fullPath) {
    std::unique_ptr<rp::TMXDocument> document;
    try {
      document = rp::TMXDocument::load(fullPath);
    } catch (const rp::TMXError&) {
      // The map's reader has reported why it cannot be read.
      return;
    }
    const pugi::xml_node root = document->root(fs::path(fullPath).extension() == ".tsx" ? "tileset" : "map");
    const std::string file = relative(fullPath);
    for (const pugi::xpath_node& found : root.select_nodes("descendant-or-self::property[@type]")) {
      const pugi::xml_node property = found.node();
      const std::string type = property.attribute("type").value();
      const std::string value = property.attribute("value").value();
      if (parsesAs(type, value)) continue;
      warnings_.push_back(file + ":" + std::to_string(document->lineOf(property)) + ": warning: property " +
                          quoted(property.attribute("name").value()) + " of type " + type + " has the value " +
                          quoted(value) + ", which is not " + (type == "int" ? "an " : "a ") + type);
    }
  }

  // The level's own search: an animated background when the app profile's entry for the name (or
  // the name itself) is a pattern with a '*', else the still image, and for the first background
  // also the same name as a PNG.
  void checkBackground(const std::string& name, bool first, const std::string& file, const std::string& where) {
    std::string pattern = name;
    if (const auto* entry = app_->objectForKeyAs<rp::Dictionary>(name)) {
      if (const auto* fileName = entry->objectForKeyAs<rp::String>("filename")) pattern = fileName->getText();
    }
    std::vector<std::string> candidates;
    if (pattern.find('*') != std::string::npos) {
      int frames = 0;
      for (; frames < kMaxBackgroundFrames; ++frames) {
        const std::string frame = replaceFirst(pattern, "*", std::to_string(frames));
        if (!exists(frame) || !decodeImage(frame)) {
          if (frames == 0) candidates.push_back(frame);
          break;
        }
      }
      if (frames > 0) return;
    }
    candidates.push_back(name);
    if (first && name.find(".jpg") != std::string::npos)
      candidates.push_back(name.substr(0, name.find(".jpg")) + ".png");
    bool anyExists = false;
    for (const std::string& candidate : candidates) {
      if (!exists(candidate)) continue;
      anyExists = true;
      if (decodeImage(candidate)) return;
    }
    if (anyExists) return;
    std::string tried;
    for (const std::string& candidate : candidates) tried += (tried.empty() ? "" : ", ") + quoted(candidate);
    problem(file,
            file + ": " + where + " names the background " + quoted(name) + ", but no file of " + tried + " exists");
  }

  void checkTerrain(const rp::String* info, const std::string& file, const std::string& where) {
    if (!info) {
      problem(file, file + ": " + where + " has terrain in its map but names no terrain texture");
      return;
    }
    const std::string name = assetName(2, info->getText());
    const std::optional<Size> size = checkImage(name, file, where, "terrain texture");
    if (size && !(std::has_single_bit(static_cast<unsigned>(size->width)) &&
                  std::has_single_bit(static_cast<unsigned>(size->height)))) {
      problem(name, name + ": is " + std::to_string(size->width) + " x " + std::to_string(size->height) +
                        " pixels; a terrain texture repeats, so both sides must be powers of two");
    }
  }

  void checkCodeFiles() {
    for (const char* font : kFonts) checkFont(font);
    for (const char* sound : kCodeSounds) checkSound(sound, "", "");
    for (const char* format : kHoopImages) {
      for (int frame = 1;; ++frame) {
        const std::string name = replaceFirst(format, "%d", std::to_string(frame));
        if (!exists(name)) {
          if (frame == 1) missing("", "", "image", name);
          break;
        }
        if (!decodeImage(name)) break;
      }
    }
    checkImage(kIceBlockImage, "", "", "image");
  }

  void checkFont(const std::string& name) {
    if (!exists(name)) {
      missing("", "", "font", name);
      return;
    }
    loaded(name);
    std::string error;
    std::optional<std::string> text = rp::FileUtils::shared().readFile(full(name));
    rp::RefPtr<rp::BMFontConfiguration> font;
    if (text) font = rp::BMFontConfiguration::parse(*text, full(name), &error);
    if (!font) {
      engineMessage(name, text ? error : name + ": cannot be read");
      return;
    }
    for (const std::string& page : font->getPages()) checkImage(relative(page), name, "", "page image");
  }

  int report() const {
    std::set<std::string> faultyFiles;
    for (const auto& [file, line] : problems_) {
      faultyFiles.insert(file);
      std::cout << line << "\n";
    }
    for (const std::string& warning : warnings_) std::cout << warning << "\n";
    const std::string warned = warnings_.empty() ? "" : ", " + counted(warnings_.size(), "warning");
    if (problems_.empty()) {
      std::cout << "check: all content loads (" << counted(checkedFiles_.size(), "file") << ")" << warned << "\n";
      return 0;
    }
    std::cout << "check: " << counted(problems_.size(), "problem") << " in " << counted(faultyFiles.size(), "file")
              << warned << "\n";
    return 1;
  }

  static std::string counted(std::size_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
  }

  std::string resourceDirectory_;
  std::string prefix_;
  std::string storeDirectory_;
  bool layerMade_ = false;
  LevelLayer* layer_ = nullptr;
  std::vector<std::string> warnings_;
  std::vector<std::string> pendingLog_;
  std::vector<std::pair<std::string, std::string>> problems_;
  std::set<std::string> printed_;
  // What each problem says after its file's name.
  std::set<std::string> reportedTexts_;
  std::set<std::string> missingFiles_;
  std::set<std::string> checkedFiles_;
  std::map<std::string, std::optional<Size>> images_;
  // The app profile file, which holds `app_`.
  rp::RefPtr<rp::Dictionary> appContent_;
  rp::Dictionary* app_ = nullptr;
};

void checkFolder(const std::string& folder) {
  fs::path dir = fs::absolute(folder).lexically_normal();
  if (!dir.has_filename()) dir = dir.parent_path();
  std::error_code error;
  if (!fs::is_directory(dir, error) || !dir.has_filename()) {
    std::cerr << "ridgeplay-tool check: " << folder << " is not a content folder\n";
    ToolCommand::exitStatus() = 1;
    return;
  }
  ToolCommand::exitStatus() = ContentCheck(dir).run();
}

const ToolCommand registration([](CLI::App& app) {
  auto folder = std::make_shared<std::string>();
  CLI::App* command = app.add_subcommand(
      "check", "Load every file the content of an art folder names with the game's loaders and list each problem.");
  command->add_option("DIR", *folder, "the art folder (its parent is the game's root directory)")->required();
  command->callback([folder] { checkFolder(*folder); });
});

}  // namespace
}  // namespace rptool
