// A memory stream and checked little-endian reading and writing on any
// IStream, for the persistence code of the font object and the controls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "com/persist.h"
#include "com/ptr.h"

// A growable memory stream holding a copy of pInit (may be null); the
// caller owns the returned reference. As documented for SHCreateMemStream,
// a short Read returns S_FALSE.
COM_API IStream* SHCreateMemStream(const BYTE* pInit, UINT cbInit);

// The class identifier written before an object's data (16 bytes).
COM_API HRESULT WriteClassStm(IStream* pStm, REFCLSID rclsid);
COM_API HRESULT ReadClassStm(IStream* pStm, CLSID* pclsid);
// WriteClassStm + IPersistStream(Init)::Save, and the reverse: read the
// class identifier, create the object (the standard font object needs no
// registry), Load it.
COM_API HRESULT OleSaveToStream(IPersistStream* pPStm, IStream* pStm);
COM_API HRESULT OleLoadFromStream(IStream* pStm, REFIID iidInterface, void** ppvObj);

namespace com {

ComPtr<IStream> memoryStream(const std::vector<std::uint8_t>& initial = {});
// The whole content of a stream (position restored).
std::vector<std::uint8_t> streamBytes(IStream* s);
// Current position; -1 on failure.
std::int64_t streamPosition(IStream* s);
HRESULT seekTo(IStream* s, std::uint64_t pos);

// Reads exactly n bytes or fails with STG_E_READFAULT (the position may then
// have moved).
HRESULT readExact(IStream* s, void* buf, ULONG n);
HRESULT writeAll(IStream* s, const void* buf, ULONG n);

HRESULT readU8(IStream* s, std::uint8_t& v);
HRESULT readU16(IStream* s, std::uint16_t& v);
HRESULT readU32(IStream* s, std::uint32_t& v);
HRESULT readI16(IStream* s, std::int16_t& v);
HRESULT readI32(IStream* s, std::int32_t& v);
HRESULT readGuid(IStream* s, GUID& g);
HRESULT writeU8(IStream* s, std::uint8_t v);
HRESULT writeU16(IStream* s, std::uint16_t v);
HRESULT writeU32(IStream* s, std::uint32_t v);
inline HRESULT writeI16(IStream* s, std::int16_t v) { return writeU16(s, static_cast<std::uint16_t>(v)); }
inline HRESULT writeI32(IStream* s, std::int32_t v) { return writeU32(s, static_cast<std::uint32_t>(v)); }
HRESULT writeGuid(IStream* s, const GUID& g);

} // namespace com
