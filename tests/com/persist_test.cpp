/*
 * Tests the in-memory IStream helpers, the built-in standard font object and the text property
 * bag. The font tests drive IFont through its getters and setters, its IPersistStream Load and
 * Save, the OLE stream helpers and IDispatch, and check the exact bytes and stream positions a
 * save leaves. A local Sink records every DISPID passed to OnChanged, so a test can check which
 * font changes are announced and in what order. The property bag tests write values including a
 * nested font, turn them into text, parse that text back and read each value with a requested
 * type.
 */
#include <gtest/gtest.h>

#include <com/activation.h>
#include <com/connection.h>
#include <com/dispatch.h>
#include <com/font.h>
#include <com/propbag.h>
#include <com/stream.h>
#include <com/variant.h>

#include <vector>

namespace {

// Connection sink that only records what it is told; OnRequestEdit always allows the edit.
class Sink : public com::implements<Sink, IPropertyNotifySink> {
public:
    HRESULT STDMETHODCALLTYPE OnChanged(DISPID id) override
    {
        // Kept in arrival order, so a test can compare the whole sequence of notified properties.
        changes.push_back(id);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID) override { return S_OK; }
    std::vector<DISPID> changes;
};

// The font data of the stored labels: "MS Sans Serif" at 9.75 points.
const std::vector<std::uint8_t> kStoredFont = {0x01, 0x00, 0x00, 0x00, 0x90, 0x01, 0xDC, 0x7C, 0x01, 0x00, 0x0D, 'M',
                                               'S',  ' ',  'S',  'a',  'n',  's',  ' ',  'S',  'e',  'r',  'i',  'f'};

} // namespace

TEST(MemoryStream, ReadWriteSeek)
{
    auto s = com::memoryStream({1, 2, 3});
    std::uint8_t buf[8];
    ULONG n = 0;
    EXPECT_EQ(s->Read(buf, 2, &n), S_OK);
    EXPECT_EQ(n, 2u);
    // Only one byte is left after the first read, so the read is short: S_FALSE with n set to 1
    // rather than a failure.
    EXPECT_EQ(s->Read(buf, 8, &n), S_FALSE);
    EXPECT_EQ(n, 1u);
    // Written at position 3, where the reads stopped, low byte first, which grows the stream from
    // 3 to 7 bytes.
    EXPECT_EQ(com::writeU32(s.get(), 0xAABBCCDD), S_OK);
    EXPECT_EQ(com::streamBytes(s.get()), (std::vector<std::uint8_t>{1, 2, 3, 0xDD, 0xCC, 0xBB, 0xAA}));
    EXPECT_EQ(com::streamPosition(s.get()), 7);
    // A position before the start is refused; nullptr shows that the new-position output may be
    // omitted.
    EXPECT_EQ(s->Seek(LARGE_INTEGER{-1}, STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);
    ULARGE_INTEGER pos{};
    // Relative to the end of the 7-byte stream: 7 - 2 = 5.
    EXPECT_EQ(s->Seek(LARGE_INTEGER{-2}, STREAM_SEEK_END, &pos), S_OK);
    EXPECT_EQ(pos.QuadPart, 5u);
    STATSTG st{};
    EXPECT_EQ(s->Stat(&st, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(st.cbSize.QuadPart, 7u);
    std::uint32_t v = 0;
    EXPECT_EQ(com::readU32(s.get(), v), STG_E_READFAULT); // only 2 bytes left
}

TEST(StdFont, CreatedWithoutTheRegistry)
{
    ::setenv("BREVALON_REGISTRY", "/nonexistent/dir/registry.reg", 1);
    com::ComPtr<IFont> f;
    ASSERT_EQ(CoCreateInstance(CLSID_StdFont, nullptr, CLSCTX_INPROC_SERVER, IID_IFont, f.put_void()), S_OK);
    com::Bstr name;
    f->get_Name(name.put());
    EXPECT_EQ(name.view(), u"MS Sans Serif");
    EXPECT_TRUE(f.as<IFontDisp>());
    EXPECT_TRUE(f.as<IPersistStream>());
    ::unsetenv("BREVALON_REGISTRY");
}

TEST(StdFont, LoadsTheStoredLabelFont)
{
    auto s = com::memoryStream(kStoredFont);
    // Starts with a different name and size, so the checks below show that Load replaced them.
    com::ComPtr<IFont> f = com::createFont(u"Arial", 120000);
    ASSERT_EQ(f.as<IPersistStream>()->Load(s.get()), S_OK);
    EXPECT_EQ(com::streamPosition(s.get()), 24); // exactly its own bytes
    com::Bstr name;
    CY size{};
    // Charset and bold are preset to nonzero values, so the zeros expected below prove the getters
    // wrote them.
    SHORT weight = 0, charset = 5;
    BOOL bold = 1;
    f->get_Name(name.put());
    f->get_Size(&size);
    f->get_Weight(&weight);
    f->get_Charset(&charset);
    f->get_Bold(&bold);
    EXPECT_EQ(name.view(), u"MS Sans Serif");
    // Currency holds the value times 10,000, so 9.75 points is 97500.
    EXPECT_EQ(size.int64, 97500);
    EXPECT_EQ(weight, 400);
    EXPECT_EQ(charset, 0);
    EXPECT_EQ(bold, FALSE);
}

TEST(StdFont, StreamRoundTrip)
{
    auto f = com::createFont(u"Grüße", 180000, FW_BOLD, 2, true, false, true);
    // The stream already holds a byte and is positioned after it, which shows that Save writes at
    // the current position and leaves the earlier byte alone.
    auto s = com::memoryStream({0xEE});
    com::seekTo(s.get(), 1);
    ASSERT_EQ(f.as<IPersistStream>()->Save(s.get(), TRUE), S_OK);
    auto bytes = com::streamBytes(s.get());
    // The 0xEE byte plus the 16 bytes Save wrote; nothing before position 1 was overwritten.
    ASSERT_EQ(bytes.size(), 1u + 11 + 5);
    EXPECT_EQ(bytes[0], 0xEE);
    EXPECT_EQ(bytes[1], 1);
    // The flags byte is offset 3 of the font data; bold has no bit here and travels in the weight
    // instead.
    EXPECT_EQ(bytes[4], com::kFontItalic | com::kFontStrikethrough);
    EXPECT_EQ(bytes[1 + 4], 0xBC); // weight 700 = 0x02BC at offset 4 of the font data
    // Back to where Save began, so Load reads exactly the saved font.
    com::seekTo(s.get(), 1);
    auto g = com::createFont(u"x", 1);
    ASSERT_EQ(g.as<IPersistStream>()->Load(s.get()), S_OK);
    EXPECT_EQ(f->IsEqual(g.get()), S_OK);
    // Changing one property is enough for IsEqual to report S_FALSE.
    g->put_Italic(FALSE);
    EXPECT_EQ(f->IsEqual(g.get()), S_FALSE);
}

TEST(StdFont, BadStreamsLeaveTheFontUnchanged)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"wrong version", {0x02, 0, 0, 0, 0x90, 0x01, 0, 0, 0, 0, 0}},
        {"truncated header", {0x01, 0, 0, 0}},
        {"name past the end", {0x01, 0, 0, 0, 0x90, 0x01, 0x5C, 0x7C, 0x01, 0x00, 0x0D, 'M', 'S'}},
    };
    // Each case gets a fresh font named "Keep", so a failed Load must reject the data before
    // changing any property.
    for (const Case& c : cases) {
        auto f = com::createFont(u"Keep", 100000);
        auto s = com::memoryStream(c.bytes);
        EXPECT_TRUE(FAILED(f.as<IPersistStream>()->Load(s.get()))) << c.what;
        com::Bstr name;
        f->get_Name(name.put());
        EXPECT_EQ(name.view(), u"Keep") << c.what;
    }
}

TEST(StdFont, EveryChangeNotifiesTheSinks)
{
    auto f = com::createFont(u"Arial", 90000);
    auto sink = com::make<Sink>();
    DWORD cookie = 0;
    ASSERT_EQ(com::advise(f.get(), IID_IPropertyNotifySink, sink.get(), &cookie), S_OK);
    com::Bstr name(u"Tahoma");
    // Eight setters in a row; the expected list below shows one notification per call, in call
    // order.
    f->put_Name(name.get());
    f->put_Size(CY{100000});
    f->put_Bold(TRUE);
    f->put_Italic(TRUE);
    f->put_Underline(TRUE);
    f->put_Strikethrough(TRUE);
    f->put_Weight(300);
    f->put_Charset(1);
    EXPECT_EQ(sink->changes,
              (std::vector<DISPID>{DISPID_FONT_NAME, DISPID_FONT_SIZE, DISPID_FONT_BOLD, DISPID_FONT_ITALIC,
                                   DISPID_FONT_UNDER, DISPID_FONT_STRIKE, DISPID_FONT_WEIGHT, DISPID_FONT_CHARSET}));
    // Through IFontDisp as well: a size as a double becomes currency.
    auto d = f.as<IDispatch>();
    // The double 18 is stored as currency 18 × 10,000 = 180000, and the sink hears it like a
    // direct put_Size.
    EXPECT_EQ(com::putProperty(d.get(), DISPID_FONT_SIZE, com::Variant::r8(18)), S_OK);
    CY size{};
    f->get_Size(&size);
    EXPECT_EQ(size.int64, 180000);
    EXPECT_EQ(sink->changes.back(), DISPID_FONT_SIZE);
    ASSERT_EQ(com::unadvise(f.get(), IID_IPropertyNotifySink, cookie), S_OK);
    // After unadvise, nothing more reaches the sink: 8 direct changes plus the dispatch one make
    // 9.
    f->put_Weight(700);
    EXPECT_EQ(sink->changes.size(), 9u);
    // The cookie was already used up, so a second unadvise finds no connection.
    EXPECT_EQ(com::unadvise(f.get(), IID_IPropertyNotifySink, cookie), CONNECT_E_NOCONNECTION);
}

TEST(StdFont, BoldFollowsWeight)
{
    // A weight of 551 already reads back as bold.
    auto f = com::createFont(u"Arial", 90000, 551);
    BOOL b = 0;
    f->get_Bold(&b);
    EXPECT_TRUE(b);
    // Clearing bold sets the weight to 400 rather than leaving 551.
    f->put_Bold(FALSE);
    SHORT w = 0;
    f->get_Weight(&w);
    EXPECT_EQ(w, 400);
    com::Variant vb;
    com::getProperty(f.as<IDispatch>().get(), DISPID_FONT_BOLD, &vb);
    EXPECT_EQ(vb.vt, VT_BOOL);
    EXPECT_EQ(vb.boolVal, VARIANT_FALSE);
}

TEST(StdFont, SavedAndLoadedThroughOleStreamHelpers)
{
    auto f = com::createFont(u"Courier New", 97500);
    auto s = com::memoryStream();
    ASSERT_EQ(OleSaveToStream(f.as<IPersistStream>().get(), s.get()), S_OK);
    // OleSaveToStream writes the 16-byte class ID ahead of the font's own data, which
    // OleLoadFromStream reads to pick the class to create; "Courier New" takes the last 11 bytes.
    EXPECT_EQ(com::streamBytes(s.get()).size(), 16u + 11 + 11);
    com::seekTo(s.get(), 0);
    com::ComPtr<IFont> g;
    ASSERT_EQ(OleLoadFromStream(s.get(), IID_IFont, g.put_void()), S_OK);
    EXPECT_EQ(f->IsEqual(g.get()), S_OK);
}

TEST(PropertyBag, TextRoundTripWithNestedFont)
{
    auto bag = com::make<com::PropertyBag>();
    com::Variant text = com::Variant::str(u"Say \"hi\"\n");
    com::Variant color = com::Variant::i4(16711935);
    com::Variant flag = com::Variant::boolean(true);
    auto font = com::createFont(u"MS Sans Serif", 97500);
    com::Variant fv = com::Variant::unknown(font.get());
    ASSERT_EQ(bag->Write(u"Text", &text), S_OK);
    ASSERT_EQ(bag->Write(u"ForeColor", &color), S_OK);
    ASSERT_EQ(bag->Write(u"Timer", &flag), S_OK);
    ASSERT_EQ(bag->Write(u"Font", &fv), S_OK);
    std::string t = bag->text();
    // The quotes and the newline in the string come out escaped with backslashes.
    EXPECT_NE(t.find("Text = \"Say \\\"hi\\\"\\n\"\n"), std::string::npos) << t;
    EXPECT_NE(t.find("BeginProperty Font {0BE35203-8F91-11CE-9DE3-00AA004BB851}\n   Name = \"MS Sans Serif\"\n"
                     "   Size = 9.75\n"),
              std::string::npos)
        << t;

    com::ComPtr<com::PropertyBag> back;
    // Parsing the text and printing it again must give the same text.
    ASSERT_EQ(com::PropertyBag::parse(t, back), S_OK);
    EXPECT_EQ(back->text(), t);
    com::Variant v;
    v.vt = VT_I2;
    // Names match without case, and 16711935 does not fit the requested VT_I2, so the read fails
    // with an overflow.
    EXPECT_EQ(back->Read(u"foreCOLOR", &v, nullptr), DISP_E_OVERFLOW);
    v.vt = VT_I4;
    EXPECT_EQ(back->Read(u"ForeColor", &v, nullptr), S_OK);
    EXPECT_EQ(v.lVal, 16711935);
    com::Variant s;
    // A VT_EMPTY variant takes the value in its stored type, here a string.
    EXPECT_EQ(back->Read(u"Text", &s, nullptr), S_OK);
    EXPECT_EQ(com::view(s.bstrVal), u"Say \"hi\"\n");
    com::Variant b;
    b.vt = VT_BOOL;
    EXPECT_EQ(back->Read(u"Timer", &b, nullptr), S_OK);
    EXPECT_EQ(b.boolVal, VARIANT_TRUE);
    com::Variant f2;
    // Asking for VT_DISPATCH builds a font object from the nested block; it must equal the font
    // that was written.
    f2.vt = VT_DISPATCH;
    ASSERT_EQ(back->Read(u"Font", &f2, nullptr), S_OK);
    ASSERT_EQ(f2.vt, VT_DISPATCH);
    com::ComPtr<IFont> loaded;
    f2.pdispVal->QueryInterface(IID_IFont, loaded.put_void());
    EXPECT_EQ(font->IsEqual(loaded.get()), S_OK);
    com::Variant missing;
    // A name that was never written is an argument error.
    EXPECT_EQ(back->Read(u"Nope", &missing, nullptr), E_INVALIDARG);
}

TEST(PropertyBag, MalformedTextNamesTheLine)
{
    struct Case {
        const char* text;
        const char* line;
    } cases[] = {
        {"A = 1\nB\n", "2:"},
        {"A = \"open\n", "1:"},
        {"A = 1x\n", "1:"},
        {"BeginProperty F {bad}\nEndProperty\n", "1:"},
        {"BeginProperty F {0BE35203-8F91-11CE-9DE3-00AA004BB851}\nA = 1\n", "3:"},
        {"EndProperty\n", "1:"},
        {"A = 1\nA = 2\n", "2:"},
        {"A B = 1\n", "1:"},
        // The words that open and close an object are no value names: written
        // back, "BeginProperty = 1" would read as an object (found by fuzzing).
        {"A = 1\nBeginProperty = 1\n", "2:"},
        {"EndProperty = 1\n", "1:"},
    };
    // Each case must fail with ERROR_INVALID_DATA_HR, begin its message with the line number and
    // leave the output pointer empty.
    for (const Case& c : cases) {
        com::ComPtr<com::PropertyBag> bag;
        std::string error;
        EXPECT_EQ(com::PropertyBag::parse(c.text, bag, &error), ERROR_INVALID_DATA_HR) << c.text;
        EXPECT_EQ(error.rfind(c.line, 0), 0u) << c.text << " -> " << error;
        EXPECT_FALSE(bag);
    }
}
