// puzzlelook_test.cpp: what the puzzle checker lets through is what the main window shows.
#include "harness.h"
#include "puzzlefile.h"
#include "puzzlelook.h"

#include <QImage>

#include <string>

namespace {

std::optional<TPuzzleFileError> lookWithClue(const std::string &clue)
{
    const TPuzzleFileReading reading = ReadPuzzleFile("Заголовок: Проба\nк(у)б: " + clue + "\n");
    EXPECT_FALSE(reading.Error) << reading.Error->Message;
    return CheckPuzzleLook(reading.Puzzle);
}

QImage shownAsClueLine(TLabel *line, const std::string &clue)
{
    line->SetCaption(cp1251::Encode(QString::fromUtf8("1. " + clue).toStdU16String()).value());
    Form1->repaint();
    return Form1->grab(line->BoundsRect()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The clue grows a word at a time until the checker refuses it. The longest one that passes
// shows its last word on the line; the first one refused has wrapped that word away.
TEST_F(MainWindowTest, TheLongestClueThatPassesShowsWholeAndOneWordMoreWraps)
{
    std::string longest;
    std::string clue = "Вопрос";
    while (!lookWithClue(clue)) {
        longest = clue;
        clue += longest.size() % 3 ? " слово" : " и";
    }
    ASSERT_FALSE(longest.empty());
    const std::string shorter = longest.substr(0, longest.rfind(' '));

    TLabel *line = Form1->Lbl[1];
    EXPECT_NE(shownAsClueLine(line, longest), shownAsClueLine(line, shorter))
        << "the last word of the longest clue that passes does not show";
    EXPECT_EQ(shownAsClueLine(line, clue), shownAsClueLine(line, longest))
        << "the clue that is refused shows a word more on its line";
}

} // namespace
