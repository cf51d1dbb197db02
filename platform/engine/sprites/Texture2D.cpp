/*
 * Holds a texture's pixels and state for the renderer without making any GL call itself. New
 * pixels or premultiplying set dirty_, changed sampling parameters set parametersDirty_, and
 * markUploaded() clears both. The size is taken once from the first image and stays, so it is
 * still known after the pixels are released and a reload is checked against it.
 */
#include "engine/sprites/Texture2D.h"

namespace rp {
namespace {

// A power of two has one bit set, so 64 & 63 is 0 while 96 & 95 is 64. Zero would pass that test
// and is excluded first.
bool isPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

}  // namespace

Texture2D* Texture2D::create(Image image, std::string sourcePath, float contentScale) {
  return autoreleased(new Texture2D(std::move(image), std::move(sourcePath), contentScale));
}

// Size and alpha state are read from the member image_, since the parameter has been moved from;
// image_ must stay declared before them.
Texture2D::Texture2D(Image image, std::string sourcePath, float contentScale)
    : image_(std::move(image)),
      sourcePath_(std::move(sourcePath)),
      pixelsWide_(image_.getWidth()),
      pixelsHigh_(image_.getHeight()),
      contentScale_(contentScale > 0 ? contentScale : 1),
      premultiplied_(image_.isPremultiplied()) {}

bool Texture2D::isPowerOfTwo() const { return rp::isPowerOfTwo(pixelsWide_) && rp::isPowerOfTwo(pixelsHigh_); }

bool Texture2D::releaseImage() {
  if (sourcePath_.empty() || !hasImage()) return false;
  image_ = Image();
  return true;
}

bool Texture2D::reloadImage(std::string* error) {
  image_ = Image();
  dirty_ = true;
  if (sourcePath_.empty()) {
    if (error) *error = "texture without a source file cannot be reloaded";
    return false;
  }
  std::optional<Image> loaded = Image::load(sourcePath_, error);
  if (!loaded) return false;
  if (loaded->getWidth() != pixelsWide_ || loaded->getHeight() != pixelsHigh_) {
    if (error) {
      *error = sourcePath_ + ": size changed from " + std::to_string(pixelsWide_) + "x" + std::to_string(pixelsHigh_) +
               " to " + std::to_string(loaded->getWidth()) + "x" + std::to_string(loaded->getHeight());
    }
    return false;
  }
  image_ = std::move(*loaded);
  if (premultiplied_) image_.premultiplyAlpha();
  return true;
}

void Texture2D::premultiplyAlpha() {
  if (premultiplied_) return;
  image_.premultiplyAlpha();
  premultiplied_ = true;
  dirty_ = true;
}

void Texture2D::setTexParameters(const TexParams& params) {
  // Setting equal parameters again costs the renderer nothing.
  if (params == params_) return;
  params_ = params;
  parametersDirty_ = true;
}

void Texture2D::setAliasTexParameters() {
  TexParams params = params_;
  params.minFilter = TexFilter::Nearest;
  params.magFilter = TexFilter::Nearest;
  setTexParameters(params);
}

void Texture2D::setAntiAliasTexParameters() {
  TexParams params = params_;
  params.minFilter = TexFilter::Linear;
  params.magFilter = TexFilter::Linear;
  setTexParameters(params);
}

void Texture2D::markUploaded(unsigned name) {
  name_ = name;
  dirty_ = false;
  parametersDirty_ = false;
}

// Pixels are not touched here; a texture that released them also needs reloadImage() before it can
// be uploaded.
void Texture2D::invalidate() {
  name_ = 0;
  dirty_ = true;
  parametersDirty_ = true;
}

}  // namespace rp
