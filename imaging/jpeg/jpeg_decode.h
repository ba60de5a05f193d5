#pragma once
// JPEG decoding into rows ready for a 24-bit or 32-bit Windows DIB.
#include <cstddef>
#include <functional>
#include <string>

#include "base/error.h"
#include "imaging/decoded_image.h"

namespace ear {

// Why a decode was refused.
enum class JpegRefusal {
  Damaged,   // no JPEG, or one that is incomplete or corrupt
  TooLarge,  // more rows than this system's memory can address
  NoRoom,    // the target had no buffer for the picture
};

// The decoder's error: libjpeg's own words as its message (for the checker's reports), and the
// refusal that JpegLoadErrorText turns into the candidate's.
class JpegError : public Error {
 public:
  JpegError(JpegRefusal refusal, const std::string& detail) : Error("JPEG: " + detail), refusal_(refusal) {}
  JpegRefusal Refusal() const { return refusal_; }

 private:
  JpegRefusal refusal_;
};

// What the candidate is shown when the picture file cannot be decoded, worded as the size
// probe's messages: the file name, a line break, the reason (a damaged file reads as the
// probe's invalid JPG file).
std::string JpegLoadErrorText(const std::string& fileName, JpegRefusal refusal);

// Where DecodeJpegInto writes: asked once, with the picture's size and the row stride
// (padded to 4 bytes), for a top-down buffer of that many rows with zeroed padding; returns
// its first row, or null when there is none (the decode then fails).
using JpegRowTarget = std::function<unsigned char*(int width, int height, std::size_t stride)>;

// Decodes straight into the caller's buffer (a DIB section's bits), with no copy between.
// Throws as DecodeJpeg does; the buffer may then hold part of the picture.
void DecodeJpegInto(const unsigned char* data, std::size_t size, PixelLayout layout, const JpegRowTarget& target);

// Throws JpegError when the data is not a complete, valid JPEG (truncated and corrupt
// entropy data included) or cannot be held; an exception from the target passes through.
DecodedImage DecodeJpeg(const unsigned char* data, std::size_t size, PixelLayout layout = PixelLayout::Bgr24);

}  // namespace ear
