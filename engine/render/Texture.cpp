#include "render/Texture.h"

#include <SDL.h>

#include <algorithm>

#include "base/Log.h"
#include "render/PictureScaler.h"
#include "render/PngFile.h"
#include "render/Renderer.h"

namespace qe {

namespace {

// One counter serves all textures, so two uploads never share a number. The first result is 1,
// which leaves a texture's initial 0 to mean that nothing was uploaded yet.
std::uint64_t nextUploadVersion() {
    static std::uint64_t last = 0;
    return ++last;
}

// Every texture keeps its pixels in one format so drawing and read-back need no cases:
// ARGB8888, for which SDL's software renderer has fast tinted and blended copies.
SDL_Surface* toRgba(SDL_Surface* surface) {
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888)
        return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // Freed even when the conversion failed: the caller has given up its surface whatever comes
    // back, and must use only the result.
    SDL_FreeSurface(surface);
    return converted;
}

}  // namespace

Texture* Texture::createWithSurface(SDL_Surface* surface, const std::string& name) {
    if (!surface) {
        log("texture: no pixels for %s", name.c_str());
        return nullptr;
    }
    return make<Texture>(surface, name);
}

Texture* Texture::createWithFile(const std::string& fullPath, bool decodeAhead) {
    int width = 0, height = 0;
    if (!readPngSize(fullPath, width, height)) {
        log("texture: cannot load picture %s", fullPath.c_str());
        return nullptr;
    }
    return make<Texture>(&Texture::initWithFile, fullPath, width, height, decodeAhead);
}

bool Texture::initWithFile(const std::string& fullPath, int width, int height, bool decodeAhead) {
    name_ = fullPath;
    file_ = fullPath;
    width_ = width;
    height_ = height;
    scalesWithView_ = true;
    if (decodeAhead) {
        // Most likely drawn by the renderer that drew last, at its scale.
        decodingScale_ = Renderer::activePixelsPerPoint();
        decoding_ = PictureDecoder::start(fullPath, width, height, scaledSide(width, decodingScale_),
                                          scaledSide(height, decodingScale_));
    }
    return true;
}

// file_ stays empty here, which is what keeps releaseFilePixels from freeing pixels that no file
// could supply again.
bool Texture::init(SDL_Surface* surface, const std::string& name) {
    name_ = name;
    surface_ = toRgba(surface);
    if (!surface_) {
        log("texture: cannot convert the pixels of %s: %s", name.c_str(), SDL_GetError());
        return false;
    }
    width_ = surface_->w;
    height_ = surface_->h;
    return true;
}

Texture::~Texture() {
    dropUpload();
    if (surface_)
        SDL_FreeSurface(surface_);
}

void Texture::setSurface(SDL_Surface* surface, const std::string& file) {
    if (!surface)
        return;
    decoding_.reset();  // the new pixels stand in for the first decode's
    unreadable_ = false;
    ++pixelChanges_;
    file_ = file;
    SDL_Surface* rgba = toRgba(surface);
    if (!rgba) {
        log("texture: cannot convert the new pixels of %s: %s", name_.c_str(), SDL_GetError());
        return;
    }
    if (surface_)
        SDL_FreeSurface(surface_);
    surface_ = rgba;
    // A same-sized upload can be refreshed in place; any other size needs a new texture.
    if (upload_ && (rgba->w != width_ || rgba->h != height_))
        dropUpload();
    width_ = rgba->w;
    height_ = rgba->h;
    uploadStale_ = true;
    uploadFailed_ = false;
}

void Texture::setSmooth(bool smooth) {
    if (smooth == smooth_)
        return;
    smooth_ = smooth;
    ++pixelChanges_;
    if (upload_) {
        uploadedTo_->textureChanging(this);
        SDL_SetTextureScaleMode(upload_, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        uploadVersion_ = nextUploadVersion();
    }
}

SDL_Texture* Texture::sdlTextureFor(Renderer& renderer, float drawnScale) const {
    if (uploadedTo_ && uploadedTo_ != &renderer)
        dropUpload();
    const float view = scalesWithView_ ? renderer.pixelsPerPoint() : 1.0f;
    float scale = view;
    if (scalesWithView_) {
        if (upload_ && uploadView_ != view)
            drawnScale_ = 0;  // a new window scale: sizes drawn at before say nothing
        drawnScale_ = std::max(drawnScale_, drawnScale);
        scale = std::clamp(drawnScale_, view, std::max(1.0f, view));
        // A draw a little larger than the upload (an animation's step) is not worth reading
        // the picture again: only a pixel more and a few hundredths are.
        const bool worth = (scale - uploadScale_) * static_cast<float>(std::max(width_, height_)) > 1 &&
                           scale > uploadScale_ * 1.02f;
        if (upload_ && uploadView_ == view && !worth)
            scale = uploadScale_;
    }
    if (upload_ && !uploadStale_ && scale == uploadScale_)
        return upload_;
    if (!upload_ && uploadFailed_)
        return nullptr;
    bool made = false;
    if (scaledSide(width_, scale) == width_ && scaledSide(height_, scale) == height_) {
        made = havePixels() && upload(renderer, surface_->pixels, surface_->pitch, width_, height_);
    } else {
        PngPixels scaled;
        made = resampledPixels(scale, scaled) &&
               upload(renderer, scaled.pixels, scaled.width * 4, scaled.width, scaled.height);
    }
    if (!made)
        return upload_;  // an upload made for another scale still draws, resampled as it goes
    uploadScale_ = scale;
    uploadView_ = view;
    releaseFilePixels();
    return upload_;
}

SDL_Texture* Texture::upload(Renderer& renderer, const void* pixels, int pitch, int width, int height) const {
    // A same-sized upload is refreshed in place; any other size needs a new texture.
    if (upload_ && (width != uploadWidth_ || height != uploadHeight_))
        dropUpload();
    if (upload_) {
        // A draw of the old pixels may still be waiting in the renderer's frame.
        renderer.textureChanging(this);
        SDL_UpdateTexture(upload_, nullptr, pixels, pitch);
        uploadStale_ = false;
        uploadVersion_ = nextUploadVersion();
        return upload_;
    }
    // Not SDL_CreateTextureFromSurface: the pixels are in the one format textures use, and it
    // would need a surface around them. A software renderer's textures are made to be locked,
    // which costs it nothing and lets it read their texels (for tinted copies).
    upload_ = SDL_CreateTexture(
        renderer.sdlRenderer(), SDL_PIXELFORMAT_ARGB8888,
        renderer.isSoftware() ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
    if (!upload_ || SDL_UpdateTexture(upload_, nullptr, pixels, pitch) != 0) {
        uploadFailed_ = true;
        log("texture: cannot upload %s: %s", name_.c_str(), SDL_GetError());
        if (upload_)
            SDL_DestroyTexture(upload_);
        upload_ = nullptr;
        return nullptr;
    }
    SDL_SetTextureBlendMode(upload_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(upload_, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    uploadedTo_ = &renderer;
    uploadWidth_ = width;
    uploadHeight_ = height;
    uploadStale_ = false;
    uploadVersion_ = nextUploadVersion();
    renderer.textureUploaded(this);
    return upload_;
}

bool Texture::resampledPixels(float scale, PngPixels& out) const {
    const int w = scaledSide(width_, scale), h = scaledSide(height_, scale);
    if (!surface_ && decoding_ && decodingScale_ == scale && !unreadable_) {
        PngPixels decoded = PictureDecoder::finish(*decoding_);
        decoding_.reset();
        if (decoded.pixels && (decoded.width != w || decoded.height != h))
            decoded = PngPixels();  // resampled to another size after all: read again below
        else if (!accept(decoded))
            return false;
        if (decoded.pixels) {
            out = std::move(decoded);
            return true;
        }
    }
    if (!havePixels())
        return false;
    out = scalePicture(surface_->pixels, width_, height_, surface_->pitch, w, h);
    if (!out.pixels) {
        log("texture: %s (%s)", out.error.c_str(), name_.c_str());
        return false;
    }
    return true;
}

// Pixels read back for this call stay in memory until the next upload. That upload, setSurface or
// the texture's end makes the returned pointer invalid.
SDL_Surface* Texture::surface() const {
    havePixels();
    return surface_;
}

bool Texture::releaseDecodedAhead() const {
    if (!decoding_)
        return false;
    decoding_.reset();
    return true;
}

void Texture::releaseFilePixels() const {
    if (file_.empty() || !surface_)
        return;
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

bool Texture::havePixels() const {
    if (surface_)
        return true;
    if (file_.empty() || unreadable_)
        return false;
    PngPixels decoded;
    if (decoding_) {
        decoded = PictureDecoder::finish(*decoding_);
        decoding_.reset();
    }
    // The first decode may have resampled for another scale: these must be the picture's own.
    if (!decoded.pixels || decoded.width != width_ || decoded.height != height_)
        decoded = decodePngFile(file_, width_, height_);
    if (!accept(decoded))
        return false;
    SDL_Surface* pixels = surfaceOfPixels(decoded);
    if (!pixels) {
        log("png: %s", decoded.error.c_str());
        log("texture: cannot read picture %s; it is not drawn", file_.c_str());
        unreadable_ = true;
        return false;
    }
    surface_ = pixels;
    return true;
}

bool Texture::accept(PngPixels& decoded) const {
    if (!decoded.error.empty())
        log("png: %s", decoded.error.c_str());  // the failure, or a warning beside the pixels
    if (decoded.pixels)
        return true;
    // Logged once: the picture is not read again until it gets new pixels.
    log("texture: cannot read picture %s; it is not drawn", file_.c_str());
    unreadable_ = true;
    return false;
}

// Unlike dropUpload, this does not call back into the renderer. It must run before
// SDL_DestroyRenderer, which frees the renderer's textures itself.
void Texture::forgetUpload(const Renderer& renderer) const {
    if (uploadedTo_ != &renderer)
        return;
    if (upload_)
        SDL_DestroyTexture(upload_);
    upload_ = nullptr;
    uploadedTo_ = nullptr;
}

void Texture::dropUpload() const {
    if (!uploadedTo_)
        return;
    uploadedTo_->textureDropped(this);
    if (upload_)
        SDL_DestroyTexture(upload_);
    upload_ = nullptr;
    uploadedTo_ = nullptr;
}

}  // namespace qe
