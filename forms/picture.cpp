/*
 * Holds one picture at a time, with kind_ saying which kind: an owned GDI bitmap, an owned icon,
 * or a painter callback with a size that draws on demand. Each Set method clears the old content,
 * records the new size and then fires onChange, even when the new content is null and the picture
 * ends up empty. Files, resources and JPEG bytes all end in SetBitmap or SetIcon. PrepareFile can
 * decode a JPEG early, so that a LoadFromFile of the same unchanged file skips decoding. Canvas
 * makes a memory DC with the bitmap selected only when first asked for it, and Image repaints its
 * control on every change.
 */
#include "forms/picture.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/error.h"
#include "base/file_win.h"
#include "base/gdi.h"
#include "base/sjis.h"
#include "base/system_error.h"
#include "imaging/jpeg/jpeg_decode.h"

namespace forms {

namespace gdi = ear::gdi;

Picture::~Picture() { Clear(); }

// Selects back the object the memory DC held before bitmap_, so the bitmap is no longer in a DC
// when it is later reset; does nothing when no canvas was made.
void Picture::ReleaseCanvas() {
  if (!canvas_) return;
  SelectObject(canvas_.Get(), canvasOld_);
  canvas_.Reset();
}

// Unlike the setters, fires no onChange; they call Changed themselves once the new content is in
// place.
void Picture::Clear() {
  ReleaseCanvas();
  bitmap_.Reset();
  icon_.Reset();
  painter_ = nullptr;
  kind_ = Kind::None;
  width_ = height_ = 0;
}

void Picture::Changed() {
  if (onChange) onChange();
}

void Picture::SetBitmap(HBITMAP bitmap) {
  Clear();
  if (bitmap) {
    BITMAP info{};
    GetObjectW(bitmap, sizeof(info), &info);
    bitmap_.Reset(bitmap);
    kind_ = Kind::Bitmap;
    width_ = info.bmWidth;
    // A top-down DIB reports a negative height, e.g. -100 for 100 rows; abs gives the row count.
    height_ = std::abs(info.bmHeight);
  }
  Changed();
}

void Picture::SetIcon(HICON icon) {
  Clear();
  if (icon) {
    ICONINFO info{};
    if (GetIconInfo(icon, &info)) {
      BITMAP bm{};
      GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bm), &bm);
      width_ = bm.bmWidth;
      // A monochrome icon has no colour bitmap and its mask holds two masks stacked, so a 32 x 64
      // mask means a 32 x 32 icon.
      height_ = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
      // GetIconInfo hands the caller new bitmaps; wrapping them here lets them go when the block
      // ends.
      gdi::Bitmap color(info.hbmColor), mask(info.hbmMask);  // copies made for us
    }
    icon_.Reset(icon);
    kind_ = Kind::Icon;
  }
  Changed();
}

void Picture::SetDrawn(int width, int height, Painter painter) {
  Clear();
  // An empty painter or a size below 1 leaves the picture empty, yet onChange still fires.
  if (painter && width > 0 && height > 0) {
    painter_ = std::move(painter);
    kind_ = Kind::Drawn;
    width_ = width;
    height_ = height;
  }
  Changed();
}

void Picture::NewBitmap(int width, int height, ear::PixelLayout layout) {
  // Sizes below 1 become 1, so a 0 x 0 request still yields a 1 x 1 bitmap; the depth is 8 bits
  // per byte of the layout's pixel.
  gdi::Dib dib = gdi::CreateDib(std::max(width, 1), std::max(height, 1), 8 * ear::BytesPerPixel(layout));
  if (!dib.bitmap) throw ear::Error("ビットマップを作成できません");
  // Every byte 0xFF makes every pixel white, row padding included; both factors are widened before
  // multiplying so a large stride times height cannot overflow int.
  std::fill_n(dib.bits, static_cast<size_t>(dib.stride) * static_cast<size_t>(dib.height), 0xFF);
  SetBitmap(dib.bitmap.Release());
}

namespace {

gdi::Bitmap DecodeJpegBitmap(const void* data, size_t size, ear::PixelLayout layout) {
  gdi::Dib dib;
  // The decoder reports the image size through this callback, which makes a DIB of that size and
  // returns its pixel memory for the decoded pixels to go into.
  ear::DecodeJpegInto(static_cast<const unsigned char*>(data), size, layout, [&dib, layout](int w, int h, std::size_t) {
    dib = gdi::CreateDib(w, h, 8 * ear::BytesPerPixel(layout));
    return dib.bits;
  });
  if (!dib.bitmap) throw ear::Error("ビットマップを作成できません");
  return std::move(dib.bitmap);
}

bool IsJpegExtension(const std::string& ext) { return ext == ".jpg" || ext == ".jpeg"; }

}  // namespace

void Picture::LoadFromJpeg(const void* data, size_t size, ear::PixelLayout layout) {
  // A decode error throws before SetBitmap, so a failed load leaves the current picture as it was.
  SetBitmap(DecodeJpegBitmap(data, size, layout).Release());
}

void Picture::PrepareFile(const std::string& path) {
  // Any earlier preparation is dropped first, so a failed or non-JPEG prepare leaves nothing for a
  // later load to take.
  prepared_.reset();
  if (!IsJpegExtension(ear::FileExtension(path))) return;
  std::optional<std::vector<unsigned char>> data = ear::ReadFileBytes(path, UINT64_MAX);
  if (!data) return;
  try {
    // Always Bgra32, the layout LoadFromFile's own decode uses by default, so a reused bitmap
    // matches a fresh decode.
    gdi::Bitmap bitmap = DecodeJpegBitmap(data->data(), data->size(), ear::PixelLayout::Bgra32);
    prepared_ = std::make_unique<Prepared>(Prepared{path, std::move(*data), std::move(bitmap)});
  } catch (const std::exception&) {
    // The load decodes it again and reports what is wrong, when it is asked for.
  }
}

void Picture::LoadFromFile(const std::string& path) {
  const std::string ext = ear::FileExtension(path);
  // Taken out of prepared_ at once: each load consumes the preparation whatever the outcome, and
  // an unused bitmap is freed when this returns.
  const std::unique_ptr<Prepared> prepared = std::move(prepared_);
  if (IsJpegExtension(ext)) {
    // Read again even when prepared, so a file changed since PrepareFile is compared byte for byte
    // and decoded afresh.
    const std::optional<std::vector<unsigned char>> data = ear::ReadFileBytes(path, UINT64_MAX);
    if (!data) ear::ThrowFileOpenError(path, GetLastError());
    // The same bytes decode to the same pixels: those decoded ahead serve.
    if (prepared && prepared->path == path && prepared->bytes == *data) {
      SetBitmap(prepared->bitmap.Release());
      return;
    }
    try {
      LoadFromJpeg(data->data(), data->size());
    } catch (const ear::JpegError& e) {
      throw ear::Error(ear::JpegLoadErrorText(path, e.Refusal()));
    }
  } else if (ext == ".bmp") {
    HANDLE h = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (!h) throw ear::Error("ビットマップ " + path + " を読み込めません");
    SetBitmap(static_cast<HBITMAP>(h));
  } else if (ext == ".ico") {
    HANDLE h = LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE);
    if (!h) throw ear::Error("アイコン " + path + " を読み込めません");
    SetIcon(static_cast<HICON>(h));
  } else {
    throw ear::Error("画像ファイルの拡張子 (" + ext + ") には対応していません");
  }
}

void Picture::LoadFromResource(const char* name, ear::PixelLayout layout) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(10));  // RT_RCDATA
  // Each step runs only if the one before succeeded, so any failure reaches the single not-found
  // error below.
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) throw ear::Error(std::string("リソース ") + name + " が見つかりません");
  LoadFromJpeg(data, SizeofResource(module, found), layout);
}

void Picture::Assign(const Picture& other) {
  if (&other == this) return;
  if (other.kind_ == Kind::Bitmap) {
    // A failed copy gives a null handle, which leaves this picture empty.
    SetBitmap(static_cast<HBITMAP>(CopyImage(other.bitmap_.Get(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  } else if (other.kind_ == Kind::Icon) {
    SetIcon(CopyIcon(other.icon_.Get()));
  } else if (other.kind_ == Kind::Drawn) {
    SetDrawn(other.width_, other.height_, other.painter_);
  } else {
    Clear();
    Changed();
  }
}

HDC Picture::Canvas() {
  if (kind_ == Kind::Drawn) {
    // Drawing on it from now on: the drawing becomes the bitmap it stands for. A copy of the
    // painter, so a bitmap that cannot be made leaves the drawing as it was.
    const Painter painter = painter_;
    // NewBitmap ends in SetBitmap, whose Clear resets painter_, hence the local copy; the nested
    // Canvas call then finds a Bitmap and returns its DC for the painter.
    NewBitmap(width_, height_, ear::PixelLayout::Bgra32);
    painter(Canvas());
  }
  if (kind_ != Kind::Bitmap) return nullptr;
  if (!canvas_) {
    canvas_ = gdi::MemoryDC(nullptr);
    canvasOld_ = SelectObject(canvas_.Get(), bitmap_.Get());
  }
  return canvas_.Get();
}

Image::Image() { picture.onChange = [this] { Invalidate(); }; }

Image::Image(WinControl* parent, const ControlArgs& control, const Args& args) : Image() {
  stretch = args.stretch;
  center = args.center;
  if (!args.resource.empty()) picture.LoadFromResource(args.resource.c_str(), args.bitmap24 ? ear::PixelLayout::Bgr24 : ear::PixelLayout::Bgra32);
  Init(parent, control);
}

void Picture::Draw(HDC dc, int x, int y) {
  if (kind_ == Kind::Bitmap) {
    BitBlt(dc, x, y, width_, height_, Canvas(), 0, 0, SRCCOPY);
  } else if (kind_ == Kind::Icon) {
    DrawIconEx(dc, x, y, icon_.Get(), 0, 0, 0, nullptr, DI_NORMAL);
  } else if (kind_ == Kind::Drawn) {
    const int saved = SaveDC(dc);
    // Clip to the picture's rectangle in the DC's current coordinates, then shift the origin: with
    // x = 10 the painter's logical 0 lands at 10. RestoreDC undoes both.
    IntersectClipRect(dc, x, y, x + width_, y + height_);
    OffsetWindowOrgEx(dc, -x, -y, nullptr);  // RestoreDC puts the origin back
    painter_(dc);
    RestoreDC(dc, saved);
  }
}

HDC Image::Canvas() {
  // None or Icon is replaced by a white bitmap of the control's size, dropping any icon; a Drawn
  // picture is kept for Picture::Canvas to convert.
  if (picture.GetKind() != Picture::Kind::Bitmap && picture.GetKind() != Picture::Kind::Drawn) {
    picture.NewBitmap(Width(), Height(), ear::PixelLayout::Bgra32);
  }
  return picture.Canvas();
}

bool Image::PaintsOpaquely(const RECT& r) const {
  // A bitmap or drawing shown unscaled at the corner: opaque where it lies inside the control.
  const Picture::Kind kind = picture.GetKind();
  if ((kind != Picture::Kind::Bitmap && kind != Picture::Kind::Drawn) || stretch || center) return false;
  // Control 100 x 80 with picture 120 x 50: right 100, bottom 50, so {0,0,100,50} is opaque and
  // {0,0,100,60} is not.
  const int right = std::min(Width(), picture.Width()), bottom = std::min(Height(), picture.Height());
  return r.left >= 0 && r.top >= 0 && r.right <= right && r.bottom <= bottom;
}

void Image::Paint(HDC dc) {
  if (picture.GetKind() == Picture::Kind::Bitmap && stretch) {
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, 0, 0, Width(), Height(), picture.Canvas(), 0, 0, picture.Width(), picture.Height(), SRCCOPY);
  } else if (picture.GetKind() == Picture::Kind::Icon) {
    picture.Draw(dc, 0, 0);
  } else {
    // A picture larger than the control gets a negative offset, e.g. control 100, picture 150: x =
    // -25, so the middle shows; for None, Draw paints nothing.
    const int x = center ? (Width() - picture.Width()) / 2 : 0;
    const int y = center ? (Height() - picture.Height()) / 2 : 0;
    picture.Draw(dc, x, y);
  }
}

}  // namespace forms
