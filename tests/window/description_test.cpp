// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// description_test.cpp: the two window descriptions hold the designed controls, and the
// windows built from them carry those controls in order, in place and in their fonts.
#include "application.h"
#include "fonts.h"
#include "form1description.h"
#include "form2description.h"
#include "harness.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPushButton>

#include <algorithm>
#include <memory>
#include <string>

namespace {

struct Designed {
    std::string name;
    TControlKind kind;
    int left, top, width, height;
    const char *font = ""; // empty: the control has no font of its own
    int fontHeight = 0;
    bool bold = false;
    bool italic = false;
    TColor color = clWindowText;
};

constexpr TControlKind Shape = TControlKind::Shape;
constexpr TControlKind Image = TControlKind::Image;
constexpr TControlKind Label = TControlKind::Label;
constexpr TControlKind Button = TControlKind::Button;
constexpr TControlKind Manifest = TControlKind::Manifest;

// The main window's controls as designed, in the order of its description.
std::vector<Designed> mainWindowDesign()
{
    std::vector<Designed> d = {
        { "Shape1", Shape, 0, 0, 1020, 716 },
        { "Image2", Image, 4, 4, 1012, 756 },
        { "Label1", Label, 656, 122, 308, 16, "Arial", 13 },
        { "Label2", Label, 64, 60, 897, 43, "Times New Roman", 37, true, true, clMaroon },
    };
    for (int i = 1; i <= 10; ++i) {
        d.push_back(
            { "c" + std::to_string(i), Label, 140, 85 + 31 * (i - 1), 32, 22, "Arial", 19 });
    }
    for (int i = 1; i <= 10; ++i) {
        d.push_back({ "v" + std::to_string(i), Image, 104, 75 + 31 * (i - 1), 31, 30 });
    }
    d.push_back({ "Lbl1", Label, 72, 512, 881, 18, "Arial", 16 });
    d.push_back({ "Label3", Label, 72, 480, 850, 25, "Times New Roman", 21, true, true, clMaroon });
    for (int i = 2; i <= 10; ++i) {
        d.push_back(
            { "Lbl" + std::to_string(i), Label, 72, 512 + 16 * (i - 1), 881, 18, "Arial", 16 });
    }
    d.push_back({ "Button1", Button, 632, 576, 99, 25, "Arial", 16 });
    d.push_back({ "Button2", Button, 856, 576, 99, 25, "Arial", 16 });
    d.push_back({ "XPManifest1", Manifest, 0, 0, 0, 0 });
    return d;
}

std::vector<Designed> dialogDesign()
{
    return {
        { "Label1", Label, 8, 16, 219, 19, "Arial", 16, true },
        { "Image1", Image, 240, 8, 150, 150 },
        { "Button1", Button, 152, 136, 75, 25, "Arial", 16 },
    };
}

void expectDescriptionHolds(const TFormDescription &description,
                            const std::vector<Designed> &design)
{
    ASSERT_EQ(description.Controls.size(), design.size());
    for (std::size_t i = 0; i < design.size(); ++i) {
        const Designed &want = design[i];
        const TControlDescription &have = description.Controls[i];
        SCOPED_TRACE(testing::Message() << "control " << i + 1 << ", " << want.name);
        EXPECT_EQ(std::string(have.Name), want.name);
        EXPECT_EQ(int(have.Kind), int(want.kind));
        if (want.kind == Manifest)
            continue;
        EXPECT_EQ(QRect(have.Left, have.Top, have.Width, have.Height),
                  QRect(want.left, want.top, want.width, want.height));
        if (*want.font == '\0')
            continue;
        EXPECT_STREQ(have.Font.Name, want.font);
        EXPECT_EQ(have.Font.Height, want.fontHeight);
        EXPECT_EQ(have.Font.Bold, want.bold);
        EXPECT_EQ(have.Font.Italic, want.italic);
        EXPECT_EQ(colorName(have.Font.Color), colorName(want.color));
        EXPECT_EQ(have.Font.Charset, RUSSIAN_CHARSET);
    }
}

TEST(WindowDescription, MainWindowHoldsTheDesignedControlsInOrder)
{
    expectDescriptionHolds(Form1Description, mainWindowDesign());
    const TFormDescription &d = Form1Description;
    EXPECT_EQ(d.Caption.str(), cp1251::Encode(u"Вестарица").value());
    EXPECT_EQ(d.BorderStyle, bsNone);
    EXPECT_EQ(d.FormStyle, fsStayOnTop);
    EXPECT_EQ(d.Position, poScreenCenter);
    EXPECT_TRUE(d.KeyPreview);
    EXPECT_EQ(QRect(d.Left, d.Top, d.ClientWidth, d.ClientHeight), QRect(231, 162, 1020, 716));
    EXPECT_STREQ(d.OnKeyPress, "FormKeyPress");
    EXPECT_STREQ(d.OnActivate, "FormActivate");
}

TEST(WindowDescription, DialogHoldsTheDesignedControlsInOrder)
{
    expectDescriptionHolds(Form2Description, dialogDesign());
    const TFormDescription &d = Form2Description;
    EXPECT_EQ(d.BorderStyle, bsToolWindow);
    EXPECT_EQ(d.Position, poScreenCenter);
    EXPECT_FALSE(d.KeyPreview);
    EXPECT_EQ(QRect(d.Left, d.Top, d.ClientWidth, d.ClientHeight), QRect(305, 147, 400, 174));
    EXPECT_EQ(colorName(d.Color), colorName(clWhite));
}

// The installed face that the font system shows for a family name, such as the metric twin
// that stands in for Arial.
QString FaceShowing(const char *family)
{
    return QFontInfo(QFont(QString::fromUtf8(family))).family();
}

// Compares a form built from its description, before any handler has run, with that
// description: the drawn controls in order, every control's place, font and visibility.
void expectFormFollowsDescription(const TForm &form, const TFormDescription &description)
{
    std::vector<std::string> drawnOrder;
    for (const TGraphicControl *control : form.GraphicControls())
        drawnOrder.push_back(control->Name);
    std::vector<std::string> describedOrder;
    for (const TControlDescription &c : description.Controls) {
        if (c.Kind != Button && c.Kind != Manifest)
            describedOrder.push_back(c.Name);
    }
    EXPECT_EQ(drawnOrder, describedOrder) << "the drawn controls follow the description's order";

    for (const TControlDescription &c : description.Controls) {
        SCOPED_TRACE(c.Name);
        if (c.Kind == Manifest)
            continue;
        if (c.Kind == Button) {
            const auto *button = form.Find<TButton>(c.Name);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->geometry(), QRect(c.Left, c.Top, c.Width, c.Height));
            EXPECT_EQ(button->text(), QString::fromStdU16String(cp1251::Decode(c.Caption.view())));
            EXPECT_EQ(QFontInfo(button->font()).family(), FaceShowing(c.Font.Name));
            EXPECT_EQ(button->font().pixelSize(), c.Font.Height);
            EXPECT_FALSE(button->isDefault());
            EXPECT_FALSE(button->isHidden());
            continue;
        }
        const auto *control = form.Find<TGraphicControl>(c.Name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Visible(), c.Visible);
        EXPECT_EQ(control->Enabled(), c.Enabled);
        if (c.Kind == Image) {
            // An auto-sized picture takes its picture's size, which is the designed one.
            EXPECT_EQ(control->BoundsRect(), QRect(c.Left, c.Top, c.Width, c.Height));
            EXPECT_FALSE(static_cast<const TImage *>(control)->Picture().isNull());
        } else if (c.Kind == Label) {
            const auto *label = static_cast<const TLabel *>(control);
            EXPECT_EQ(control->BoundsRect().topLeft(), QPoint(c.Left, c.Top));
            if (!c.AutoSize) {
                EXPECT_EQ(control->BoundsRect().size(), QSize(c.Width, c.Height));
            }
            EXPECT_EQ(label->Caption(), c.Caption.str());
            EXPECT_EQ(QFontInfo(label->Font()).family(), FaceShowing(c.Font.Name));
            EXPECT_EQ(label->Font().pixelSize(), c.Font.Height);
            EXPECT_EQ(label->Font().bold(), c.Font.Bold);
            EXPECT_EQ(label->Font().italic(), c.Font.Italic);
            EXPECT_EQ(label->FontColor(), ToQColor(c.Font.Color));
        } else {
            EXPECT_EQ(control->BoundsRect(), QRect(c.Left, c.Top, c.Width, c.Height));
        }
    }
}

TEST(BuiltWindow, MainWindowFollowsItsDescription)
{
    TForm1 form;
    expectFormFollowsDescription(form, Form1Description);
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form.Caption(), Form1Description.Caption.str());
    EXPECT_EQ(form.Button1->nextInFocusChain(), form.Button2) << "tab order: hint, then close";
    for (int k = 1; k <= SlotCount; ++k)
        EXPECT_FALSE(form.v[k]->Visible()) << "mark " << k;
}

// The cells are made in their own font, and the application's font is the same before and
// after: the cells' menu, a window of its own, shows in it.
TEST(BuiltWindow, BoardIsBuiltWithTheApplicationsFontLeftAsItWas)
{
    const QFont before = QApplication::font();
    Application->CreateForm(Form1);
    EXPECT_EQ(QApplication::font(), before);
    {
        const std::unique_ptr<QMenu> menu(Form1->Cells[1]->createStandardContextMenu());
        EXPECT_EQ(menu->font(), before);
    }
    EXPECT_EQ(QFontInfo(Form1->Cells[1]->font()).pixelSize(), 19);
    EXPECT_TRUE(Form1->Cells[1]->font().bold());
    Application->DestroyForms();
    Form1 = nullptr;
}

TEST(BuiltWindow, DialogFollowsItsDescription)
{
    TForm2 form;
    expectFormFollowsDescription(form, Form2Description);
    EXPECT_EQ(form.size(), QSize(400, 174));
    EXPECT_EQ(form.Caption(), "Form2");
}

// Once the background has been painted whole it is let go; later paints decode only the places
// they cover. A paint of two places far apart (two marks changed by one key) draws both as
// the whole picture shows them and nothing between them, again when drawn from the kept pieces.
TEST(BuiltWindow, BackgroundLetGoRepaintsSeparatePlacesPixelForPixel)
{
    TForm1 form;
    TImage *background = form.Image2;
    const QRect bounds = background->BoundsRect();
    QImage canvas(form.size(), QImage::Format_RGB32);
    {
        QPainter painter(&canvas);
        background->Paint(painter);
    }
    const QImage whole = background->Picture().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(whole.size(), bounds.size());
    const QRegion places = QRegion(bounds.left() + 20, bounds.top() + 30, 40, 25)
        + QRegion(bounds.right() - 300, bounds.bottom() - 60, 50, 30);
    const QRgb untouched = qRgb(255, 0, 255);
    for (const char *round : { "decoded", "kept" }) {
        canvas.fill(untouched);
        {
            QPainter painter(&canvas);
            painter.setClipRegion(places);
            background->Paint(painter);
        }
        int wrong = 0;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const QRgb expected = places.contains(QPoint(x, y))
                    ? whole.pixel(x - bounds.left(), y - bounds.top())
                    : untouched;
                wrong += canvas.pixel(x, y) != expected ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << round;
    }
}

TEST(BuiltWindow, DialogOkButtonIsMadeOfTheCyrillicCapitalsOAndKa)
{
    TForm2 form;
    EXPECT_EQ(form.Button1->text(), QString::fromUtf16(u"\u041E\u041A"));
}

} // namespace

namespace {

QImage grabClient(const QRect &area)
{
    Form1->repaint();
    return Form1->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

int differingPixels(const QImage &a, const QImage &b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return differing;
}

// A clue line is 18 pixels high with word wrap on: a clue too long for its 881 pixels breaks
// at a word and only its first line shows; nothing is drawn below the line's box.
TEST_F(MainWindowTest, AClueTooLongForItsLineShowsItsFirstLineOnly)
{
    TLabel *line = Form1->Lbl[10];
    const QRect box = line->BoundsRect();
    // The line's box and the 20 pixels below it, grabbed together so that the label is
    // painted; the rows below the box are compared.
    const QRect area(box.left(), box.top(), box.width(), box.height() + 20);
    const QRect below(0, box.height(), box.width(), 20);
    const QImage before = grabClient(area).copy(below);

    std::string longClue = line->Caption();
    while (QFontMetrics(line->Font())
               .horizontalAdvance(QString::fromStdU16String(cp1251::Decode(longClue)))
           < 2 * box.width())
        longClue += cp1251::Encode(u" и ещё одно слово").value();
    line->SetCaption(longClue);

    EXPECT_EQ(differingPixels(grabClient(area).copy(below), before), 0)
        << "the second line of the clue must not show";
}

} // namespace

namespace {

// The credit line is disabled, so it is drawn engraved: its letters once one pixel right and
// down in the button-highlight colour, then in place in the button-shadow colour, and never
// in the label's own black.
TEST_F(MainWindowTest, TheDisabledCreditLineIsDrawnEngraved)
{
    TLabel *credit = Form1->Label1;
    ASSERT_FALSE(credit->Enabled());
    const QRect box = credit->BoundsRect().adjusted(0, 0, 1, 1);
    const QImage picture = grabClient(box);
    const QPalette palette = QApplication::palette();
    const QRgb highlight = palette.color(QPalette::Light).rgb();
    const QRgb shadow = palette.color(QPalette::Dark).rgb();
    int highlightPixels = 0, shadowPixels = 0, blackPixels = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            highlightPixels += p == highlight ? 1 : 0;
            shadowPixels += p == shadow ? 1 : 0;
            blackPixels += qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60 ? 1 : 0;
        }
    }
    EXPECT_GT(highlightPixels, 5);
    EXPECT_GT(shadowPixels, 5);
    EXPECT_EQ(blackPixels, 0);
}

} // namespace

namespace {

// A form with one handler of each kind, built from the dialog's controls and events that the
// test names.
class HandlerTestForm : public TForm {
public:
    void load(const TFormDescription &description) { LoadDescription(description); }

protected:
    TNotifyEvent NotifyHandler(std::string_view name) override
    {
        if (name == "Button1Click" || name == "FormCreate")
            return [](TComponent *) {};
        return {};
    }
    TKeyPressEvent KeyPressHandler(std::string_view name) override
    {
        if (name == "FormKeyPress")
            return [](TComponent *, char &) {};
        return {};
    }
};

struct HandlerNameCase : NamedCase {
    const char *buttonClick;
    const char *formCreate;
    const char *formKeyPress;
    const char *error; // empty: the form is built
};

class HandlerName : public testing::TestWithParam<HandlerNameCase> { };

TEST_P(HandlerName, ThatTheFormDoesNotHaveStopsItsBuildingWithAnErrorNamingControlAndName)
{
    const HandlerNameCase &c = GetParam();
    std::vector<TControlDescription> controls(Form2Description.Controls.begin(),
                                              Form2Description.Controls.end());
    for (TControlDescription &control : controls) {
        if (control.OnClick)
            control.OnClick = c.buttonClick;
    }
    TFormDescription description = Form2Description;
    description.Controls = controls;
    description.OnCreate = c.formCreate;
    description.OnKeyPress = c.formKeyPress;

    HandlerTestForm form;
    std::string error;
    try {
        form.load(description);
    } catch (const TDescriptionError &e) {
        error = e.what();
    }
    EXPECT_EQ(error, c.error);
    if (!*c.error) {
        EXPECT_TRUE(form.Find<TButton>("Button1")->OnClick) << "the button's click is bound";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, HandlerName,
    testing::Values(
        HandlerNameCase { "EveryNameKnown", "Button1Click", "FormCreate", "FormKeyPress", "" },
        HandlerNameCase { "MisspeltButtonClick", "Button1Clik", "FormCreate", "FormKeyPress",
                          "Form2: Button1.OnClick names the handler \"Button1Clik\", which the "
                          "form does not have" },
        HandlerNameCase { "MisspeltFormEvent", "Button1Click", "FormCreat", "FormKeyPress",
                          "Form2: Form2.OnCreate names the handler \"FormCreat\", which the "
                          "form does not have" },
        // A notify handler's name where a key-press handler is wanted is no match either.
        HandlerNameCase { "KeyPressNamedByANotifyHandler", "Button1Click", "FormCreate",
                          "FormCreate",
                          "Form2: Form2.OnKeyPress names the handler \"FormCreate\", which the "
                          "form does not have" }),
    ByCaseName);

} // namespace

// The controls' fonts take no glyphs from other faces, but for a text with a character that
// their own face lacks, such as one pasted into a cell.
TEST(ControlFonts, MergeFallbackFacesOnlyForCharactersTheirFaceLacks)
{
    TEdit cell(nullptr);
    cell.SetFontDescription({ "Arial", 19, true, false, clWindowText, DEFAULT_CHARSET });
    cell.setText(QString::fromUtf8("ж"));
    EXPECT_TRUE(cell.font().styleStrategy() & QFont::NoFontMerging) << "a letter of the face";
    // A private-use character that no face of the test machines has.
    cell.setText(QString::fromUtf8("ж") + QChar(0xE000));
    EXPECT_FALSE(cell.font().styleStrategy() & QFont::NoFontMerging)
        << "a character that the face lacks";
    EXPECT_EQ(cell.font().pixelSize(), 19);
    EXPECT_TRUE(cell.font().bold());
}

// The faces found ahead of Qt, for the fonts of every registered description and for names of
// other kinds (a family that is installed, one that fontconfig has no alias for, a slant that
// a face lacks), are the faces that Qt's font database shows for those fonts.
TEST(ControlFonts, FacesFoundBeforeQtStartsAreTheFacesQtShows)
{
    const auto registered = RegisteredFormDescriptions();
    for (const TFormDescription *form : { &Form1Description, &Form2Description })
        EXPECT_NE(std::find(registered.begin(), registered.end(), form), registered.end())
            << form->Name << " is registered";
    std::vector<TFontDescription> fonts;
    for (const TFormDescription *form : registered) {
        for (const TControlDescription &control : form->Controls) {
            if (control.Kind == TControlKind::Label || control.Kind == TControlKind::Button)
                fonts.push_back(control.Font);
        }
    }
    for (const char *name : { "Arial", "Times New Roman", "MS Sans Serif", "Courier New",
                              "Liberation Sans", "DejaVu Serif", "No Such Family" }) {
        for (const bool italic : { false, true })
            fonts.push_back({ name, 16, false, italic, clWindowText, DEFAULT_CHARSET });
    }
    for (const TFontDescription &font : fonts) {
        QFont qt(QString::fromUtf8(font.Name));
        qt.setPixelSize(font.Height);
        qt.setBold(font.Bold);
        qt.setItalic(font.Italic);
        qt.setStyleStrategy(QFont::NoFontMerging);
        EXPECT_EQ(FaceShowing(font.Name, font.Italic), QFontInfo(qt).family())
            << font.Name << (font.Italic ? " italic" : "");
    }
}
