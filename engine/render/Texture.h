// A picture in memory, drawable by any Renderer.
//
// The upload happens on first draw with each renderer. The decoded pixels (straight alpha,
// ARGB8888) are kept so the texture can be uploaded again when the renderer is swapped (the
// window is recreated, a test switches to an offscreen renderer), except those of a picture
// read from a file: once uploaded, the renderer's copy is the only one in memory, and the
// file is read again when the pixels are needed (another renderer, a lost upload, a new
// scale, surface()).
//
// A picture read from a file is drawn in view points, one point a pixel of the picture. A
// renderer that maps a point to another number of output pixels (a window smaller or larger
// than the view) gets the picture resampled once to that scale as its upload, so drawing it
// at its own size is a plain copy. A picture drawn larger (a node scaled up) is resampled
// again to the largest size it is drawn at, never beyond its own pixels in a window smaller
// than the view, so it is never enlarged from a reduced copy; and again when the window's
// scale changes. Textures made from pixels in memory are uploaded as they are (text is laid
// out at the output's scale already).
//
// A texture made from a file knows its size from the file's header at once; its pixels are
// decoded (and resampled to the scale of the renderer drawing last) on a worker
// (PictureDecoder) meanwhile, or for a picture that may never show read when first needed,
// and taken over then.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Geometry.h"
#include "base/Ref.h"
#include "render/PictureDecoder.h"

struct SDL_Surface;
struct SDL_Texture;

namespace qe {

class Renderer;

class Texture : public Ref {
public:
    // A texture over `surface`, which it takes over (converted to RGBA when needed).
    // Autoreleased; null, with a log line, when `surface` is null or cannot be converted.
    static Texture* createWithSurface(SDL_Surface* surface, const std::string& name);
    // A PNG file's picture, its size read from the header. With `decodeAhead` the pixels are
    // decoded in the background from now on; without, when first needed (a picture that may
    // never show). Autoreleased; null, with a log line, when the file is missing, is no PNG
    // or declares too large a size. A file damaged past its header gives a texture that
    // says so in one log line when first needed and is never drawn. Use TextureCache for
    // game pictures.
    static Texture* createWithFile(const std::string& fullPath, bool decodeAhead = true);

    // Replaces the pixels (taking `surface` over); the next draw uploads them again. `file`
    // names the PNG file they were read from, which lets the texture let them go once
    // uploaded; without one they are kept.
    void setSurface(SDL_Surface* surface, const std::string& file = {});

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    Size pixelSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    // The file path, or the name given at creation.
    const std::string& name() const { return name_; }
    // The pixels (ARGB8888, straight alpha), read from the file again when they were let
    // go; owned by the texture. Null when that read fails (logged).
    SDL_Surface* surface() const;
    // Whether the decoded pixels are in memory now (false once a file's are let go).
    bool holdsPixels() const { return surface_ != nullptr; }
    // Lets go of the pixels decoded in the background that no draw has taken yet (a picture
    // not shown so far), or stops that decode; the file is read when they are first needed.
    // Returns whether there were any.
    bool releaseDecodedAhead() const;
    // Bilinear filtering when drawn scaled (default); off gives exact pixels for text.
    void setSmooth(bool smooth);
    bool smooth() const { return smooth_; }

    // The SDL texture for `renderer`, uploading the pixels on first use or after a change.
    // `drawnScale` is the output pixels a pixel of the picture covers in the draw at hand:
    // a picture from a file is resampled to the largest scale it is drawn at, from the
    // renderer's own up to the picture's own pixels. Null when the upload fails (logged
    // once). For renderers only.
    SDL_Texture* sdlTextureFor(Renderer& renderer, float drawnScale = 0) const;
    // The upload's size in texels (valid after sdlTextureFor()): the picture's own size, or
    // that size resampled to the renderer's scale.
    int uploadWidth() const { return uploadWidth_; }
    int uploadHeight() const { return uploadHeight_; }
    // Whether the upload is the picture resampled (its texels are output pixels, not
    // picture pixels).
    bool uploadResampled() const { return uploadWidth_ != width_ || uploadHeight_ != height_; }
    // Called by a renderer that is going away: forget its upload.
    void forgetUpload(const Renderer& renderer) const;
    // Changes whenever the pixels or the filtering the upload draws with change; never the
    // same for two uploads, so a renderer can tell a frame's draws from the last frame's.
    std::uint64_t uploadVersion() const { return uploadVersion_; }
    // Counts the changes of any texture's pixels or filtering (setSurface(), setSmooth()):
    // what a node draws can change through its texture without the node changing.
    static std::uint64_t pixelChanges() { return pixelChanges_; }

    Texture() = default;
    bool init(SDL_Surface* surface, const std::string& name);
    // A picture of a file whose header said `width` x `height` (see createWithFile).
    bool initWithFile(const std::string& fullPath, int width, int height, bool decodeAhead);

protected:
    ~Texture() override;

private:
    void dropUpload() const;
    // Lets the pixels go when they came from a file (the upload holds them now).
    void releaseFilePixels() const;
    // The pixels in memory: the background decode's, or the file read now; false when they
    // cannot be had (logged once).
    bool havePixels() const;
    // Takes `decoded` (logging its warning or failure); false, and the picture marked
    // unreadable, when it holds no pixels.
    bool accept(PngPixels& decoded) const;
    // The pixels resampled for `scale` output pixels a point: the background decode's when
    // it resampled to that scale, else the pixels in memory resampled now.
    bool resampledPixels(float scale, PngPixels& out) const;
    // Makes or refreshes the upload for `renderer` from `pixels` (`width` x `height`).
    SDL_Texture* upload(Renderer& renderer, const void* pixels, int pitch, int width, int height) const;

    mutable SDL_Surface* surface_ = nullptr;
    std::string name_;
    std::string file_;  // the PNG file the pixels come from; empty when they are only in memory
    mutable std::shared_ptr<PictureDecoder::Job> decoding_;  // the first decode, until taken
    int width_ = 0;
    int height_ = 0;
    bool scalesWithView_ = false;  // a picture from a file: its pixels are view points
    float decodingScale_ = 1;      // the scale the background decode resamples to
    bool smooth_ = true;
    mutable Renderer* uploadedTo_ = nullptr;
    mutable SDL_Texture* upload_ = nullptr;
    mutable float uploadScale_ = 1;  // output pixels a picture pixel the upload was made for
    mutable float uploadView_ = 1;   // the renderer's scale then
    mutable float drawnScale_ = 0;   // the largest scale drawn at since the renderer's scale changed
    mutable int uploadWidth_ = 0;
    mutable int uploadHeight_ = 0;
    mutable bool uploadStale_ = false;
    mutable bool uploadFailed_ = false;
    mutable bool unreadable_ = false;  // reading the file failed: not drawn until setSurface()
    mutable std::uint64_t uploadVersion_ = 0;
    static inline std::uint64_t pixelChanges_ = 0;
};

}  // namespace qe
