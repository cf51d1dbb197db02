#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/sprites/Image.h"

namespace rp {

enum class TexFilter { Linear, Nearest };
enum class TexWrap { ClampToEdge, Repeat, MirroredRepeat };

// How the renderer samples a texture. GLES 2 only repeats power-of-two textures; a repeat mode on
// any other size is kept here as asked, and the renderer decides (see Texture2D::isPowerOfTwo).
struct TexParams {
  TexFilter minFilter = TexFilter::Linear;
  TexFilter magFilter = TexFilter::Linear;
  TexWrap wrapS = TexWrap::ClampToEdge;
  TexWrap wrapT = TexWrap::ClampToEdge;

  constexpr bool operator==(const TexParams&) const = default;
};

// The CPU side of a texture: its pixels until the renderer has uploaded them, its size and sampling
// parameters, and the slot for the GL name. A texture read from a file remembers the file, so that
// after the GL surface is lost the pixels can be read again and uploaded anew.
//
// Renderer protocol: upload when isDirty() (pixels and parameters), else re-apply the parameters
// when isTexParametersDirty(); either way finish with markUploaded(name). When the surface is
// re-created, invalidate() forgets the dead GL name and asks for a fresh upload.
class Texture2D final : public Ref {
 public:
  // `contentScale` is pixels per point (1 unless a high-resolution file stands in for a normal one);
  // values that are not positive count as 1.
  static Texture2D* create(Image image, std::string sourcePath = {}, float contentScale = 1);
  Texture2D(Image image, std::string sourcePath, float contentScale = 1);

  int getPixelsWide() const { return pixelsWide_; }
  int getPixelsHigh() const { return pixelsHigh_; }
  Size getContentSizeInPixels() const { return {float(pixelsWide_), float(pixelsHigh_)}; }
  // In points: the pixel size divided by the content scale.
  Size getContentSize() const { return {pixelsWide_ / contentScale_, pixelsHigh_ / contentScale_}; }
  float getContentScale() const { return contentScale_; }
  // The full path the pixels came from; empty for a texture made from pixels in memory.
  const std::string& getSourcePath() const { return sourcePath_; }
  bool isPowerOfTwo() const;

  // Whether the pixels are in memory; after releaseImage they are not until reloadImage.
  bool hasImage() const { return !image_.empty(); }
  const Image& getImage() const { return image_; }
  // Frees the pixels once uploaded. Only a texture with a source file lets go of them, because
  // nothing else could give them back; returns whether they were freed.
  bool releaseImage();
  // Reads the pixels again from the source file (premultiplied again when the texture was) and
  // marks the texture dirty. A file that is gone, broken or of another size leaves the texture
  // without pixels and returns false with `error` naming the file.
  bool reloadImage(std::string* error = nullptr);

  bool hasPremultipliedAlpha() const { return premultiplied_; }
  // Premultiplies the pixels now and after every reload.
  void premultiplyAlpha();

  const TexParams& getTexParameters() const { return params_; }
  void setTexParameters(const TexParams& params);
  // Nearest filtering for pixel art; wrap modes stay.
  void setAliasTexParameters();
  // Linear filtering; wrap modes stay.
  void setAntiAliasTexParameters();

  // The GL name, 0 while not uploaded.
  unsigned getName() const { return name_; }
  bool isDirty() const { return dirty_; }
  bool isTexParametersDirty() const { return parametersDirty_; }
  void markUploaded(unsigned name);
  void invalidate();

 private:
  Image image_;
  std::string sourcePath_;
  int pixelsWide_ = 0;
  int pixelsHigh_ = 0;
  float contentScale_ = 1;
  TexParams params_;
  unsigned name_ = 0;
  bool dirty_ = true;
  bool parametersDirty_ = true;
  bool premultiplied_ = false;
};

}  // namespace rp
