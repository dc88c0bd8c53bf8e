/*
 * Shows a modal Qt dialog with a colour tab and a font tab that edits the stock colour and Font
 * properties of one or more objects. Both pages read their starting values from the first object
 * that exposes IDispatch and record what the user changes. On OK or Apply, only the changed values
 * are written to every such object through IDispatch. The colour page keeps a changed flag for
 * each property, while the font page compares a snapshot of its widgets with the one taken at
 * construction. Neither record is reset after writing, so each Apply or OK writes the same changes
 * again.
 */
#include "karvo/property_frame.h"

#include "karvo/bstr_text.h"

#include "gdi/colour.h"

#include <com/font.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace karvo {

namespace {

struct ColourProperty {
    DISPID id;
    const char* name;
};
// This order sets the list rows: BackColor first, then ForeColor, for each one the first object
// can read.
constexpr ColourProperty colourProperties[] = {{DISPID_BACKCOLOR, "BackColor"}, {DISPID_FORECOLOR, "ForeColor"}};

// System colour values are resolved against the application palette; a value that cannot be
// translated gives an invalid QColor.
QColor toQColor(OLE_COLOR ole)
{
    if (const auto c = gdi::translateColour(ole, QApplication::palette()))
        return QColor(gdi::toQRgb(*c));
    return {};
}

// Returns null if the Font property cannot be read, is not an object, or does not expose IFont.
com::ComPtr<IFont> fontOf(IDispatch* d)
{
    com::Variant v;
    if (FAILED(com::getProperty(d, DISPID_FONT, &v)) || v.vt != VT_DISPATCH || !v.pdispVal)
        return {};
    return com::ComPtr<IDispatch>(v.pdispVal).as<IFont>();
}

// The standard colour page: the colour properties of the objects, each
// given a colour from the colour dialog.
class ColourPage : public QWidget {
public:
    explicit ColourPage(IDispatch* first)
    {
        setObjectName("Color");
        auto* layout = new QHBoxLayout(this);
        list_ = new QListWidget;
        list_->setObjectName("properties");
        choose_ = new QPushButton(QStringLiteral("Colour..."));
        choose_->setObjectName("choose");
        layout->addWidget(list_);
        layout->addWidget(choose_, 0, Qt::AlignTop);
        for (const ColourProperty& p : colourProperties) {
            com::Variant v;
            // A property the first object cannot read gets no row, so row numbers index values_
            // directly; the other objects' values are never shown.
            if (first && SUCCEEDED(com::getProperty(first, p.id, &v))) {
                list_->addItem(QString::fromLatin1(p.name));
                values_.push_back({p.id, OLE_COLOR(v.lVal), false});
            }
        }
        // With no rows the current row stays -1, which the click handler checks for.
        list_->setCurrentRow(0);
        connect(choose_, &QPushButton::clicked, this, [this] {
            const int row = list_->currentRow();
            if (row < 0)
                return;
            const QColor c = QColorDialog::getColor(toQColor(values_[std::size_t(row)].colour), this);
            if (c.isValid())
                setColour(row, c);
        });
    }

    void setColour(int row, QColor c)
    {
        Value& v = values_[std::size_t(row)];
        // Packs the colour as 0x00BBGGRR; for example red 0x12, green 0x34 and blue 0x56 give
        // 0x00563412.
        v.colour = OLE_COLOR(c.red()) | OLE_COLOR(c.green()) << 8 | OLE_COLOR(c.blue()) << 16;
        v.changed = true;
    }

    // Only changed properties are written, as VT_I4; the results of putProperty are ignored.
    void apply(IDispatch* d) const
    {
        for (const Value& v : values_)
            if (v.changed)
                com::putProperty(d, v.id, com::Variant::i4(LONG(v.colour)));
    }

private:
    struct Value {
        DISPID id;
        OLE_COLOR colour;
        bool changed;
    };
    QListWidget* list_;
    QPushButton* choose_;
    std::vector<Value> values_;
};

// The standard font page: face, size and style of the objects' Font.
class FontPage : public QWidget {
public:
    explicit FontPage(IDispatch* first)
    {
        setObjectName("Font");
        auto* form = new QFormLayout(this);
        face_ = new QFontComboBox;
        face_->setObjectName("face");
        size_ = new QDoubleSpinBox;
        size_->setObjectName("size");
        size_->setRange(1, 500);
        size_->setDecimals(2);
        bold_ = new QCheckBox(QStringLiteral("Bold"));
        italic_ = new QCheckBox(QStringLiteral("Italic"));
        underline_ = new QCheckBox(QStringLiteral("Underline"));
        strike_ = new QCheckBox(QStringLiteral("Strikeout"));
        bold_->setObjectName("bold");
        italic_->setObjectName("italic");
        form->addRow(QStringLiteral("Font"), face_);
        form->addRow(QStringLiteral("Size"), size_);
        for (QCheckBox* b : {bold_, italic_, underline_, strike_})
            form->addRow(QString(), b);
        // Without a first object or a readable IFont, the widgets keep their defaults and the
        // snapshot records those as the initial choice.
        if (com::ComPtr<IFont> font = first ? fontOf(first) : com::ComPtr<IFont>()) {
            BSTR name = nullptr;
            if (SUCCEEDED(font->get_Name(&name))) {
                face_->setCurrentFont(QFont(toQString(name)));
                // setEditText keeps the stored name in the box even when no installed font matches
                // it.
                face_->setEditText(toQString(name));
                SysFreeString(name);
            }
            CY size{};
            font->get_Size(&size);
            // CY counts ten-thousandths, so 120000 shows as 12.00; the spin box range limits the
            // value to 1 to 500.
            size_->setValue(double(size.int64) / 10000.0);
            BOOL b = FALSE;
            font->get_Bold(&b);
            bold_->setChecked(b);
            font->get_Italic(&b);
            italic_->setChecked(b);
            font->get_Underline(&b);
            underline_->setChecked(b);
            font->get_Strikethrough(&b);
            strike_->setChecked(b);
        }
        // Taken after loading, so unchanged widgets compare equal in apply.
        initial_ = snapshot();
    }

    void apply(IDispatch* d) const
    {
        const Choice now = snapshot();
        if (now == initial_)
            return;
        // Each target's own Font receives only the changed fields, so its other attributes stay as
        // they were.
        com::ComPtr<IFont> font = fontOf(d);
        if (!font)
            return;
        if (now.face != initial_.face) {
            com::Bstr name(
                std::u16string_view(reinterpret_cast<const char16_t*>(now.face.utf16()), std::size_t(now.face.size())));
            font->put_Name(name.get());
        }
        if (now.size != initial_.size)
            font->put_Size(CY{LONGLONG(now.size * 10000.0 + 0.5)});
        if (now.bold != initial_.bold)
            font->put_Bold(now.bold);
        if (now.italic != initial_.italic)
            font->put_Italic(now.italic);
        if (now.underline != initial_.underline)
            font->put_Underline(now.underline);
        if (now.strike != initial_.strike)
            font->put_Strikethrough(now.strike);
    }

private:
    struct Choice {
        QString face;
        double size;
        bool bold, italic, underline, strike;
        bool operator==(const Choice&) const = default;
    };
    Choice snapshot() const
    {
        return {face_->currentText(), size_->value(),          bold_->isChecked(),
                italic_->isChecked(), underline_->isChecked(), strike_->isChecked()};
    }

    QFontComboBox* face_;
    QDoubleSpinBox* size_;
    QCheckBox *bold_, *italic_, *underline_, *strike_;
    Choice initial_;
};

} // namespace

bool showQtPropertyFrame(const std::u16string& caption, const std::vector<IUnknown*>& objects)
{
    // Without a QApplication (none at all, or a non-widget QCoreApplication) this returns false
    // before creating any widget.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    std::vector<com::ComPtr<IDispatch>> targets;
    for (IUnknown* o : objects) {
        com::ComPtr<IDispatch> d;
        // Null objects and objects without IDispatch are dropped; if none remain, the pages are
        // empty and applying writes nothing.
        if (o && SUCCEEDED(o->QueryInterface(IDispatch::iid, d.put_void())))
            targets.push_back(d);
    }
    IDispatch* first = targets.empty() ? nullptr : targets.front().get();

    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName("propertyFrame");
    dialog.setWindowTitle(QString::fromUtf16(caption.data(), qsizetype(caption.size())) +
                          QStringLiteral(" Properties"));
    // The layout, tabs, pages and buttons become children of the stack-allocated dialog and are
    // destroyed with it on return.
    auto* layout = new QVBoxLayout(&dialog);
    auto* tabs = new QTabWidget;
    tabs->setObjectName("pages");
    auto* colours = new ColourPage(first);
    auto* font = new FontPage(first);
    tabs->addTab(colours, QStringLiteral("Color"));
    tabs->addTab(font, QStringLiteral("Font"));
    layout->addWidget(tabs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
    layout->addWidget(buttons);
    // For each target, colour changes are written before font changes.
    auto apply = [&] {
        for (const auto& d : targets) {
            colours->apply(d.get());
            font->apply(d.get());
        }
    };
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Apply writes without closing the dialog; OK writes again after the dialog closes, and Cancel
    // writes nothing further, though earlier Apply writes remain.
    QObject::connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, &dialog, apply);
    if (dialog.exec() == QDialog::Accepted)
        apply();
    // True whether the dialog was accepted or cancelled: it only reports that a dialog was shown.
    return true;
}

} // namespace karvo
