// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// puzzlefile.cpp: reading a puzzle file and holding it to the rules, line by line.
#include "puzzlefile.h"

#include "cp1251.h"
#include "puzzle.h"
#include "puzzletext.h"

#include <algorithm>
#include <array>

namespace {

using namespace puzzletext;

constexpr std::u32string_view TitleKey = U"заголовок";
constexpr std::u32string_view CreditKey = U"подпись";

// A header's key word as it is meant: lower case, Russian letters for Latin ones that look the
// same, е for ё.
std::u32string Folded(std::u32string_view text)
{
    std::u32string out;
    for (char32_t ch : text) {
        if (const auto twin = CyrillicTwin(ch))
            ch = *twin;
        out += CellForm(ch);
    }
    return out;
}

bool IsHeaderKey(std::u32string_view key)
{
    const std::u32string folded = Folded(key);
    return folded == TitleKey || folded == CreditKey;
}

// The dashes and signs that a teacher may put where the colon belongs.
bool IsDash(char32_t ch)
{
    return ch == U'-' || ch == U'=' || ch == U'–' || ch == U'—' || ch == U'‒' || ch == U'―';
}

// The answer without its parentheses.
std::u32string WithoutMarks(std::u32string_view answer)
{
    std::u32string out;
    for (char32_t ch : answer) {
        if (ch != U'(' && ch != U')')
            out += ch;
    }
    return out;
}

// Each letter of the word marked in turn, the first two and the last: how a mark looks,
// without telling which letter is the key word's. Nothing for a word too long to show so.
std::string MarkChoices(std::u32string_view letters)
{
    // Past this length the choices would hide the message; no row is so long anyway.
    constexpr std::size_t Longest = 20;
    if (letters.empty() || letters.size() > Longest)
        return "";
    auto marked = [&](std::size_t at) {
        std::u32string out(letters.substr(0, at));
        out += U'(';
        out += letters[at];
        out += U')';
        out += letters.substr(at + 1);
        return Shown(out);
    };
    const std::size_t n = letters.size();
    if (n <= 3) {
        std::string out;
        for (std::size_t at = 0; at < n; ++at)
            out += (at == 0 ? "" : at + 1 == n ? " или " : ", ") + marked(at);
        return out;
    }
    return marked(0) + ", " + marked(1) + ", … или " + marked(n - 1);
}

// The answer with every other kind of mark made round, if that gives one letter between
// parentheses: кр[о]т, кр*о*т, кр«о»т become кр(о)т.
std::optional<std::u32string> WithRoundMarks(std::u32string_view answer)
{
    static constexpr std::u32string_view Openers = U"[{<«„“‘";
    static constexpr std::u32string_view Closers = U"]}>»”’";
    static constexpr std::u32string_view Either = U"*_'\"`|/+";
    std::u32string out;
    bool open = false;
    for (char32_t ch : answer) {
        if (Openers.find(ch) != std::u32string_view::npos
            || (Either.find(ch) != std::u32string_view::npos && !open)) {
            out += U'(';
            open = true;
        } else if (Closers.find(ch) != std::u32string_view::npos
                   || Either.find(ch) != std::u32string_view::npos) {
            out += U')';
            open = false;
        } else {
            out += ch;
        }
    }
    const std::size_t opening = out.find(U'(');
    const bool one = opening != std::u32string::npos && opening + 2 < out.size()
        && out[opening + 2] == U')' && out.find_first_of(U"()", opening + 3) == std::u32string::npos
        && std::all_of(out.begin(), out.end(),
                       [](char32_t ch) { return IsLowerLetter(ch) || ch == U'(' || ch == U')'; });
    return one ? std::optional(out) : std::nullopt;
}

// The signs that a teacher may mark a letter with in place of round parentheses.
bool IsOtherMark(char32_t ch)
{
    static constexpr std::u32string_view Marks = U"[]{}<>«»„“”‘’*_'\"`|/+";
    return Marks.find(ch) != std::u32string_view::npos;
}

// A file that is not plain text, told by its first bytes, and what it is.
std::optional<std::string> NotPlainText(std::string_view bytes)
{
    const auto starts = [&](std::string_view head) {
        return bytes.substr(0, head.size()) == head;
    };
    const char *kind = nullptr;
    if (starts(std::string_view("\xFF\xFE\0\0", 4)) || starts(std::string_view("\0\0\xFE\xFF", 4)))
        kind = "файл в кодировке UTF-32";
    else if (starts("\xFF\xFE") || starts("\xFE\xFF"))
        kind = "файл в кодировке UTF-16";
    else if (starts("{\\rtf"))
        kind = "это файл RTF (так сохраняет WordPad), а не обычный текст";
    else if (starts("PK\x03\x04"))
        kind = "это файл текстового редактора (.docx или .odt) или архив, а не обычный текст";
    else if (starts("\xD0\xCF\x11\xE0"))
        kind = "это файл Word (.doc), а не обычный текст";
    else if (starts("%PDF"))
        kind = "это файл PDF, а не обычный текст";
    if (kind)
        return std::string(kind) + ": " + std::string(SaveAsPlainText);
    if (bytes.find('\0') == std::string_view::npos)
        return std::nullopt;

    // Without a byte-order mark, UTF-16 and UTF-32 show by where their zero bytes stand: the
    // high bytes of every Latin sign and blank, at least one character in sixteen of any
    // crossword, and for UTF-32 those above every letter too.
    std::array<std::size_t, 4> zeros {};
    const std::size_t n = std::min<std::size_t>(bytes.size(), 4096);
    for (std::size_t i = 0; i < n; ++i)
        zeros[i % 4] += bytes[i] == '\0' ? 1 : 0;
    const std::size_t groups = n / 4;
    if (n % 4 == 0 && zeros[2] == groups && zeros[3] == groups && zeros[0] < groups)
        kind = "файл в кодировке UTF-32";
    else if (n % 4 == 0 && zeros[0] == groups && zeros[1] == groups && zeros[3] < groups)
        kind = "файл в кодировке UTF-32";
    else if (n % 2 == 0 && std::min(zeros[0] + zeros[2], zeros[1] + zeros[3]) == 0
             && std::max(zeros[0] + zeros[2], zeros[1] + zeros[3]) >= n / 32)
        kind = "файл в кодировке UTF-16";
    else
        kind = "в файле есть нулевые байты: это не обычный текст";
    return std::string(kind) + ": " + std::string(SaveAsPlainText);
}

class Reader {
public:
    TPuzzleFileReading read(std::string_view bytes);

private:
    // Each returns the error of the line, if any.
    std::optional<std::string> readLine(std::u32string_view line);
    std::optional<std::string> readHeader(std::u32string_view key, std::u32string_view value);
    std::optional<std::string> readRow(std::u32string_view line);
    std::optional<std::string> readAnswer(std::u32string_view answer, TPuzzleFileRow &row);
    std::optional<std::string> encodeText(std::u32string_view text, const char *what,
                                          std::string &bytes);

    // The column, counted from 1, of a character of the line being read.
    std::string column(const char32_t *at) const
    {
        return "столбец " + std::to_string(at - m_text.data() + 1);
    }

    TPuzzleFile m_puzzle;
    std::vector<TPuzzleFileError> m_errors;
    std::u32string m_text; // the line being read
    int m_line = 0;
    int m_cells = 0;
    int m_rowLines = 0; // lines read as rows, right or not
    std::optional<std::size_t> m_eleventh; // the error of the first row past the tenth
    std::optional<std::size_t> m_overfull; // that of the first row past the cells' table
    int m_allLetters = 0; // of every row read right, whether or not it fitted
};

TPuzzleFileReading Reader::read(std::string_view bytes)
{
    const auto fail = [&](std::string message) {
        m_errors.push_back({ 0, std::move(message) });
        return TPuzzleFileReading { m_puzzle, m_errors };
    };
    if (bytes.size() > PuzzleFileMaxBytes)
        return fail(PuzzleFileTooLarge().Message);
    if (const auto kind = NotPlainText(bytes))
        return fail(*kind);

    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        bytes.remove_prefix(ByteOrderMark.size());

    while (!bytes.empty()) {
        ++m_line;
        const std::size_t end = bytes.find('\n');
        std::string_view lineBytes = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (!lineBytes.empty() && lineBytes.back() == '\r')
            lineBytes.remove_suffix(1);

        const auto tooLong = [&] {
            ++m_rowLines; // whatever it is, no message that the file has no words
            m_errors.push_back({ m_line,
                                 "строка длиннее " + std::to_string(PuzzleFileMaxLineLength)
                                     + " знаков: таких длинных заголовков и вопросов не бывает, "
                                       "разбейте её на строки или сократите" });
        };
        // A UTF-8 character takes at most four bytes: a line of more is too long unread.
        if (lineBytes.size() > std::size_t(4 * PuzzleFileMaxLineLength)) {
            tooLong();
            continue;
        }
        std::size_t badAt = 0;
        const std::optional<std::u32string> decoded = DecodeUtf8(lineBytes, badAt);
        if (!decoded) {
            // A file in another code page has such bytes on many lines: one message says it.
            m_errors.push_back(
                { m_line,
                  "строка не в кодировке UTF-8 (столбец " + std::to_string(badAt + 1)
                      + "), файл сохранён в другой: " + std::string(SaveAsPlainText) });
            return { m_puzzle, m_errors };
        }
        m_text = Composed(*decoded);
        if (m_text.size() > std::size_t(PuzzleFileMaxLineLength)) {
            tooLong();
            continue;
        }
        const std::u32string_view line = Trimmed(m_text);
        if (line.empty() || line.front() == U'#')
            continue;
        if (auto error = readLine(line))
            m_errors.push_back({ m_line, *error });
    }

    if (m_eleventh)
        m_errors[*m_eleventh].Message += ", а в файле их " + std::to_string(m_rowLines);
    if (m_overfull)
        m_errors[*m_overfull].Message += "; сократите слова на "
            + Counted(m_allLetters - CellCapacity, "букву", "буквы", "букв");
    if (m_puzzle.TitleLine == 0)
        m_errors.push_back(
            { 0, "нет заголовка: добавьте строку «Заголовок: …» с названием кроссворда" });
    if (m_rowLines == 0)
        m_errors.push_back(
            { 0, "нет ни одного слова: добавьте строки вида «т(о)нна: Единица массы.»" });
    for (const TPuzzleFileRow &row : m_puzzle.Rows)
        m_puzzle.KeyColumn = std::max(m_puzzle.KeyColumn, row.KeyPosition);
    return { m_puzzle, m_errors };
}

std::optional<std::string> Reader::readLine(std::u32string_view line)
{
    const std::size_t colon = line.find(U':');
    if (colon != std::u32string_view::npos && IsHeaderKey(Trimmed(line.substr(0, colon))))
        return readHeader(Folded(Trimmed(line.substr(0, colon))), Trimmed(line.substr(colon + 1)));

    // A header without its colon: the first word is the key, a dash may stand for the colon.
    const auto wordEnd = std::find_if(line.begin(), line.end(),
                                      [](char32_t ch) { return IsBlank(ch) || IsDash(ch); });
    const std::u32string_view word = line.substr(0, std::size_t(wordEnd - line.begin()));
    if (IsHeaderKey(word) && (colon == std::u32string_view::npos || wordEnd != line.end())) {
        std::u32string_view rest = line.substr(word.size());
        while (!rest.empty() && (IsBlank(rest.front()) || IsDash(rest.front())))
            rest.remove_prefix(1);
        const std::u32string_view value = Trimmed(rest.substr(0, rest.find(U':')));
        // The line is the header all the same: no other message says that it is missing.
        int &line = Folded(word) == TitleKey ? m_puzzle.TitleLine : m_puzzle.CreditLine;
        line = line == 0 ? m_line : line;
        return "после слова " + Quoted(word) + " нужно двоеточие, например "
            + Quoted(std::u32string(word) + U": "
                     + std::u32string(value.empty() ? std::u32string_view(U"…") : value));
    }
    ++m_rowLines;
    return readRow(line);
}

std::optional<std::string> Reader::readHeader(std::u32string_view key, std::u32string_view value)
{
    if (key == TitleKey) {
        if (m_puzzle.TitleLine != 0)
            return "заголовок уже написан в строке " + std::to_string(m_puzzle.TitleLine)
                + ": оставьте одну строку «Заголовок: …»";
        m_puzzle.TitleLine = m_line;
        if (ShowsNothing(value))
            return "заголовок пуст: напишите его после «Заголовок:»";
        return encodeText(value, "заголовок", m_puzzle.Title);
    }
    if (m_puzzle.CreditLine != 0)
        return "подпись уже написана в строке " + std::to_string(m_puzzle.CreditLine)
            + ": оставьте одну строку «Подпись: …»";
    m_puzzle.CreditLine = m_line;
    return encodeText(value, "подпись", m_puzzle.Credit);
}

std::optional<std::string> Reader::readRow(std::u32string_view line)
{
    if (m_rowLines > SlotCount) {
        if (m_eleventh)
            return std::nullopt;
        m_eleventh = m_errors.size();
        return std::string("одиннадцатое слово: в кроссворде может быть не больше десяти слов");
    }
    const std::size_t colon = line.find(U':');
    if (colon == std::u32string_view::npos) {
        const auto blank = std::find_if(line.begin(), line.end(), IsBlank);
        std::u32string_view answer = line.substr(0, std::size_t(blank - line.begin()));
        std::u32string_view rest = Trimmed(line.substr(answer.size()));
        // A sign typed for the colon: at the end of the answer, standing on its own after it,
        // or between the answer and a clue that starts with a capital.
        const std::size_t sign = answer.find_first_of(U";,.-=–—‒―");
        std::u32string_view instead;
        if (sign != std::u32string_view::npos && sign > 0
            && (sign + 1 == answer.size() || IsCapitalLetter(answer[sign + 1])
                || answer[sign] == U';' || answer[sign] == U',')) {
            instead = answer.substr(sign, 1);
            rest = Trimmed(line.substr(sign + 1));
            answer = answer.substr(0, sign);
        } else if (!rest.empty() && IsDash(rest.front())) {
            instead = rest.substr(0, 1);
        }
        while (!rest.empty() && (IsBlank(rest.front()) || IsDash(rest.front())))
            rest.remove_prefix(1);
        if (rest.empty())
            return "у ответа " + Quoted(WithoutMarks(answer))
                + " нет вопроса: напишите его после двоеточия";
        const std::u32string_view firstWord = rest.substr(
            0, std::size_t(std::find_if(rest.begin(), rest.end(), IsBlank) - rest.begin()));
        return "между ответом и вопросом нужно двоеточие"
            + (instead.empty() ? std::string() : ", а не " + Quoted(instead)) + ", например «"
            + Shown(answer) + ": " + Shown(firstWord) + " …»";
    }
    const std::u32string_view answer = Trimmed(line.substr(0, colon));
    const std::u32string_view clue = Trimmed(line.substr(colon + 1));
    if (answer.empty())
        return std::string("у вопроса нет ответа: напишите ответ перед двоеточием");

    TPuzzleFileRow row;
    row.Line = m_line;
    if (auto error = readAnswer(answer, row))
        return error;
    if (ShowsNothing(clue))
        return "у ответа " + Quoted(WithoutMarks(answer))
            + " нет вопроса: напишите его после двоеточия";
    if (auto error = encodeText(clue, "вопрос", row.Clue))
        return error;

    m_allLetters += int(row.Answer.size());
    if (m_overfull)
        return std::nullopt;
    if (m_cells + int(row.Answer.size()) > CellCapacity) {
        m_overfull = m_errors.size();
        return "в словах вместе больше " + std::to_string(CellCapacity) + " букв (с этим словом "
            + std::to_string(m_cells + int(row.Answer.size())) + "): на поле помещается не больше "
            + std::to_string(CellCapacity) + " клеток";
    }
    m_cells += int(row.Answer.size());
    m_puzzle.Rows.push_back(row);
    return std::nullopt;
}

std::optional<std::string> Reader::readAnswer(std::u32string_view answer, TPuzzleFileRow &row)
{
    const std::u32string letters = WithoutMarks(answer);
    std::u32string seen; // the letters as a message quotes them, without what cannot be seen
    for (char32_t ch : letters) {
        if (!NameOfUnseen(ch))
            seen += ch;
    }
    const std::string quoted = Quoted(seen);
    std::u32string inCells;
    for (char32_t c : answer)
        inCells += CellForm(c);

    for (const char32_t &ch : answer) {
        if (IsLowerLetter(ch) || ch == U'(' || ch == U')')
            continue;
        const std::string at = " (" + column(&ch) + ")";
        if (ch == U'ё')
            return "в ответе " + quoted
                + " буква «ё»: её не ввести в клетку, пишите вместо неё «е», например "
                + Shown(inCells);
        if (IsCapitalLetter(ch)) {
            const bool oneCapital
                = std::count_if(letters.begin(), letters.end(), IsCapitalLetter) == 1;
            if (oneCapital && letters.size() == answer.size() && letters.size() > 1) {
                // A capital among small letters and no parentheses: most likely the key letter.
                std::u32string marked;
                for (char32_t c : answer)
                    marked += IsCapitalLetter(c) ? U"(" + std::u32string(1, CellForm(c)) + U")"
                                                 : std::u32string(1, c);
                return "в ответе " + quoted + " заглавная буква " + Quoted(std::u32string(1, ch))
                    + ": пишите ответ строчными буквами, а букву ключевого слова отметьте "
                      "скобками — "
                    + Shown(marked) + ", если это она";
            }
            return "в ответе " + quoted + " заглавная буква " + Quoted(std::u32string(1, ch))
                + ": пишите ответ строчными буквами, например " + Shown(inCells);
        }
        if (IsLatinLetter(ch)) {
            if (const auto twin = CyrillicTwin(ch))
                return "в ответе " + quoted + " латинская " + Utf8(std::u32string(1, *twin)) + at
                    + ", похожая на русскую: наберите ответ в русской раскладке";
            return "в ответе " + quoted + " латинская буква " + Quoted(std::u32string(1, ch)) + at
                + ": наберите ответ в русской раскладке";
        }
        if (ch == U' ')
            return "в ответе " + quoted + " пробел" + at + ": ответ — одно слово из букв от а до я";
        if (const auto name = NameOfUnseen(ch))
            return "в ответе " + quoted + " " + *name + at
                + ": удалите его, в ответе могут быть только буквы от а до я";
        if (IsOtherMark(ch)) {
            const auto round = WithRoundMarks(answer);
            return "в ответе " + quoted + " знак " + Quoted(std::u32string(1, ch)) + at
                + ": букву ключевого слова отмечайте круглыми скобками"
                + (round ? ", например " + Shown(*round) : std::string(" «(» и «)»"));
        }
        return "в ответе " + quoted + " знак " + Quoted(std::u32string(1, ch))
            + ": в ответе могут быть только буквы от а до я";
    }

    // Each mark is one letter between parentheses; nothing else may use them.
    int marks = 0;
    bool open = false;
    int inside = 0;
    int position = 0;
    bool wellFormed = true;
    for (char32_t ch : answer) {
        if (ch == U'(') {
            wellFormed = wellFormed && !open;
            open = true;
            inside = 0;
        } else if (ch == U')') {
            wellFormed = wellFormed && open && inside == 1;
            open = false;
            ++marks;
        } else {
            ++position;
            if (open && ++inside == 1)
                row.KeyPosition = position;
        }
    }
    wellFormed = wellFormed && !open;
    const std::string marked = MarkChoices(letters);
    const std::string choices = marked.empty() ? marked : ", — " + marked;
    if (!wellFormed)
        return "в ответе " + Quoted(answer)
            + " скобки должны окружать одну букву, ту, что стоит в ключевом слове" + choices;
    if (marks == 0)
        return "в ответе " + quoted
            + " не отмечена буква ключевого слова: отметьте скобками ту, что стоит в нём" + choices;
    if (marks > 1)
        return "в ответе " + quoted
            + " отмечено несколько букв: отметьте скобками одну, ту, что стоит в ключевом слове";
    row.Answer = *cp1251::Encode(std::u16string(letters.begin(), letters.end()));
    return std::nullopt;
}

// Titles and clues may hold any character that the window can show, and no control characters.
std::optional<std::string> Reader::encodeText(std::u32string_view text, const char *what,
                                              std::string &bytes)
{
    bytes.clear();
    for (const char32_t &ch : text) {
        const std::string at = " (" + column(&ch) + ")";
        if (ch == U'\t')
            return "в строке есть знак табуляции" + at + ": замените его пробелом";
        const std::optional<std::uint8_t> byte
            = ch < 0x10000 ? cp1251::FromUnicode(ch) : std::nullopt;
        const auto name = NameOfUnseen(ch);
        if (name && (!byte || ch < 0x20 || (ch >= 0x7F && ch < 0xA0)))
            return "в строке есть " + *name + at + ": удалите его, окно кроссворда его не покажет";
        if (!byte)
            return "знак " + Quoted(std::u32string(1, ch)) + at
                + " нельзя показать в окне кроссворда: замените или удалите его";
        bytes += char(*byte);
    }
    if (int(bytes.size()) > cp1251::Text::Capacity)
        return std::string(what) + " длиннее " + std::to_string(cp1251::Text::Capacity)
            + " знаков, на "
            + Counted(int(bytes.size()) - cp1251::Text::Capacity, "знак", "знака", "знаков")
            + ": сократите " + (std::string_view(what) == "подпись" ? "её" : "его");
    return std::nullopt;
}

} // namespace

TPuzzleFileError PuzzleFileTooLarge()
{
    return { 0,
             "файл больше " + std::to_string(PuzzleFileMaxBytes / 1024)
                 + " КБ, а кроссворд — всего несколько строк: проверьте, что указан файл "
                   "кроссворда" };
}

TPuzzleFileReading ReadPuzzleFile(std::string_view bytes)
{
    return Reader().read(bytes);
}

TCrosswordDefinition DefinitionOf(const TPuzzleFile &puzzle)
{
    // The reading has held every text to the capacity of a text.
    TCrosswordDefinition d;
    d.Title = *cp1251::Text::FromBytes(puzzle.Title);
    d.Credit = *cp1251::Text::FromBytes(puzzle.Credit);
    d.KeyColumn = puzzle.KeyColumn;
    for (std::size_t i = 0; i < puzzle.Rows.size() && int(i) < SlotCount; ++i) {
        const TPuzzleFileRow &row = puzzle.Rows[i];
        d.Words[int(i) + 1] = { *cp1251::Text::FromBytes(row.Answer),
                                *cp1251::Text::FromBytes(row.Clue), puzzle.shift(row) };
    }
    return d;
}

std::string FormatPuzzleFileError(std::string_view fileName, const TPuzzleFileError &error)
{
    std::string out;
    for (char ch : fileName)
        out += std::uint8_t(ch) < 0x20 || ch == 0x7F ? '?' : ch;
    // Appended piece by piece: GCC 12 reports a false -Wrestrict on the concatenation.
    if (error.Line > 0) {
        out += ':';
        out += std::to_string(error.Line);
    }
    out += ": ";
    out += error.Message;
    return out;
}

std::string FormatPuzzleFileErrors(std::string_view fileName, std::vector<TPuzzleFileError> errors)
{
    std::stable_sort(errors.begin(), errors.end(), [](const auto &a, const auto &b) {
        return (a.Line == 0 ? 1 << 30 : a.Line) < (b.Line == 0 ? 1 << 30 : b.Line);
    });
    std::string out;
    for (const TPuzzleFileError &error : errors)
        out += FormatPuzzleFileError(fileName, error) + "\n";
    return out;
}

std::string Counted(int n, const char *one, const char *few, const char *many)
{
    const int lastTwo = n % 100;
    const int last = n % 10;
    const char *word = (lastTwo >= 11 && lastTwo <= 14) ? many
        : last == 1                                     ? one
        : (last >= 2 && last <= 4)                      ? few
                                                        : many;
    return std::to_string(n) + " " + word;
}

std::string PuzzlePicture(std::string_view fileName, const TPuzzleFile &puzzle)
{
    const auto shown = [](const std::string &bytes) {
        const std::u16string text = cp1251::Decode(bytes);
        return Utf8(std::u32string(text.begin(), text.end()));
    };
    std::string key;
    for (const TPuzzleFileRow &row : puzzle.Rows)
        key += row.Answer[std::size_t(row.KeyPosition - 1)];
    const int rows = int(puzzle.Rows.size());
    std::string out
        = FormatPuzzleFileError(fileName, { 0, "кроссворд «" + shown(puzzle.Title) + "»" }) + "\n"
        + "ключевое слово: " + shown(key) + "\n" + "слов: " + std::to_string(rows) + "\n\n";

    // Each cell three characters wide, the key column's letter between brackets; the row's
    // number and a full stop stand just before its first cell, as on the board.
    constexpr int NumberWidth = 4;
    for (int k = 1; k <= rows; ++k) {
        const TPuzzleFileRow &row = puzzle.Rows[std::size_t(k - 1)];
        const std::string number = std::to_string(k) + ". ";
        out += std::string(std::size_t(NumberWidth - int(number.size()) + 3 * puzzle.shift(row)),
                           ' ')
            + number;
        for (std::size_t i = 0; i < row.Answer.size(); ++i) {
            const std::string letter = shown(row.Answer.substr(i, 1));
            out += int(i) + 1 == row.KeyPosition ? "[" + letter + "]" : " " + letter + " ";
        }
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        out += "\n";
    }
    return out;
}
