/*
 * Moves an engine texture's pixels and sampling parameters into GL. prepare() is the entry for
 * engine textures: it returns at once when nothing changed, re-applies parameters when the stored
 * pixels still fit, and otherwise makes sure an image is loaded and hands it to uploadImage().
 * That method picks the storage size with storageSizeFor(), resamples when it differs from the
 * image, and uploads. Texture bindings and deletions go through the shared GLStateCache, and one
 * file-wide switch can force power-of-two storage for repeating textures.
 */
#include "render/GLTextureUploader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "render/GLHelpers.h"
#include "render/GLStateCache.h"
#include "render/TextureResampler.h"

namespace rp {
namespace {

// Shared by all uploads. Changing it does not touch textures already in GL; they follow it when
// prepare() next uploads them.
bool alwaysPowerOfTwo = false;

bool isRepeat(TexWrap wrap) { return wrap != TexWrap::ClampToEdge; }

bool needsPowerOfTwo(const TexParams& params) { return isRepeat(params.wrapS) || isRepeat(params.wrapT); }

// Neither filter reads mipmaps, so the single level that uploadImage defines is enough to sample
// from.
GLint glFilter(TexFilter filter) { return filter == TexFilter::Nearest ? GL_NEAREST : GL_LINEAR; }

GLint glWrap(TexWrap wrap) {
  switch (wrap) {
    case TexWrap::Repeat: return GL_REPEAT;
    case TexWrap::MirroredRepeat: return GL_MIRRORED_REPEAT;
    case TexWrap::ClampToEdge: break;
  }
  return GL_CLAMP_TO_EDGE;
}

bool npotRepeatInContext() { return !alwaysPowerOfTwo && supportsNpotRepeat(); }

// The largest power of two that is not above `limit`.
int powerOfTwoAtMost(int limit) {
  // Comparing with half the limit keeps the doubling from passing the limit or overflowing. For
  // 3000 it goes from 1024 to 2048 and stops, because 2048 is above 1500.
  int power = 1;
  while (power <= limit / 2) power *= 2;
  return power;
}

}  // namespace

void GLTextureUploader::setAlwaysPowerOfTwo(bool always) { alwaysPowerOfTwo = always; }

// Each side is worked out alone, so the proportions may change. With repeat, no support for it at
// other sizes and a limit of 4096, 100 × 300 becomes 128 × 512, and a side of 5000 would need 8192
// and gets 4096. When clamped, that side is cut to 4096 and the others stay as they are.
PixelSize GLTextureUploader::storageSizeFor(PixelSize content, const TexParams& params, int maxTextureSize,
                                            bool npotRepeatSupported) {
  // Keeps a non-positive limit from giving a real image a side of zero.
  int limit = std::max(1, maxTextureSize);
  bool powerOfTwo = needsPowerOfTwo(params) && !npotRepeatSupported;
  auto side = [&](int length) {
    if (length <= 0) return 0;
    int wanted = powerOfTwo ? nextPowerOfTwo(length) : length;
    if (wanted <= limit) return wanted;
    return powerOfTwo ? powerOfTwoAtMost(limit) : limit;
  };
  return {side(content.width), side(content.height)};
}

GLuint GLTextureUploader::prepare(Texture2D& texture) {
  if (!texture.isDirty() && !texture.isTexParametersDirty()) return texture.getName();

  GLuint name = texture.getName();
  PixelSize content{texture.getPixelsWide(), texture.getPixelsHigh()};
  const TexParams& params = texture.getTexParameters();
  // A parameter change alone keeps the storage unless the texture's size is one GL cannot repeat:
  // then going to or from a repeat mode changes what must be stored.
  bool storageMayChange = !(isPowerOfTwo(content.width) && isPowerOfTwo(content.height)) && !npotRepeatInContext();
  // With name 0 there is no GL texture to adjust, so the full upload follows. So it does for a 100
  // × 64 texture switched from clamp to repeat on plain GLES2, whose storage must become 128 × 64.
  if (!texture.isDirty() && name != 0 && !storageMayChange) {
    applyParams(name, params);
    texture.markUploaded(name);
    return name;
  }

  // A parameter change can also get here after the pixels have been let go, so they may have to be
  // read from the file again.
  if (!texture.hasImage()) {
    std::string error;
    if (!texture.reloadImage(&error)) {
      log("cannot upload texture %s: %s", texture.getSourcePath().c_str(), error.c_str());
      // Marked done anyway: without pixels a retry every frame would only repeat the message.
      texture.markUploaded(name);
      return name;
    }
  }
  name = uploadImage(name, texture.getImage(), params);
  texture.markUploaded(name);
  return name;
}

GLuint GLTextureUploader::uploadImage(GLuint name, const Image& image, const TexParams& params, PixelSize* storage) {
  PixelSize content{image.getWidth(), image.getHeight()};
  int limit = maxTextureSize();
  PixelSize stored = storageSizeFor(content, params, limit, npotRepeatInContext());
  if (storage) *storage = stored;

  const std::uint8_t* pixels = image.empty() ? nullptr : image.getData().data();
  // Declared outside the block because pixels may point into it until glTexImage2D has copied the
  // data.
  std::vector<std::uint8_t> resampled;
  if (pixels && !(stored == content)) {
    // Only shrinking is logged; growing to a power of two is the expected case and stays silent.
    if (stored.width < content.width || stored.height < content.height) {
      log("texture %dx%d exceeds the GL limit of %d and is scaled down to %dx%d", content.width, content.height, limit,
          stored.width, stored.height);
    }
    resampled = resampleImage(image, stored.width, stored.height, isRepeat(params.wrapS), isRepeat(params.wrapT));
    pixels = resampled.data();
  }

  if (name == 0) glGenTextures(1, &name);
  GLStateCache::shared().bindTexture2D(name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, stored.width, stored.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // Needed for a new texture too: GL's default minifying filter expects mipmaps, and without them
  // the texture would count as incomplete.
  applyParams(name, params);
  checkGLError("texture upload");
  return name;
}

void GLTextureUploader::applyParams(GLuint name, const TexParams& params) {
  GLStateCache::shared().bindTexture2D(name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter(params.minFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter(params.magFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, glWrap(params.wrapS));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, glWrap(params.wrapT));
}

void GLTextureUploader::release(Texture2D& texture) {
  // Goes through the cache so that no unit still records the deleted name; a texture that was not
  // uploaded has name 0, which the cache ignores.
  GLStateCache::shared().deleteTexture(texture.getName());
  texture.invalidate();
}

}  // namespace rp
