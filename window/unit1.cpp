// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// unit1.cpp: the main window's handlers: the board set-up, the letter cells' input, the
// check after every key release, the hint, and the end of the program.
#include "unit1.h"

#include "accessiblenames.h"
#include "application.h"
#include "cellinput.h"
#include "check.h"
#include "form1description.h"
#include "screen.h"
#include "setdisplaymode.h"
#include "startahead.h"
#include "texts.h"
#include "unit2.h"

// Turns the puzzle held in Crossword into a window of letter cells and answers the player's input.
// Window and button handlers are found by the names the description gives, while FormCreate makes
// the cells and attaches their handlers itself. A key press filters the character and moves the
// focus on; the key release then has prover read the whole board and set the row marks. The
// handlers share Crossword and Cells, so FormCreate has to fill both before a cell event, an
// activation or a check can work.
TForm1 *Form1 = nullptr;

namespace {

// "c1", "v10": a numbered control's name. Built by appending, since GCC 12 at -O3 reports a
// false -Wrestrict overlap in the inlined `"c" + std::to_string(k)`.
std::string ControlName(std::string_view prefix, int k)
{
    std::string name(prefix);
    name += std::to_string(k);
    return name;
}

// The cast is to a reference, so a Sender that is not a TEdit raises std::bad_cast instead of
// yielding null.
TEdit &AsEdit(TComponent *Sender)
{
    return dynamic_cast<TEdit &>(*Sender);
}

} // namespace

TForm1::TForm1()
{
    // Comes first, because the Find calls below look up controls by the names in this description.
    LoadDescription(Form1Description);
    Label1 = Find<TLabel>("Label1");
    Label2 = Find<TLabel>("Label2");
    Shape1 = Find<TShape>("Shape1");
    Image2 = Find<TImage>("Image2");
    Button1 = Find<TButton>("Button1");
    Button2 = Find<TButton>("Button2");
    Label3 = Find<TLabel>("Label3");
    for (int k = 1; k <= SlotCount; ++k) {
        c[k] = Find<TLabel>(ControlName("c", k));
        v[k] = Find<TImage>(ControlName("v", k));
        Lbl[k] = Find<TLabel>(ControlName("Lbl", k));
        // A screen reader hears the row's number with its first cell, and its mark by name
        // as soon as it is shown.
        c[k]->ReadAsText = false;
        v[k]->AltText = MarkAccessibleName(k);
        v[k]->Announced = true;
    }
}

// Searches a fixed table of member pointers and binds the match to this form, so the returned
// handler must not outlive the form. A name not in the table gives an empty handler.
TNotifyEvent TForm1::NotifyHandler(std::string_view name)
{
    using Method = void (TForm1::*)(TComponent *);
    static const std::pair<std::string_view, Method> methods[] = {
        { "FormCreate", &TForm1::FormCreate },     { "FormDestroy", &TForm1::FormDestroy },
        { "FormActivate", &TForm1::FormActivate }, { "Button1Click", &TForm1::Button1Click },
        { "Button2Click", &TForm1::Button2Click },
    };
    for (const auto &[methodName, method] : methods) {
        if (methodName == name)
            return [this, method](TComponent *Sender) {
                (this->*method)(Sender);
            };
    }
    return {};
}

TKeyPressEvent TForm1::KeyPressHandler(std::string_view name)
{
    if (name == "FormKeyPress")
        return [this](TComponent *Sender, char &Key) {
            FormKeyPress(Sender, Key);
        };
    return {};
}

void TForm1::FormCreate(TComponent *)
{
    // Taken before the switch below; FormDestroy asks for this size again at the end.
    SavedScreenWidth = std::uint16_t(Screen->Width());
    SavedScreenHeight = std::uint16_t(Screen->Height());
    SetDisplayMode(DisplayWidth, DisplayHeight);
    // Read again: a refused switch leaves the old size, and the window follows the screen.
    const std::int32_t FormWidth = Screen->Width() - 4;
    // With the switch granted, 1024 by 768 gives a window of 1020 by 764.
    const std::int32_t FormHeight = Screen->Height() - 4;
    SetWidth(FormWidth);
    SetHeight(FormHeight);
    Button1->move(Button1->x(), ButtonTop);
    Button2->move(Button2->x(), ButtonTop);
    Label2->SetCaption(Crossword.Definition->Title.str());
    SetAccessibleName(WindowAccessibleName(Crossword.Definition->Title.view()));
    Label1->SetCaption(Crossword.Definition->Credit.str());

    // Must run before the layout is computed; the later loops over the cells also rely on the
    // CellCount it leaves.
    DeriveCounts(Crossword);
    const TBoardLayout layout = ComputeBoardLayout(Crossword, FormWidth);
    for (int k = 1; k <= SlotCount; ++k)
        Lbl[k]->SetCaption(layout.Rows[k].ClueLine);
    for (int k = 1; k <= SlotCount; ++k) {
        if (layout.Rows[k].LabelHidden)
            c[k]->SetVisible(false);
    }
    for (int k = 1; k <= SlotCount; ++k)
        c[k]->SetLeft(layout.Rows[k].LabelLeft);

    // Created after the two buttons, the cells follow them in the tab order. They are made in
    // their own font.
    const TEditsMadeIn inCellFont(*this, CellFont);
    for (const TCellLayout &place : layout.Cells) {
        auto *cell = new TEdit(this);
        Cells[place.Number] = cell;
        cell->SetFontDescription(CellFont);
        // Tag repeats the cell's index in Cells, which lets a handler get from Sender back to the
        // cell number.
        cell->Tag = place.Number;
        cell->SetAccessibleName(CellAccessibleName(Crossword, place.Number));
        cell->OnClick = [this](TComponent *Sender) {
            EdClick(Sender);
        };
        cell->OnKeyPress = [this](TComponent *Sender, char &Key) {
            EdKeyPress(Sender, Key);
        };
        cell->OnKeyUp
            = [this](TComponent *Sender, std::uint16_t &Key, Qt::KeyboardModifiers Shift) {
                  EdKeyUp(Sender, Key, Shift);
              };
        cell->SetBounds(place.Left, place.Top, CellWidth, 30);
        cell->SetColor(place.Color);
        cell->show();
    }

    // Rows without tops keep the description's positions: for row 3 the label stays at 85 + 31 * 2
    // = 147 and the mark at 75 + 31 * 2 = 137.
    for (int k = 1; k <= SlotCount; ++k) {
        if (!layout.Rows[k].HasTops)
            continue;
        c[k]->SetTop(layout.Rows[k].LabelTop);
        v[k]->SetTop(layout.Rows[k].MarkTop);
    }
}

void TForm1::FormDestroy(TComponent *)
{
    for (std::int32_t n = 1; n <= Crossword.CellCount; ++n) {
        delete Cells[n];
        Cells[n] = nullptr;
    }
    SetDisplayMode(SavedScreenWidth, SavedScreenHeight);
}

void TForm1::FormKeyPress(TComponent *, char &Key)
{
    if (Key == 27)
        Close();
}

void TForm1::Button2Click(TComponent *)
{
    Close();
}

void TForm1::HighlightCell(std::int32_t n)
{
    Cells[n]->SetColor(HighlightedColor(Cells[n]->Color()));
}

void TForm1::EdClick(TComponent *Sender)
{
    TEdit &clicked = AsEdit(Sender);
    // Every cell is recoloured by its present colour and whether it is empty. The highlight has to
    // follow, since this loop passes over the clicked cell too.
    for (std::int32_t n = 1; n <= Crossword.CellCount; ++n)
        Cells[n]->SetColor(ColorAfterClick(Cells[n]->Color(), Cells[n]->text().isEmpty()));
    Crossword.CurrentCell = clicked.Tag;
    HighlightCell(Crossword.CurrentCell);
}

// Runs before the character reaches the cell, so clearing here leaves room for just the new one. A
// refused character is replaced by 0, yet the cell is still emptied and the focus still moves on.
void TForm1::EdKeyPress(TComponent *Sender, char &Key)
{
    TEdit &cell = AsEdit(Sender);
    Crossword.CurrentCell = cell.Tag;
    cell.Clear();
    // The cast matters where char is signed: the byte 0xE0 would otherwise arrive as -32 instead
    // of 224.
    if (!IsCellChar(std::uint8_t(Key)))
        Key = 0;
    // CurrentCell stays at the cell typed in, not m, so a hint asked for next concerns that cell
    // until another click or key press.
    const std::int32_t m = NextCell(Crossword.CurrentCell, Crossword.CellCount);
    Cells[m]->SetFocus();
    HighlightCell(m);
}

void TForm1::FormActivate(TComponent *)
{
    Cells[1]->SetFocus();
}

// The check waits for the release because at the press the new character is not yet in its cell.
// By then the focus has moved, so the sender is ignored and the whole board is read.
void TForm1::EdKeyUp(TComponent *, std::uint16_t &, Qt::KeyboardModifiers)
{
    prover();
}

void TForm1::prover()
{
    std::vector<std::string> texts(std::size_t(Crossword.CellCount));
    // Cells count from 1 and the vector from 0, so cell 1 goes to texts[0].
    for (std::int32_t n = 1; n <= Crossword.CellCount; ++n)
        texts[std::size_t(n - 1)] = Cells[n]->Text();
    const TCheckResult result = CheckBoard(Crossword, texts, Crossword.HintCount);
    Crossword.SolvedCount = result.Solved;
    for (int k = 1; k <= SlotCount; ++k) {
        // A row in a state other than right or wrong keeps its mark as it was.
        if (result.State[k] == wsRight) {
            v[k]->SetVisible(true);
            // Placed relative to the number label, whose left edge FormCreate set from the layout.
            v[k]->SetLeft(c[k]->Left() - MarkGap(k));
        } else if (result.State[k] == wsWrong) {
            v[k]->SetVisible(false);
        }
    }
    // Tested at each key release, so a further release on a board that is still complete shows the
    // message again.
    if (result.Complete) {
        Form2->SetCaption(texts::DoneCaption.str());
        Form2->Label1->SetCaption(result.Message);
        Form2->ShowModal();
    }
}

void TForm1::Button1Click(TComponent *)
{
    // Every click counts, even a repeated one for the same cell; prover passes the total to
    // CheckBoard.
    ++Crossword.HintCount;
    Form2->SetCaption(texts::HintCaption.str());
    const std::string Text = HintAnswer(Crossword, Crossword.CurrentCell);
    Form2->Label1->SetCaption(Text);
    Form2->ShowModal();
}
