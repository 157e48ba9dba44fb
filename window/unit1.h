// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// unit1.h: the main window: the board of letter cells, the clues, the hint and close buttons.
#pragma once

#include "boardlayout.h"
#include "form.h"
#include "puzzle.h"

#include <cstdint>

class TForm1 : public TForm {
public:
    TForm1();

    // The controls of the description, in declaration order. c[k], v[k] and Lbl[k] are the
    // number label, the mark and the clue line of row k (c1, v1, Lbl1 and so on).
    TLabel *Label1 = nullptr; // the credit line
    TLabel *Label2 = nullptr; // the title
    OneBased<TLabel *, SlotCount> c {};
    OneBased<TImage *, SlotCount> v {};
    TShape *Shape1 = nullptr;
    TImage *Image2 = nullptr; // the background
    TButton *Button1 = nullptr; // hint
    TButton *Button2 = nullptr; // close
    OneBased<TLabel *, SlotCount> Lbl {};
    TLabel *Label3 = nullptr; // the heading of the clues

    void FormCreate(TComponent *Sender);
    void FormDestroy(TComponent *Sender);
    void Button2Click(TComponent *Sender);
    void EdClick(TComponent *Sender);
    void EdKeyPress(TComponent *Sender, char &Key);
    void FormActivate(TComponent *Sender);
    void EdKeyUp(TComponent *Sender, std::uint16_t &Key, Qt::KeyboardModifiers Shift);
    void prover();
    void Button1Click(TComponent *Sender);
    void FormKeyPress(TComponent *Sender, char &Key);

    // The model the handlers share: the puzzle, its counts, CurrentCell, SolvedCount and
    // HintCount; and the letter cells by cell number, 1 to CellCount filled.
    TCrossword Crossword;
    OneBased<TEdit *, CellCapacity> Cells {};
    std::uint16_t SavedScreenWidth = 0;
    std::uint16_t SavedScreenHeight = 0;

protected:
    TNotifyEvent NotifyHandler(std::string_view name) override;
    TKeyPressEvent KeyPressHandler(std::string_view name) override;

private:
    void HighlightCell(std::int32_t n);
};

extern TForm1 *Form1;
