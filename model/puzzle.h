// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// puzzle.h: the built-in keyword crossword and the arithmetic of its slots and cells.
#pragma once

#include "cp1251.h"
#include "onebased.h"

#include <cstdint>

constexpr int SlotCount = 10;
constexpr int CellCapacity = 150;

// One word slot. An empty answer makes the slot absent: it has no cells and takes no
// part in the check.
struct TCrosswordWord {
    cp1251::Text Answer;
    cp1251::Text Clue;
    std::int32_t Shift = 0; // empty grid columns left of the first letter
};

struct TCrosswordDefinition {
    cp1251::Text Title;
    cp1251::Text Credit; // the line under the title box
    OneBased<TCrosswordWord, SlotCount> Words;
    std::int32_t KeyColumn = 1; // the grid column, from 1, that spells the key word
};

// The rules every definition meets. The board relies on them and tests none of them;
// the built-in puzzle is held to them when the program is built.
enum class TPuzzleRule {
    None = 0,
    SomeSlotPresent = 1, // so that cell 1 exists
    PresentSlotsFirst = 2, // no absent slot before a present one
    ClueWithAnswer = 3, // a clue exactly for the present slots
    NonNegativeShifts = 4, // every shift >= 0 and the key column >= 1
    RowsCrossKeyColumn = 5, // every row has a letter in the key column
    CellsFitTable = 6, // at most CellCapacity cells
    LowerCaseLetters = 7, // answers only of а..я, the letters a cell accepts
};

constexpr bool IsCellLetter(std::uint8_t byte)
{
    return byte >= 224;
}

// The first rule that the definition breaks, or TPuzzleRule::None.
constexpr TPuzzleRule BrokenRule(const TCrosswordDefinition &d)
{
    int present = 0;
    int cells = 0;
    bool sawAbsent = false;
    for (int k = 1; k <= SlotCount; ++k)
        present += d.Words[k].Answer.isEmpty() ? 0 : 1;
    if (present == 0)
        return TPuzzleRule::SomeSlotPresent;
    for (int k = 1; k <= SlotCount; ++k) {
        const bool isPresent = !d.Words[k].Answer.isEmpty();
        if (isPresent && sawAbsent)
            return TPuzzleRule::PresentSlotsFirst;
        sawAbsent = sawAbsent || !isPresent;
    }
    for (int k = 1; k <= SlotCount; ++k) {
        if (d.Words[k].Clue.isEmpty() != d.Words[k].Answer.isEmpty())
            return TPuzzleRule::ClueWithAnswer;
    }
    if (d.KeyColumn < 1)
        return TPuzzleRule::NonNegativeShifts;
    for (int k = 1; k <= SlotCount; ++k) {
        if (d.Words[k].Shift < 0)
            return TPuzzleRule::NonNegativeShifts;
    }
    for (int k = 1; k <= SlotCount; ++k) {
        const auto &w = d.Words[k];
        const int keyPosition = d.KeyColumn - w.Shift;
        if (!w.Answer.isEmpty() && (keyPosition < 1 || keyPosition > w.Answer.length()))
            return TPuzzleRule::RowsCrossKeyColumn;
        cells += w.Answer.length();
    }
    if (cells > CellCapacity)
        return TPuzzleRule::CellsFitTable;
    for (int k = 1; k <= SlotCount; ++k) {
        const auto &answer = d.Words[k].Answer;
        for (int i = 0; i < answer.length(); ++i) {
            if (!IsCellLetter(answer.at(i)))
                return TPuzzleRule::LowerCaseLetters;
        }
    }
    return TPuzzleRule::None;
}

// Holds a definition to the rules when the program is built: one that breaks a rule does
// not compile, and the compiler's message names the rule.
template<const TCrosswordDefinition &Definition> struct TCheckedDefinition {
    static constexpr TPuzzleRule Broken = BrokenRule(Definition);
    static_assert(Broken != TPuzzleRule::SomeSlotPresent,
                  "rule 1 broken: the crossword needs at least one word");
    static_assert(Broken != TPuzzleRule::PresentSlotsFirst,
                  "rule 2 broken: an empty slot stands before a word");
    static_assert(Broken != TPuzzleRule::ClueWithAnswer,
                  "rule 3 broken: a slot has a clue without an answer or an answer without a clue");
    static_assert(Broken != TPuzzleRule::NonNegativeShifts,
                  "rule 4 broken: a shift is negative or the key column is below 1");
    static_assert(Broken != TPuzzleRule::RowsCrossKeyColumn,
                  "rule 5 broken: a row does not cross the key column");
    static_assert(Broken != TPuzzleRule::CellsFitTable,
                  "rule 6 broken: more than 150 letter cells");
    static_assert(Broken != TPuzzleRule::LowerCaseLetters,
                  "rule 7 broken: an answer holds a character other than the letters а to я");
    static constexpr bool Valid = true;
};

// The puzzle that the program shows, generated from its puzzle file when the program is
// built (puzzles/), where it is held to the rules.
extern const TCrosswordDefinition BuiltInCrossword;

// A definition together with the counts that the board set-up derives from it once.
// CurrentCell, SolvedCount and HintCount are the state that the handlers share.
struct TCrossword {
    const TCrosswordDefinition *Definition = &BuiltInCrossword;

    OneBased<std::int32_t, SlotCount> WordLen {};
    std::int32_t WordCount = 0;
    std::int32_t CellCount = 0;

    std::int32_t CurrentCell = 0; // cell last clicked or typed into; 0: none yet
    std::int32_t SolvedCount = 0;
    std::int32_t HintCount = 0;

    const TCrosswordWord &Word(int k) const { return Definition->Words[k]; }
    bool IsPresent(int k) const { return !Word(k).Answer.isEmpty(); }

    std::int32_t FirstCell(int k) const;
    std::int32_t SlotOfCell(std::int32_t n) const;
    std::int32_t KeyPosition(int k) const;
    std::int32_t KeyCell(int k) const;
};

// Fills WordLen, WordCount and CellCount from the definition.
void DeriveCounts(TCrossword &crossword);
