// What stands in for a device context (HDC): a 32-bit raster that the
// container owns and lends to a control for one draw call.
//
// Pixels are 32-bit native-endian 0xAARRGGBB, rows top to bottom, `stride`
// bytes apart: the memory layout of QImage::Format_ARGB32_Premultiplied
// (format SURFACE_ARGB32_PREMULTIPLIED) or QImage::Format_RGB32 (SURFACE_RGB32,
// alpha always 0xFF). A Qt host wraps its QImage without copying:
//
//   DRAWSURFACE s = com::surfaceOf(image.bits(), image.width(), image.height(),
//                                  image.bytesPerLine(), SURFACE_ARGB32_PREMULTIPLIED);
//
// and a control draws with QImage(s.bits, s.width, s.height, s.stride, fmt)
// and a QPainter over it, or, when the host passes one, with the QPainter in
// `painter` that is already active on that raster (same pixels; use it to keep
// the host's clipping). A client without Qt fills the struct by hand. A
// host painting straight onto a widget may pass only `painter` (bits null,
// width/height the device size); a control that must read pixels then
// draws into a raster of its own and paints that through the painter.
#pragma once

#include "com/types.h"

constexpr DWORD SURFACE_ARGB32_PREMULTIPLIED = 1;
constexpr DWORD SURFACE_RGB32 = 2;

struct DRAWSURFACE {
    DWORD cbSize;  // sizeof(DRAWSURFACE)
    DWORD format;  // SURFACE_*
    BYTE* bits;    // the top-left pixel
    LONG width;    // pixels
    LONG height;   // pixels
    LONG stride;   // bytes from one row to the next
    RECT clip;     // the part the control may change (device pixels)
    void* painter; // optional QPainter* active on this raster; null otherwise
};
using HDC = DRAWSURFACE*;

struct HFONT__;
using HFONT = HFONT__*; // not produced on this platform: IFont::get_hFont answers E_NOTIMPL

namespace com {
inline DRAWSURFACE surfaceOf(void* bits, LONG width, LONG height, LONG stride,
                             DWORD format = SURFACE_ARGB32_PREMULTIPLIED, void* painter = nullptr)
{
    return DRAWSURFACE{sizeof(DRAWSURFACE),       format, static_cast<BYTE*>(bits), width, height, stride,
                       RECT{0, 0, width, height}, painter};
}
} // namespace com
