/*
 * Implements an in-memory IStream over a byte vector held by shared_ptr, plus helpers that read
 * and write little-endian integers and GUIDs through any IStream. Each MemoryStream keeps its own
 * position, and Clone returns a second object over the same vector, so a write through one is seen
 * by all clones. The class-id functions build on the GUID helpers. OleSaveToStream writes a CLSID
 * followed by the object's own data, and OleLoadFromStream reads that CLSID back, creates the
 * class and lets it load the rest. The com helpers turn partial transfers into STG_E_READFAULT or
 * STG_E_WRITEFAULT errors.
 */
#include "com/stream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "com/activation.h"
#include "com/implements.h"

namespace {

// Clones share the bytes and keep their own position, as documented.
class MemoryStream final : public com::implements<MemoryStream, IStream> {
public:
    // The position may start past the end of the data; Read then yields nothing and Write
    // zero-fills the gap.
    explicit MemoryStream(std::shared_ptr<std::vector<std::uint8_t>> data, std::uint64_t pos = 0)
        : data_(std::move(data))
        , pos_(pos)
    {
    }

    HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* pcbRead) override
    {
        // A null buffer is accepted only when nothing is asked for.
        if (!pv && cb)
            return STG_E_INVALIDPOINTER;
        // Bytes left from the position, or zero when the position lies at or past the end, which
        // Seek allows. Example: size 10, pos 7, cb 5 gives n = 3 and S_FALSE.
        std::uint64_t avail = pos_ < data_->size() ? data_->size() - pos_ : 0;
        ULONG n = static_cast<ULONG>(std::min<std::uint64_t>(cb, avail));
        if (n)
            std::memcpy(pv, data_->data() + pos_, n);
        pos_ += n;
        if (pcbRead)
            *pcbRead = n;
        // S_FALSE means fewer bytes than requested were available; it is still a success code.
        return n == cb ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* pcbWritten) override
    {
        // Zeroed first so every failure path reports nothing written.
        if (pcbWritten)
            *pcbWritten = 0;
        if (!pv && cb)
            return STG_E_INVALIDPOINTER;
        // Refuses any write whose end would pass half the size_t range, so pos_ + cb below cannot
        // wrap and resize is never asked for such a size.
        if (pos_ > std::numeric_limits<std::size_t>::max() / 2 - cb)
            return STG_E_MEDIUMFULL;
        std::size_t end = static_cast<std::size_t>(pos_) + cb;
        // Growth only: a write inside the current data never shrinks it. The try keeps an
        // allocation failure from escaping across the COM boundary as an exception.
        try {
            if (end > data_->size())
                data_->resize(end);
        } catch (const std::bad_alloc&) {
            return STG_E_MEDIUMFULL;
        }
        if (cb)
            std::memcpy(data_->data() + pos_, pv, cb);
        // The position ends just after the written bytes, e.g. pos 4 plus 6 bytes gives 10.
        pos_ = end;
        if (pcbWritten)
            *pcbWritten = cb;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPos) override
    {
        std::int64_t base;
        switch (origin) {
        case STREAM_SEEK_SET: base = 0; break;
        case STREAM_SEEK_CUR: base = static_cast<std::int64_t>(pos_); break;
        case STREAM_SEEK_END: base = static_cast<std::int64_t>(data_->size()); break;
        default: return STG_E_INVALIDFUNCTION;
        }
        // Guards base + move against signed overflow; a negative move is left to the target < 0
        // test below.
        if ((move.QuadPart > 0 && base > std::numeric_limits<std::int64_t>::max() - move.QuadPart))
            return STG_E_INVALIDFUNCTION;
        std::int64_t target = base + move.QuadPart;
        // Seeking before the start fails and leaves the position unchanged; seeking past the end
        // is allowed.
        if (target < 0)
            return STG_E_INVALIDFUNCTION;
        pos_ = static_cast<std::uint64_t>(target);
        if (newPos)
            newPos->QuadPart = pos_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override
    {
        // Sizes above 32 bits are refused as medium full. The position is not moved, so it may end
        // up past the new end.
        if (size.QuadPart > std::numeric_limits<std::uint32_t>::max())
            return STG_E_MEDIUMFULL;
        try {
            data_->resize(static_cast<std::size_t>(size.QuadPart));
        } catch (const std::bad_alloc&) {
            return STG_E_MEDIUMFULL;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* to, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                                     ULARGE_INTEGER* pcbWritten) override
    {
        if (!to)
            return STG_E_INVALIDPOINTER;
        // At most ULONG max bytes go in one Write call, so a larger cb is cut to that.
        std::uint64_t avail = pos_ < data_->size() ? data_->size() - pos_ : 0;
        std::uint64_t n = std::min<std::uint64_t>(cb.QuadPart, avail);
        n = std::min<std::uint64_t>(n, std::numeric_limits<ULONG>::max());
        ULONG written = 0;
        HRESULT hr = n ? to->Write(data_->data() + pos_, static_cast<ULONG>(n), &written) : S_OK;
        // The position advances by the bytes taken from this stream, whatever the target wrote, so
        // pcbRead and pcbWritten may differ.
        pos_ += n;
        if (pcbRead)
            pcbRead->QuadPart = n;
        if (pcbWritten)
            pcbWritten->QuadPart = written;
        return hr;
    }
    // There is no transacted mode and the data is always live, so commit and revert have nothing
    // to do.
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
    // Region locks are not supported.
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* st, DWORD) override
    {
        if (!st)
            return STG_E_INVALIDPOINTER;
        // Zeroing leaves the name pointer null and all times and the CLSID zero, whatever the flag
        // asks.
        std::memset(st, 0, sizeof *st);
        st->type = STGTY_STREAM;
        st->cbSize.QuadPart = data_->size();
        st->grfMode = STGM_READWRITE;
        return S_OK;
    }
    // The clone starts at this stream's current position.
    HRESULT STDMETHODCALLTYPE Clone(IStream** out) override
    {
        if (!out)
            return STG_E_INVALIDPOINTER;
        *out = new MemoryStream(data_, pos_);
        return S_OK;
    }

private:
    // Shared by every clone; the shared_ptr frees it when the last holder is destroyed.
    std::shared_ptr<std::vector<std::uint8_t>> data_;
    // Unsigned, and allowed to exceed data_->size() after a Seek.
    std::uint64_t pos_;
};

} // namespace

// A null or empty initial buffer gives an empty stream. The bytes are copied, so pInit need not
// outlive the stream.
COM_API IStream* SHCreateMemStream(const BYTE* pInit, UINT cbInit)
{
    auto data = std::make_shared<std::vector<std::uint8_t>>();
    if (pInit && cbInit)
        data->assign(pInit, pInit + cbInit);
    return new MemoryStream(std::move(data));
}

COM_API HRESULT WriteClassStm(IStream* s, REFCLSID clsid)
{
    if (!s)
        return E_INVALIDARG;
    return com::writeGuid(s, clsid);
}

COM_API HRESULT ReadClassStm(IStream* s, CLSID* clsid)
{
    if (!s || !clsid)
        return E_INVALIDARG;
    return com::readGuid(s, *clsid);
}

COM_API HRESULT OleSaveToStream(IPersistStream* p, IStream* s)
{
    if (!s)
        return E_INVALIDARG;
    // A null object is saved as GUID_NULL alone, with no data after it.
    if (!p)
        return WriteClassStm(s, GUID_NULL);
    CLSID clsid;
    HRESULT hr = p->GetClassID(&clsid);
    if (FAILED(hr))
        return hr;
    if (FAILED(hr = WriteClassStm(s, clsid)))
        return hr;
    // TRUE asks the object to clear its dirty flag as part of the save.
    return p->Save(s, TRUE);
}

COM_API HRESULT OleLoadFromStream(IStream* s, REFIID iid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!s)
        return E_INVALIDARG;
    CLSID clsid;
    HRESULT hr = ReadClassStm(s, &clsid);
    if (FAILED(hr))
        return hr;
    com::ComPtr<IUnknown> obj;
    // Created as IUnknown so the object can load through either IPersistStream or
    // IPersistStreamInit.
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, obj.put_void());
    if (FAILED(hr))
        return hr;
    if (auto ps = obj.as<IPersistStream>())
        hr = ps->Load(s);
    else if (auto psi = obj.as<IPersistStreamInit>())
        hr = psi->Load(s);
    else
        hr = E_NOINTERFACE;
    if (FAILED(hr))
        return hr;
    // The requested interface is queried only after a successful load.
    return obj->QueryInterface(iid, ppv);
}

namespace com {

ComPtr<IStream> memoryStream(const std::vector<std::uint8_t>& initial)
{
    return ComPtr<IStream>::attach(SHCreateMemStream(initial.data(), static_cast<UINT>(initial.size())));
}

std::int64_t streamPosition(IStream* s)
{
    ULARGE_INTEGER pos{};
    // A zero move from the current position reads the position; -1 reports a null or failing
    // stream.
    if (!s || FAILED(s->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &pos)))
        return -1;
    return static_cast<std::int64_t>(pos.QuadPart);
}

HRESULT seekTo(IStream* s, std::uint64_t pos)
{
    if (!s)
        return E_POINTER;
    return s->Seek(LARGE_INTEGER{static_cast<LONGLONG>(pos)}, STREAM_SEEK_SET, nullptr);
}

std::vector<std::uint8_t> streamBytes(IStream* s)
{
    std::vector<std::uint8_t> out;
    // The current position is saved and restored at the end, so the caller's position is the same
    // after the whole stream is read.
    std::int64_t here = streamPosition(s);
    if (here < 0 || FAILED(seekTo(s, 0)))
        return out;
    std::uint8_t buf[4096];
    for (;;) {
        ULONG n = 0;
        HRESULT hr = s->Read(buf, sizeof buf, &n);
        out.insert(out.end(), buf, buf + n);
        // A short read ends the loop; a stream whose length is a multiple of 4096 takes one extra
        // read that returns zero bytes.
        if (FAILED(hr) || n < sizeof buf)
            break;
    }
    seekTo(s, static_cast<std::uint64_t>(here));
    return out;
}

HRESULT readExact(IStream* s, void* buf, ULONG n)
{
    if (!s)
        return E_POINTER;
    ULONG got = 0;
    HRESULT hr = s->Read(buf, n, &got);
    if (FAILED(hr))
        return hr;
    // A success code with fewer bytes, such as MemoryStream's S_FALSE at end of data, becomes
    // STG_E_READFAULT.
    return got == n ? S_OK : STG_E_READFAULT;
}

HRESULT writeAll(IStream* s, const void* buf, ULONG n)
{
    if (!s)
        return E_POINTER;
    ULONG put = 0;
    HRESULT hr = s->Write(buf, n, &put);
    if (FAILED(hr))
        return hr;
    // A write that reports success but stores fewer bytes than asked becomes STG_E_WRITEFAULT.
    return put == n ? S_OK : STG_E_WRITEFAULT;
}

HRESULT readU8(IStream* s, std::uint8_t& v) { return readExact(s, &v, 1); }
// Little-endian: b[0] is the low byte, so bytes 0x34 0x12 give 0x1234.
HRESULT readU16(IStream* s, std::uint16_t& v)
{
    std::uint8_t b[2];
    HRESULT hr = readExact(s, b, 2);
    if (SUCCEEDED(hr))
        v = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    return hr;
}
HRESULT readU32(IStream* s, std::uint32_t& v)
{
    std::uint8_t b[4];
    HRESULT hr = readExact(s, b, 4);
    if (SUCCEEDED(hr))
        v = std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) |
            (std::uint32_t(b[3]) << 24);
    return hr;
}
HRESULT readI16(IStream* s, std::int16_t& v)
{
    std::uint16_t u = 0;
    HRESULT hr = readU16(s, u);
    if (SUCCEEDED(hr))
        v = static_cast<std::int16_t>(u);
    return hr;
}
HRESULT readI32(IStream* s, std::int32_t& v)
{
    std::uint32_t u = 0;
    HRESULT hr = readU32(s, u);
    if (SUCCEEDED(hr))
        v = static_cast<std::int32_t>(u);
    return hr;
}
// Data1, Data2 and Data3 are little-endian and Data4 is raw bytes. This mirrors writeGuid, so a
// GUID round-trips through a stream.
HRESULT readGuid(IStream* s, GUID& g)
{
    std::uint8_t b[16];
    HRESULT hr = readExact(s, b, 16);
    if (FAILED(hr))
        return hr;
    g.Data1 =
        std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
    g.Data2 = static_cast<WORD>(b[4] | (b[5] << 8));
    g.Data3 = static_cast<WORD>(b[6] | (b[7] << 8));
    std::memcpy(g.Data4, b + 8, 8);
    return S_OK;
}
HRESULT writeU8(IStream* s, std::uint8_t v) { return writeAll(s, &v, 1); }
HRESULT writeU16(IStream* s, std::uint16_t v)
{
    std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
    return writeAll(s, b, 2);
}
HRESULT writeU32(IStream* s, std::uint32_t v)
{
    std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                         static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    return writeAll(s, b, 4);
}
HRESULT writeGuid(IStream* s, const GUID& g)
{
    std::uint8_t b[16] = {static_cast<std::uint8_t>(g.Data1),       static_cast<std::uint8_t>(g.Data1 >> 8),
                          static_cast<std::uint8_t>(g.Data1 >> 16), static_cast<std::uint8_t>(g.Data1 >> 24),
                          static_cast<std::uint8_t>(g.Data2),       static_cast<std::uint8_t>(g.Data2 >> 8),
                          static_cast<std::uint8_t>(g.Data3),       static_cast<std::uint8_t>(g.Data3 >> 8)};
    std::memcpy(b + 8, g.Data4, 8);
    return writeAll(s, b, 16);
}

} // namespace com
