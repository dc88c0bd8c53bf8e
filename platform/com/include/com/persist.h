// Streams and persistence interfaces, in the documented method order:
// ISequentialStream, IStream, IPersist, IPersistStream, IPersistStreamInit,
// IErrorLog, IPropertyBag, IPersistPropertyBag.
//
// IPersistStreamInit::Load reads from the stream's current position and stops
// exactly after its own bytes; Save writes at the current position; neither
// keeps a reference to the stream.
#pragma once

#include "com/types.h"
#include "com/unknown.h"

// Origins for IStream::Seek's dwOrigin: the start, the current position, the end.
constexpr DWORD STREAM_SEEK_SET = 0;
constexpr DWORD STREAM_SEEK_CUR = 1;
constexpr DWORD STREAM_SEEK_END = 2;
// STATSTG.type value for a stream object.
constexpr DWORD STGTY_STREAM = 2;
constexpr DWORD STATFLAG_DEFAULT = 0;
// With STATFLAG_NONAME, Stat leaves pwcsName null. With STATFLAG_DEFAULT the caller frees the
// returned name with CoTaskMemFree.
constexpr DWORD STATFLAG_NONAME = 1;
constexpr DWORD STGM_READWRITE = 0x2;

struct STATSTG {
    LPOLESTR pwcsName;
    DWORD type;
    // The stream's length in bytes.
    ULARGE_INTEGER cbSize;
    FILETIME mtime;
    FILETIME ctime;
    FILETIME atime;
    DWORD grfMode;
    DWORD grfLocksSupported;
    CLSID clsid;
    DWORD grfStateBits;
    DWORD reserved;
};

struct ISequentialStream : IUnknown {
    static constexpr IID iid = com::guid("0C733A30-2A1C-11CE-ADE5-00AA0044773D");
    using Base = IUnknown;
    // May read fewer than cb bytes; *pcbRead gives the count, and a short read marks the end of
    // the stream.
    virtual HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* pcbRead) = 0;
    virtual HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* pcbWritten) = 0;

protected:
    ~ISequentialStream() = default;
};

struct IStream : ISequentialStream {
    static constexpr IID iid = com::guid("0000000C-0000-0000-C000-000000000046");
    using Base = ISequentialStream;
    // dlibMove is signed and measured from dwOrigin. plibNewPosition may be null when the caller
    // does not need the new position.
    virtual HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER libNewSize) = 0;
    // Copies cb bytes from this stream's current position to pstm's position and advances both
    // streams. The two counts can differ if a write falls short.
    virtual HRESULT STDMETHODCALLTYPE CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                                             ULARGE_INTEGER* pcbWritten) = 0;
    virtual HRESULT STDMETHODCALLTYPE Commit(DWORD grfCommitFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE Revert() = 0;
    virtual HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) = 0;
    virtual HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) = 0;
    virtual HRESULT STDMETHODCALLTYPE Stat(STATSTG* pstatstg, DWORD grfStatFlag) = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(IStream** ppstm) = 0;

protected:
    ~IStream() = default;
};

struct IPersist : IUnknown {
    static constexpr IID iid = com::guid("0000010C-0000-0000-C000-000000000046");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE GetClassID(CLSID* pClassID) = 0;

protected:
    ~IPersist() = default;
};

struct IPersistStream : IPersist {
    static constexpr IID iid = com::guid("00000109-0000-0000-C000-000000000046");
    using Base = IPersist;
    virtual HRESULT STDMETHODCALLTYPE IsDirty() = 0;
    virtual HRESULT STDMETHODCALLTYPE Load(IStream* pStm) = 0;
    virtual HRESULT STDMETHODCALLTYPE Save(IStream* pStm, BOOL fClearDirty) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* pcbSize) = 0;

protected:
    ~IPersistStream() = default;
};

// It has IPersistStream's four methods in the same vtable order, plus InitNew, but its Base is
// IPersist, so answering it does not answer IPersistStream; a class that wants both lists both. A
// new object gets either InitNew or Load before use.
struct IPersistStreamInit : IPersist {
    static constexpr IID iid = com::guid("7FD52380-4E07-101B-AE2D-08002B2EC713");
    using Base = IPersist;
    virtual HRESULT STDMETHODCALLTYPE IsDirty() = 0;
    virtual HRESULT STDMETHODCALLTYPE Load(IStream* pStm) = 0;
    virtual HRESULT STDMETHODCALLTYPE Save(IStream* pStm, BOOL fClearDirty) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* pCbSize) = 0;
    virtual HRESULT STDMETHODCALLTYPE InitNew() = 0;

protected:
    ~IPersistStreamInit() = default;
};

struct IErrorLog : IUnknown {
    static constexpr IID iid = com::guid("3127CA40-446E-11CE-8135-00AA004BB851");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE AddError(LPCOLESTR pszPropName, EXCEPINFO* pExcepInfo) = 0;

protected:
    ~IErrorLog() = default;
};

// Keyed by property name. A missing name makes Read fail, and the object keeps its default.
struct IPropertyBag : IUnknown {
    static constexpr IID iid = com::guid("55272A00-42CB-11CE-8135-00AA004BB851");
    using Base = IUnknown;
    // pVar->vt on entry names the wanted type (VT_EMPTY: the stored one).
    virtual HRESULT STDMETHODCALLTYPE Read(LPCOLESTR pszPropName, VARIANT* pVar, IErrorLog* pErrorLog) = 0;
    // The bag reads the VARIANT and does not take ownership of it, so the caller still clears it.
    virtual HRESULT STDMETHODCALLTYPE Write(LPCOLESTR pszPropName, VARIANT* pVar) = 0;

protected:
    ~IPropertyBag() = default;
};

struct IPersistPropertyBag : IPersist {
    static constexpr IID iid = com::guid("37D84F60-42CB-11CE-8135-00AA004BB851");
    using Base = IPersist;
    virtual HRESULT STDMETHODCALLTYPE InitNew() = 0;
    virtual HRESULT STDMETHODCALLTYPE Load(IPropertyBag* pPropBag, IErrorLog* pErrorLog) = 0;
    // fSaveAllProperties asks for every property, including those still at their defaults.
    virtual HRESULT STDMETHODCALLTYPE Save(IPropertyBag* pPropBag, BOOL fClearDirty, BOOL fSaveAllProperties) = 0;

protected:
    ~IPersistPropertyBag() = default;
};

// These aliases are the interfaces' own iid members, so the two spellings cannot disagree.
constexpr IID IID_IStream = IStream::iid;
constexpr IID IID_IPersist = IPersist::iid;
constexpr IID IID_IPersistStream = IPersistStream::iid;
constexpr IID IID_IPersistStreamInit = IPersistStreamInit::iid;
constexpr IID IID_IPropertyBag = IPropertyBag::iid;
constexpr IID IID_IPersistPropertyBag = IPersistPropertyBag::iid;
