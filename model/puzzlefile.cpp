// puzzlefile.cpp: reading a puzzle file and holding it to the rules, line by line.
#include "puzzlefile.h"

#include "cp1251.h"
#include "puzzle.h"

#include <algorithm>

namespace {

constexpr std::u32string_view TitleKey = U"заголовок";
constexpr std::u32string_view CreditKey = U"подпись";

std::string Utf8(std::u32string_view text)
{
    std::string out;
    for (char32_t ch : text) {
        if (ch < 0x80) {
            out += char(ch);
        } else if (ch < 0x800) {
            out += char(0xC0 | (ch >> 6));
            out += char(0x80 | (ch & 0x3F));
        } else if (ch < 0x10000) {
            out += char(0xE0 | (ch >> 12));
            out += char(0x80 | ((ch >> 6) & 0x3F));
            out += char(0x80 | (ch & 0x3F));
        } else {
            out += char(0xF0 | (ch >> 18));
            out += char(0x80 | ((ch >> 12) & 0x3F));
            out += char(0x80 | ((ch >> 6) & 0x3F));
            out += char(0x80 | (ch & 0x3F));
        }
    }
    return out;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
std::optional<std::u32string> DecodeUtf8(std::string_view bytes)
{
    std::u32string text;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = std::uint8_t(bytes[i]);
        const int extra = lead < 0x80     ? 0
            : lead >= 0xC2 && lead < 0xE0 ? 1
            : lead >= 0xE0 && lead < 0xF0 ? 2
            : lead >= 0xF0 && lead < 0xF5 ? 3
                                          : -1;
        if (extra < 0 || i + extra >= bytes.size())
            return std::nullopt;
        char32_t ch = extra == 0 ? lead
            : extra == 1         ? lead & 0x1F
            : extra == 2         ? lead & 0x0F
                                 : lead & 0x07;
        for (int k = 1; k <= extra; ++k) {
            const auto next = std::uint8_t(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            ch = (ch << 6) | (next & 0x3F);
        }
        const bool overlong = (extra == 2 && ch < 0x800) || (extra == 3 && ch < 0x10000);
        if (overlong || ch > 0x10FFFF || (ch >= 0xD800 && ch < 0xE000))
            return std::nullopt;
        text += ch;
        i += extra + 1;
    }
    return text;
}

bool IsBlank(char32_t ch)
{
    return ch == U' ' || ch == U'\t';
}

std::u32string_view Trimmed(std::u32string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsLowerLetter(char32_t ch)
{
    return ch >= U'а' && ch <= U'я';
}

bool IsCapitalLetter(char32_t ch)
{
    return (ch >= U'А' && ch <= U'Я') || ch == U'Ё';
}

bool IsLatinLetter(char32_t ch)
{
    return (ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z');
}

// Lower case, and е for ё: the letter a cell takes.
char32_t CellForm(char32_t ch)
{
    if (ch == U'Ё' || ch == U'ё')
        return U'е';
    if (ch >= U'А' && ch <= U'Я')
        return ch + (U'а' - U'А');
    return ch;
}

std::u32string Lowered(std::u32string_view text)
{
    std::u32string out;
    for (char32_t ch : text)
        out += ch >= U'А' && ch <= U'Я' ? ch + (U'а' - U'А') : ch;
    return out;
}

std::u32string WithoutMarks(std::u32string_view answer)
{
    std::u32string out;
    for (char32_t ch : answer) {
        if (ch != U'(' && ch != U')')
            out += ch;
    }
    return out;
}

// The answer with its second letter marked, or its only one: how a marked answer looks.
std::u32string MarkedExample(std::u32string_view letters)
{
    if (letters.empty())
        return U"т(о)нна";
    const std::size_t at = letters.size() > 1 ? 1 : 0;
    std::u32string out(letters.substr(0, at));
    out += U'(';
    out += letters[at];
    out += U')';
    out += letters.substr(at + 1);
    return out;
}

std::string Quoted(std::u32string_view text)
{
    return "«" + Utf8(text) + "»";
}

class Reader {
public:
    TPuzzleFileReading read(std::string_view utf8);

private:
    // Each returns the error of the line, if any.
    std::optional<std::string> readHeader(std::u32string_view key, std::u32string_view value);
    std::optional<std::string> readRow(std::u32string_view line);
    std::optional<std::string> readAnswer(std::u32string_view answer, TPuzzleFileRow &row);
    std::optional<std::string> encodeText(std::u32string_view text, const char *tooLong,
                                          std::string &bytes);

    TPuzzleFile m_puzzle;
    int m_line = 0;
    int m_cells = 0;
};

TPuzzleFileReading Reader::read(std::string_view utf8)
{
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (utf8.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        utf8.remove_prefix(ByteOrderMark.size());

    while (!utf8.empty()) {
        ++m_line;
        const std::size_t end = utf8.find('\n');
        std::string_view bytes = utf8.substr(0, end);
        utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
        if (!bytes.empty() && bytes.back() == '\r')
            bytes.remove_suffix(1);

        const std::optional<std::u32string> decoded = DecodeUtf8(bytes);
        if (!decoded)
            return { m_puzzle,
                     TPuzzleFileError { m_line,
                                        "строка не в кодировке UTF-8: сохраните файл в UTF-8" } };
        const std::u32string_view line = Trimmed(*decoded);
        if (line.empty() || line.front() == U'#')
            continue;

        std::optional<std::string> error;
        const std::size_t colon = line.find(U':');
        const std::u32string key = Lowered(Trimmed(line.substr(0, colon)));
        if (colon != std::u32string_view::npos && (key == TitleKey || key == CreditKey))
            error = readHeader(key, Trimmed(line.substr(colon + 1)));
        else
            error = readRow(line);
        if (error)
            return { m_puzzle, TPuzzleFileError { m_line, *error } };
    }

    if (m_puzzle.TitleLine == 0)
        return { m_puzzle,
                 TPuzzleFileError {
                     0, "нет заголовка: добавьте строку «Заголовок: …» с названием кроссворда" } };
    if (m_puzzle.Rows.empty())
        return { m_puzzle,
                 TPuzzleFileError {
                     0, "нет ни одного слова: добавьте строки вида «т(о)нна: Единица массы.»" } };
    for (const TPuzzleFileRow &row : m_puzzle.Rows)
        m_puzzle.KeyColumn = std::max(m_puzzle.KeyColumn, row.KeyPosition);
    return { m_puzzle, std::nullopt };
}

std::optional<std::string> Reader::readHeader(std::u32string_view key, std::u32string_view value)
{
    if (key == TitleKey) {
        if (m_puzzle.TitleLine != 0)
            return "заголовок уже написан в строке " + std::to_string(m_puzzle.TitleLine)
                + ": оставьте одну строку «Заголовок: …»";
        if (value.empty())
            return "заголовок пуст: напишите его после «Заголовок:»";
        m_puzzle.TitleLine = m_line;
        return encodeText(value, "заголовок длиннее %1 знаков: сократите его", m_puzzle.Title);
    }
    if (m_puzzle.CreditLine != 0)
        return "подпись уже написана в строке " + std::to_string(m_puzzle.CreditLine)
            + ": оставьте одну строку «Подпись: …»";
    m_puzzle.CreditLine = m_line;
    return encodeText(value, "подпись длиннее %1 знаков: сократите её", m_puzzle.Credit);
}

std::optional<std::string> Reader::readRow(std::u32string_view line)
{
    if (int(m_puzzle.Rows.size()) == SlotCount)
        return "одиннадцатое слово: в кроссворде может быть не больше десяти слов";
    const std::size_t colon = line.find(U':');
    if (colon == std::u32string_view::npos) {
        const std::size_t blank = std::find_if(line.begin(), line.end(), IsBlank) - line.begin();
        if (blank == line.size())
            return "у ответа " + Quoted(WithoutMarks(line))
                + " нет вопроса: напишите его после двоеточия";
        const std::u32string_view rest = Trimmed(line.substr(blank));
        const std::u32string_view firstWord
            = rest.substr(0, std::find_if(rest.begin(), rest.end(), IsBlank) - rest.begin());
        return "между ответом и вопросом нужно двоеточие, например «" + Utf8(line.substr(0, blank))
            + ": " + Utf8(firstWord) + " …»";
    }
    const std::u32string_view answer = Trimmed(line.substr(0, colon));
    const std::u32string_view clue = Trimmed(line.substr(colon + 1));
    if (answer.empty())
        return std::string("у вопроса нет ответа: напишите ответ перед двоеточием");

    TPuzzleFileRow row;
    row.Line = m_line;
    if (auto error = readAnswer(answer, row))
        return error;
    if (clue.empty())
        return "у ответа " + Quoted(WithoutMarks(answer))
            + " нет вопроса: напишите его после двоеточия";
    if (auto error = encodeText(clue, "вопрос длиннее %1 знаков: сократите его", row.Clue))
        return error;

    m_cells += int(row.Answer.size());
    if (m_cells > CellCapacity)
        return "в словах вместе больше " + std::to_string(CellCapacity) + " букв (с этим словом "
            + std::to_string(m_cells) + "): на поле помещается не больше "
            + std::to_string(CellCapacity) + " клеток";
    m_puzzle.Rows.push_back(row);
    return std::nullopt;
}

std::optional<std::string> Reader::readAnswer(std::u32string_view answer, TPuzzleFileRow &row)
{
    const std::u32string letters = WithoutMarks(answer);
    for (char32_t ch : letters) {
        if (IsLowerLetter(ch))
            continue;
        std::u32string inCells;
        for (char32_t c : answer)
            inCells += CellForm(c);
        if (ch == U'ё')
            return "в ответе " + Quoted(letters)
                + " буква «ё»: её не ввести в клетку, пишите вместо неё «е», например "
                + Utf8(inCells);
        if (IsCapitalLetter(ch))
            return "в ответе " + Quoted(letters) + " заглавная буква "
                + Quoted(std::u32string(1, ch)) + ": пишите ответ строчными буквами, например "
                + Utf8(inCells);
        if (IsLatinLetter(ch))
            return "в ответе " + Quoted(letters) + " латинская буква "
                + Quoted(std::u32string(1, ch)) + ": наберите ответ в русской раскладке";
        if (IsBlank(ch))
            return "в ответе " + Quoted(letters) + " пробел: ответ — одно слово из букв от а до я";
        return "в ответе " + Quoted(letters) + " знак " + Quoted(std::u32string(1, ch))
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
    if (!wellFormed)
        return "в ответе " + Quoted(answer) + " скобки должны окружать одну букву, например "
            + Utf8(MarkedExample(letters));
    if (marks == 0)
        return "в ответе " + Quoted(letters)
            + " не отмечена буква ключевого слова: отметьте её скобками, например "
            + Utf8(MarkedExample(letters));
    if (marks > 1)
        return "в ответе " + Quoted(letters)
            + " отмечено несколько букв: отметьте скобками одну, ту, что стоит в ключевом слове";
    row.Answer = *cp1251::Encode(std::u16string(letters.begin(), letters.end()));
    return std::nullopt;
}

// Titles and clues may hold any character that the window can show, and no control characters.
std::optional<std::string> Reader::encodeText(std::u32string_view text, const char *tooLong,
                                              std::string &bytes)
{
    bytes.clear();
    for (char32_t ch : text) {
        if (ch == U'\t')
            return std::string("в строке есть знак табуляции: замените его пробелом");
        if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0))
            return std::string("в строке есть невидимый управляющий знак: удалите его");
        const std::optional<std::uint8_t> byte
            = ch < 0x10000 ? cp1251::FromUnicode(ch) : std::nullopt;
        if (!byte)
            return "знак " + Quoted(std::u32string(1, ch))
                + " нельзя показать в окне кроссворда: замените или удалите его";
        bytes += char(*byte);
    }
    if (int(bytes.size()) > cp1251::Text::Capacity) {
        std::string message = tooLong;
        message.replace(message.find("%1"), 2, std::to_string(cp1251::Text::Capacity));
        return message;
    }
    return std::nullopt;
}

} // namespace

TPuzzleFileReading ReadPuzzleFile(std::string_view utf8)
{
    return Reader().read(utf8);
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
    std::string out(fileName);
    // Appended piece by piece: GCC 12 reports a false -Wrestrict on the concatenation.
    if (error.Line > 0) {
        out += ':';
        out += std::to_string(error.Line);
    }
    out += ": ";
    out += error.Message;
    return out;
}
