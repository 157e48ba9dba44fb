// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// accessiblenames.cpp: the names that a screen reader reads for the board.
#include "accessiblenames.h"

#include "texts.h"

// Picks the noun form from the last two digits: 1 and 21 take SpokenLetter, 3 and 22
// SpokenLettersFew, and 0, 5 and 11 SpokenLettersMany.
std::string LetterCount(std::int32_t count)
{
    const std::int32_t lastTwo = count % 100;
    const std::int32_t last = count % 10;
    // 11 to 14 end in 1 to 4 yet take the "many" form, so both tests below exclude them.
    const bool teen = lastTwo >= 11 && lastTwo <= 14;
    std::string text = std::to_string(count);
    text += ' ';
    if (last == 1 && !teen)
        text += texts::SpokenLetter.view();
    else if (last >= 2 && last <= 4 && !teen)
        text += texts::SpokenLettersFew.view();
    else
        text += texts::SpokenLettersMany.view();
    return text;
}

std::string CellAccessibleName(const TCrossword &crossword, std::int32_t n)
{
    const int k = crossword.SlotOfCell(n);
    // Places count from 1: in a row whose first cell is 8, cell 10 has place 3. Only place 1 goes
    // on to the row's number, length and clue.
    const std::int32_t place = n - crossword.FirstCell(k) + 1;
    std::string name;
    if (place > 1) {
        name = texts::SpokenLetter.view();
        name += ' ';
        name += std::to_string(place);
        return name;
    }
    name = std::to_string(k);
    name += ' ';
    name += texts::SpokenAcross.view();
    name += ", ";
    name += LetterCount(crossword.WordLen[k]);
    name += ": ";
    name += crossword.Word(k).Clue.view();
    return name;
}

std::string MarkAccessibleName(int k)
{
    std::string name(texts::SpokenRow.view());
    name += ' ';
    name += std::to_string(k);
    name += ' ';
    name += texts::SpokenSolved.view();
    return name;
}

std::string WindowAccessibleName(std::string_view title)
{
    // Straight quotation marks open and close in turn; « opens and » closes (code page 1251).
    constexpr char Straight = '"';
    // The cast to char lets these compare equal to title's bytes where char is signed.
    constexpr char Opening = char(0xAB);
    constexpr char Closing = char(0xBB);
    std::string name;
    bool insideStraight = false;
    bool blankPending = false;
    bool afterOpening = false;
    for (const char ch : title) {
        if (ch == ' ' || ch == '\t') {
            // A blank is only noted here and written before the next character, so runs shrink to
            // one and leading or trailing blanks vanish.
            blankPending = !name.empty() && !afterOpening;
            continue;
        }
        // insideStraight still describes the text before ch here, so a straight mark closes only
        // if one is open.
        const bool closes = ch == Closing || (ch == Straight && insideStraight);
        if (blankPending && !closes)
            name += ' ';
        blankPending = false;
        name += ch;
        if (ch == Straight)
            insideStraight = !insideStraight;
        // Read after the toggle, insideStraight now means that ch itself opened the quotation: `"
        // A  b "` becomes `"A b"`.
        afterOpening = ch == Opening || (ch == Straight && insideStraight);
    }
    return name;
}
