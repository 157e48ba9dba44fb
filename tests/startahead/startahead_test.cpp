// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// startahead_test.cpp: the rules that the start's reading thread needs (forms/startahead.h),
// each checked against the Qt and the C library at hand. Every case needs a process of its
// own, in which nothing of Qt has run yet: CTest runs each alone, and tests/e2e/start_ahead.py
// runs each on an X server, where Qt's xcb platform is the one it meets.
#include "controls.h"
#include "form.h"
#include "form1description.h"
#include "picture.h"
#include "startahead.h"

#include <QApplication>
#include <QBackingStore>
#include <QWidget>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <locale.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

int argc = 1;
char name[] = "startahead_test";
char *argv[] = { name, nullptr };

// Qt's warnings about threads while a case runs.
std::vector<std::string> &Warnings()
{
    static std::vector<std::string> warnings;
    return warnings;
}

void KeepWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && message.contains(QLatin1String("thread")))
        Warnings().push_back(message.toStdString());
}

// What the process writes on its standard output while it lives.
class StandardOutput {
public:
    StandardOutput()
    {
        std::fflush(stdout);
        m_saved = dup(STDOUT_FILENO);
        m_file = std::tmpfile();
        dup2(fileno(m_file), STDOUT_FILENO);
    }
    ~StandardOutput() { restore(); }
    std::string text()
    {
        restore();
        std::string text;
        std::rewind(m_file);
        char buffer[4096];
        while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, m_file))
            text.append(buffer, got);
        return text;
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    int m_saved = -1;
    std::FILE *m_file = nullptr;
};

} // namespace

// The reading thread runs before QApplication exists: were it to make a QObject or ask for its
// QThread, Qt would take it for its main thread while it runs, and the application made on the
// real main thread would be a stranger to it. Here its work is done and the thread still runs
// when QApplication is made.
TEST(StartAhead, TheReadingThreadIsNotTakenForQtsMainThread)
{
    ASSERT_FALSE(Form1Description.Controls.empty()) << "the board's description is registered";
    qInstallMessageHandler(KeepWarning);
    PrepareEnvironment();
    std::promise<std::vector<TKnownFace>> faces;
    std::future<std::vector<TKnownFace>> found = faces.get_future();
    std::promise<void> read, madeQt;
    std::thread reading([&, work = ReadingAhead(std::move(faces))] {
        work();
        read.set_value();
        madeQt.get_future().wait();
    });
    read.get_future().wait();
    auto app = std::make_unique<QApplication>(argc, argv);
    madeQt.set_value();
    reading.join();
    EXPECT_EQ(Warnings(), std::vector<std::string>());
    EXPECT_FALSE(found.get().empty()) << "the faces were found ahead";
    // The thread did decode: the board's picture is there, without another decoding.
    std::future<QImage> background = LoadPictureLater(QStringLiteral("background.jpg"));
    ASSERT_EQ(background.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(background.get().size(), QSize(1012, 756));
}

// The reading thread reads the environment without a lock while Qt starts: Qt may remove the
// one variable that PrepareEnvironment puts last, and do nothing else to it. A variable added
// would move the whole table, one removed from the middle would move the entries after it.
TEST(StartAhead, QtMovesNoEntryOfTheEnvironment)
{
    setenv("DESKTOP_STARTUP_ID", "startahead_test_TIME0", 1);
    setenv("CROSSWORD_TEST_AFTER_THE_ID", "1", 1);
    PrepareEnvironment();
    std::vector<char *> before;
    for (char **entry = environ; *entry; ++entry)
        before.push_back(*entry);
    ASSERT_EQ(std::string(before.back()), "DESKTOP_STARTUP_ID=startahead_test_TIME0");
    char **const table = environ;

    QApplication app(argc, argv);
    std::vector<char *> after;
    for (char **entry = environ; *entry; ++entry)
        after.push_back(*entry);
    EXPECT_EQ(environ, table) << "the environment's table was moved";
    ASSERT_LE(after.size(), before.size()) << "a variable was added";
    EXPECT_GE(after.size(), before.size() - 1) << "more than one variable was removed";
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << "entry " << i << " changed: " << after[i];
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        EXPECT_EQ(std::getenv("DESKTOP_STARTUP_ID"), nullptr) << "the xcb platform took its id";
    }
}

// The reading thread reads numbers by the locale while Qt starts, and Qt sets the user's locale
// as it starts: the one that PrepareEnvironment has set, so that the data of every category
// and their names stay where they are. (The name of the whole, which Qt's setting makes anew,
// is one that nothing on the reading thread asks for.)
TEST(StartAhead, QtSetsTheLocaleThatIsSetAlready)
{
    PrepareEnvironment();
    const int categories[] = { LC_CTYPE, LC_NUMERIC, LC_TIME, LC_COLLATE, LC_MONETARY,
                               LC_MESSAGES };
    std::vector<const char *> names;
    for (int category : categories)
        names.push_back(std::setlocale(category, nullptr));
    const std::string whole = std::setlocale(LC_ALL, nullptr);
    const char *const decimalPoint = std::localeconv()->decimal_point;
    QApplication app(argc, argv);
    EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), whole);
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(std::setlocale(categories[i], nullptr), names[i]) << "category " << i;
    EXPECT_EQ(std::localeconv()->decimal_point, decimalPoint) << "the numbers' data moved";
}

// The main thread waits for the reading thread's font configuration only once QApplication
// exists, before the first font is looked up: QApplication itself must not read it, or the
// configuration would be read twice at once.
TEST(StartAhead, QApplicationLeavesTheFontConfigurationUnread)
{
    setenv("FC_DEBUG", "1024", 1);
    StandardOutput output;
    auto app = std::make_unique<QApplication>(argc, argv);
    const std::string whileStarting = output.text();
    EXPECT_EQ(whileStarting.find("Loading config file"), std::string::npos) << whileStarting;
    // The check sees a reading when there is one: the first font's face.
    StandardOutput later;
    const QString family = QFontInfo(QFont(QStringLiteral("Sans Serif"))).family();
    EXPECT_NE(later.text().find("Loading config file"), std::string::npos) << "no reading seen";
    EXPECT_FALSE(family.isEmpty());
}

// The letter cells are made under a TEditsMadeIn because Qt's edit box lays its empty text out
// in the application's font as it is made, which looks the default face up for nothing. Here
// fontconfig says what it is asked (a search of the installed faces, the match of an engine's
// face): once the cells' own font has its engine, boxes made so ask nothing, and a box made
// plainly still asks (were it not to, the piece would have no work left to save).
TEST(StartAhead, EditBoxesMadeInTheirFontLookUpNoOtherFace)
{
    setenv("FC_DEBUG", "1", 1);
    QApplication app(argc, argv);
    const TFontDescription cells { "Arial", 19, true, false, clWindowText, RUSSIAN_CHARSET };
    EXPECT_GT(QFontMetrics(MakeFont(cells)).height(), 0);
    const auto asksFontconfig = [](const std::string &said) {
        return said.find("Sort Pattern") != std::string::npos
            || said.find("Match Pattern") != std::string::npos;
    };
    const QString applicationFont = QApplication::font().family();
    TForm form;
    StandardOutput inTheirFont;
    {
        const TEditsMadeIn made(form, cells);
        auto *box = new TEdit(&form);
        box->SetFontDescription(cells);
    }
    const std::string asked = inTheirFont.text();
    EXPECT_FALSE(asksFontconfig(asked)) << asked;
    EXPECT_EQ(QApplication::font().family(), applicationFont);

    TForm plain;
    StandardOutput plainly;
    auto *box = new TEdit(&plain);
    box->SetFontDescription(cells);
    EXPECT_TRUE(asksFontconfig(plainly.text())) << "a box made plainly asks for no other face";
}

// The main window's backing store is made present by taking it for a QImage: Qt's platform
// makes it one (the xcb platform, a shared memory image), of the window's size.
TEST(StartAhead, TheBackingStoreIsAnImageOfTheWindowsSize)
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(2, 2, 1020, 764);
    window.winId();
    std::future<void> present = MakeBackingStorePresent(&window);
    ASSERT_TRUE(present.valid()) << "the backing store is not a QImage on "
                                 << QGuiApplication::platformName().toStdString();
    present.get();
    const auto *image = dynamic_cast<const QImage *>(window.backingStore()->paintDevice());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), window.size() * window.devicePixelRatio());
}

// The reading thread runs behind the main thread and the X server: its work makes its own
// thread nicer by ReadingNiceness, and leaves the thread that started it as it was.
TEST(StartAhead, TheReadingThreadRunsBehindTheRestOfTheProgram)
{
    const int program = getpriority(PRIO_PROCESS, id_t(gettid()));
    std::promise<std::vector<TKnownFace>> faces;
    std::future<std::vector<TKnownFace>> found = faces.get_future();
    int reading = -100;
    std::thread reader([&] {
        ReadingAhead(std::move(faces))();
        reading = getpriority(PRIO_PROCESS, id_t(gettid()));
    });
    reader.join();
    EXPECT_EQ(reading, std::min(program + ReadingNiceness, 19));
    EXPECT_EQ(getpriority(PRIO_PROCESS, id_t(gettid())), program);
    EXPECT_FALSE(found.get().empty()) << "the thread found no face";
}
