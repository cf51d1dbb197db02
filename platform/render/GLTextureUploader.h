#pragma once

#include <GLES2/gl2.h>

#include "engine/sprites/Image.h"
#include "engine/sprites/Texture2D.h"
#include "render/PixelSize.h"

namespace rp {

// Turns the CPU textures of the engine into GL textures, following Texture2D's renderer protocol.
// Pixel rows go up top first, so texture coordinate v = 0 is the image's top row.
//
// Plain GLES2 cannot repeat a texture whose sides are not powers of two: it samples as black. When a
// texture asks for a repeat mode and the context lacks that support (or setAlwaysPowerOfTwo(true)
// says to behave as if it did), its pixels are resampled up to the next power of two on each side
// at upload time. The texture's content size stays the image's own and coordinates 0 … 1 still
// span the whole image, so coordinates computed as position ÷ image size repeat once per image
// width whatever the storage. The same resampling scales down images beyond GL_MAX_TEXTURE_SIZE.
//
// Everything but the pure storageSizeFor needs a current context.
class GLTextureUploader {
 public:
  // For tests, and for matching on a capable desktop context what plain GLES2 devices do.
  static void setAlwaysPowerOfTwo(bool always);

  // The storage a GL texture gets for an image of `content` pixels sampled with `params`, given the
  // context's limit and whether it repeats textures of any size.
  static PixelSize storageSizeFor(PixelSize content, const TexParams& params, int maxTextureSize,
                                  bool npotRepeatSupported);

  // Brings the GL texture of `texture` up to date: uploads its pixels when it is dirty (reading them
  // again from its file when it has let go of them), re-applies its parameters when only those
  // changed (uploading again when the storage must change), and marks it uploaded. Returns the GL
  // name; 0 when there are no pixels to be had, which is logged with the file name.
  static GLuint prepare(Texture2D& texture);

  // Fills GL texture `name` (0 makes a new one) with `image` under `params`, resampled as above;
  // returns the name and, in `storage` when given, the size GL holds.
  static GLuint uploadImage(GLuint name, const Image& image, const TexParams& params, PixelSize* storage = nullptr);
  static void applyParams(GLuint name, const TexParams& params);

  // Deletes the GL texture of `texture` and marks it for a fresh upload.
  static void release(Texture2D& texture);
};

}  // namespace rp
