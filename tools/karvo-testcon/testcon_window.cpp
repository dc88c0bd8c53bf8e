/*
 * Builds the test container's window and keeps it in step with one ControlView. Picking a list
 * entry creates that control; readProperties then copies the control's properties into the editors
 * and redraws the canvas. Edits in the editors go back to the control through applyProperties, and
 * the control's own view changes trigger redraw through the host's onViewChange callback. reading_
 * is raised while readProperties fills the spin boxes so their change signals do not write the
 * same values back. Failures go to the status bar, except save and load, which show a message box.
 */
#include "testcon_window.h"

#include "properties.h"
#include "registered_controls.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// The canvas always renders the control at this size, with the margin of background on every side.
constexpr QSize controlSize{320, 60};
constexpr int margin = 20;

QString colourText(std::uint32_t ole)
{
    // 0x80FF pads to "000080ff", upper-cases to "0X000080FF" and gets its prefix back as
    // "0x000080FF".
    return QStringLiteral("0x%1").arg(ole, 8, 16, QLatin1Char('0')).toUpper().replace("0X", "0x");
}

} // namespace

TestconWindow::TestconWindow(const QString& progId, QColor background) : background_(background)
{
    setWindowTitle(QStringLiteral("Karvo test container"));
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);

    auto* left = new QVBoxLayout;
    list_ = new QListWidget;
    list_->setObjectName("controls");
    left->addWidget(new QLabel(QStringLiteral("Registered controls")));
    left->addWidget(list_);
    auto* backgroundButton = new QPushButton(QStringLiteral("Background colour..."));
    left->addWidget(backgroundButton);
    row->addLayout(left);

    canvas_ = new QLabel;
    canvas_->setObjectName("canvas");
    // Room for the control plus the margin on both sides: 360 by 100 pixels.
    canvas_->setMinimumSize(controlSize + QSize(2 * margin, 2 * margin));
    canvas_->setAlignment(Qt::AlignCenter);
    row->addWidget(canvas_, 1);

    auto* right = new QVBoxLayout;
    auto* form = new QFormLayout;
    text_ = new QLineEdit;
    foreColor_ = new QPushButton;
    backColor_ = new QPushButton;
    shadowLength_ = new QSpinBox;
    shadowDirection_ = new QSpinBox;
    // The full signed 16-bit range, the same bounds the command line accepts.
    for (QSpinBox* box : {shadowLength_, shadowDirection_})
        box->setRange(-32768, 32767);
    form->addRow(QStringLiteral("Text"), text_);
    form->addRow(QStringLiteral("ForeColor"), foreColor_);
    form->addRow(QStringLiteral("BackColor"), backColor_);
    form->addRow(QStringLiteral("ShadowLength"), shadowLength_);
    form->addRow(QStringLiteral("ShadowDirection"), shadowDirection_);
    right->addLayout(form);
    auto* properties = new QPushButton(QStringLiteral("Properties..."));
    auto* about = new QPushButton(QStringLiteral("About..."));
    auto* save = new QPushButton(QStringLiteral("Save state..."));
    auto* load = new QPushButton(QStringLiteral("Load state..."));
    for (QPushButton* b : {properties, about, save, load})
        right->addWidget(b);
    right->addStretch();
    row->addLayout(right);
    setCentralWidget(central);

    // Each entry reads "progId name", so the text before the first space is the program identifier
    // put there by refreshList.
    connect(list_, &QListWidget::currentTextChanged, this,
            [this](const QString& item) { chooseControl(item.section(QLatin1Char(' '), 0, 0)); });
    connect(backgroundButton, &QPushButton::clicked, this, &TestconWindow::chooseBackground);
    // textEdited fires only for typing, not for setText in readProperties, so this handler needs
    // no reading_ check.
    connect(text_, &QLineEdit::textEdited, this, [this](const QString& text) {
        PropertyChoices c;
        c.text = text;
        QString error;
        if (!applyProperties(view_.host(), c, &error))
            report(error);
    });
    connect(foreColor_, &QPushButton::clicked, this, [this] { setColourProperty(DISPID_FORECOLOR); });
    connect(backColor_, &QPushButton::clicked, this, [this] { setColourProperty(DISPID_BACKCOLOR); });
    connect(shadowLength_, &QSpinBox::valueChanged, this, [this](int v) {
        // Without this check, readProperties setting the value would write it straight back to the
        // control.
        if (reading_)
            return;
        PropertyChoices c;
        c.shadowLength = v;
        QString error;
        if (!applyProperties(view_.host(), c, &error))
            report(error);
    });
    connect(shadowDirection_, &QSpinBox::valueChanged, this, [this](int v) {
        if (reading_)
            return;
        PropertyChoices c;
        c.shadowDirection = v;
        QString error;
        if (!applyProperties(view_.host(), c, &error))
            report(error);
    });
    connect(properties, &QPushButton::clicked, this, [this] {
        const HRESULT hr = view_.host().doVerb(OLEIVERB_PROPERTIES);
        if (FAILED(hr))
            report(QStringLiteral("the Properties verb failed: %1").arg(describeResult(hr)));
        // The property pages may have changed values, so the editors are refreshed even when the
        // verb failed.
        readProperties();
    });
    connect(about, &QPushButton::clicked, this, [this] {
        const HRESULT hr = view_.host().call(DISPID_ABOUTBOX);
        if (FAILED(hr))
            report(QStringLiteral("AboutBox failed: %1").arg(describeResult(hr)));
    });
    connect(save, &QPushButton::clicked, this, &TestconWindow::saveState);
    connect(load, &QPushButton::clicked, this, &TestconWindow::loadState);

    // Set before any control is created, so the first control's view changes already reach the
    // canvas.
    view_.host().onViewChange = [this] { redraw(); };
    refreshList();
    // The trailing space keeps "X.1" from matching an entry for "X.10"; selecting an item fires
    // currentTextChanged, which creates the control.
    const QList<QListWidgetItem*> match = list_->findItems(progId + " ", Qt::MatchStartsWith);
    if (!match.isEmpty())
        list_->setCurrentItem(match.first());
    else
        chooseControl(progId);
}

void TestconWindow::report(const QString& message) { statusBar()->showMessage(message); }

void TestconWindow::refreshList()
{
    QString error;
    const QList<RegisteredControl> controls = registeredControls(&error);
    // A registry failure is reported but the list is still cleared and left empty.
    if (!error.isEmpty())
        report(QStringLiteral("cannot read the registry: %1").arg(error));
    list_->clear();
    for (const RegisteredControl& c : controls)
        list_->addItem(c.progId + " " + c.name);
}

void TestconWindow::chooseControl(const QString& progId)
{
    QString error;
    if (!view_.create(progId, &error))
        report(error);
    else
        report(QStringLiteral("%1 created").arg(progId));
    readProperties();
}

void TestconWindow::readProperties()
{
    reading_ = true;
    com::Variant v;
    com::ControlHost& h = view_.host();
    // Each property that cannot be read shows as empty text rather than stopping the rest.
    text_->setText(SUCCEEDED(h.get(DISPID_TEXT, &v)) && v.vt == VT_BSTR
                       ? QString::fromUtf16(com::view(v.bstrVal).data(), qsizetype(com::view(v.bstrVal).size()))
                       : QString());
    foreColor_->setText(SUCCEEDED(h.get(DISPID_FORECOLOR, &v)) ? colourText(std::uint32_t(v.lVal)) : QString());
    backColor_->setText(SUCCEEDED(h.get(DISPID_BACKCOLOR, &v)) ? colourText(std::uint32_t(v.lVal)) : QString());
    // Shadow editing is offered only when the control answers dispatch identifier 1; otherwise
    // both boxes are disabled and keep their old values.
    const bool shadow = SUCCEEDED(h.get(1, &v));
    shadowLength_->setEnabled(shadow);
    shadowDirection_->setEnabled(shadow);
    if (shadow) {
        shadowLength_->setValue(v.iVal);
        if (SUCCEEDED(h.get(2, &v)))
            shadowDirection_->setValue(v.iVal);
    }
    // Lowered before redraw, so later user changes to the spin boxes reach the control again.
    reading_ = false;
    redraw();
}

void TestconWindow::redraw() { canvas_->setPixmap(QPixmap::fromImage(view_.render(controlSize, background_, margin))); }

void TestconWindow::setColourProperty(DISPID id)
{
    // A cancelled dialog returns an invalid colour, which leaves the property alone.
    const QColor c = QColorDialog::getColor(Qt::white, this);
    if (!c.isValid())
        return;
    PropertyChoices choice;
    // Packed the same way as parseOleColour: pure blue (0,0,255) becomes 0x00FF0000.
    const std::uint32_t ole = std::uint32_t(c.red()) | std::uint32_t(c.green()) << 8 | std::uint32_t(c.blue()) << 16;
    (id == DISPID_FORECOLOR ? choice.foreColor : choice.backColor) = ole;
    QString error;
    if (!applyProperties(view_.host(), choice, &error))
        report(error);
    // Re-read after the attempt, so the button shows what the control actually holds, whether or
    // not it accepted the colour.
    readProperties();
}

void TestconWindow::chooseBackground()
{
    const QColor c = QColorDialog::getColor(background_, this, QStringLiteral("Background"));
    if (!c.isValid())
        return;
    background_ = c;
    redraw();
}

void TestconWindow::saveState()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save state"));
    if (path.isEmpty())
        return;
    std::vector<std::uint8_t> state;
    QString error;
    // The control's state is fetched before the file is opened, so a refusal leaves any existing
    // file alone.
    if (!view_.save(state, &error)) {
        QMessageBox::warning(this, windowTitle(), error);
        return;
    }
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed write leaves no half-written file.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(state.data()), qint64(state.size())) != qint64(state.size()) ||
        !file.commit()) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        return;
    }
    report(QStringLiteral("%1 bytes saved to %2").arg(state.size()).arg(path));
}

void TestconWindow::loadState()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Load state"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    QString error;
    if (!view_.load(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), &error)) {
        QMessageBox::warning(this, windowTitle(), error);
        return;
    }
    // Loaded state can change every property, so the editors are refilled and the canvas redrawn.
    readProperties();
    report(QStringLiteral("%1 loaded").arg(path));
}
