// SPDX-License-Identifier: GPL-3.0-or-later
// kroazer in terminal mode, run as a user runs it: on a small word list of
// known words beside a copy of the program, and on the real word list.
#include "archive_fixture.h"
#include "process_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string binDir = KROAZER_BIN_DIR;

// Runs a program without a display, as a script would, in the locale that
// `env` ("NAME=value" entries) gives (none: English).
ProcessRun run(const std::string &program, const std::vector<std::string> &args,
               const std::vector<std::string> &env = {})
{
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessOptions options;
    options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    options.set = env;
    return runProcess(argv, options);
}

ProcessRun kroazer(const std::vector<std::string> &args)
{
    return run(binDir + "/kroazer", args);
}

// Characters of a UTF-8 word, each as its own string.
std::vector<std::string> characters(const std::string &word)
{
    std::vector<std::string> result;
    for (size_t i = 0; i < word.size();) {
        size_t n = (word[i] & 0x80) == 0 ? 1 : (word[i] & 0xE0) == 0xC0 ? 2 : 3;
        result.push_back(word.substr(i, n));
        i += n;
    }
    return result;
}

// A copy of the program in a folder of its own, with its catalogues, beside
// a vezed.dat that the test makes.
class SmallList : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char *file : {"kroazer", "libwinshim.so"})
            std::filesystem::copy_file(binDir + "/" + file, folder.file(file));
        std::filesystem::copy(binDir + "/locale", folder.file("locale"), std::filesystem::copy_options::recursive);
        program = folder.file("kroazer");
    }

    void words(const std::string &text)
    {
        ASSERT_FALSE(makeArchive(folder, "vezed.dat", "-m0=LZMA", {{"words.txt", text}}).empty());
    }

    ProcessRun kroazer(const std::vector<std::string> &args) { return run(program, args); }

    TempFolder folder;
    std::string program;
};

// Twelve words of five letters that begin with "ka", two of them with ñ and
// ù (Windows-1252 0xF1 and 0xF9), and some others.
const char smallList[] =
    "kaaaa\r\nkabcd\r\nkaden\r\nkafe\xF1\r\nkagal\r\nkahol\r\nkakoz\r\nkalon\r\n"
    "kamen\r\nkanv\xF9\r\nkarez\r\nkaset\r\nkin\r\nkinnig\r\nkizzz\r\nzzz\r\n";

TEST_F(SmallList, AnswersInBothLayouts)
{
    words(smallList);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    } cases[] = {
        // The box's text: a separator in front of every word, ten words a line.
        {{"ka..."}, 0,
         " - kaaaa - kabcd - kaden - kafeñ - kagal - kahol - kakoz - kalon - kamen\n"
         "kanvù - karez - kaset\n", ""},
        {{"--list", "ka[d-g].."}, 0, "kaden\nkafeñ\nkagal\n", ""},
        // No word fits: status 1, and a line that says so unless -q.
        {{"-l", "qqqqq"}, 1, "", "kroazer: no word fits 'qqqqq'\n"},
        {{"qqqqq"}, 1, "", "kroazer: no word fits 'qqqqq'\n"},
        {{"-q", "qqqqq"}, 1, "", ""},
        {{"--quiet", "-l", "qqqqq", "kin"}, 0, "==> qqqqq <==\n\n==> kin <==\nkin\n", ""},
        // Several patterns: each answer under its pattern; a word fitted one.
        {{"-l", "ka.e.", "qqq", "(kin|zzz)"}, 0,
         "==> ka.e. <==\nkaden\nkafeñ\nkamen\nkarez\nkaset\n\n==> qqq <==\n\n==> (kin|zzz) <==\nkin\nzzz\n",
         "kroazer: no word fits 'qqq'\n"},
        {{"kin.*", "zzz"}, 0, "==> kin.* <==\n - kin - kinnig\n\n==> zzz <==\n - zzz\n", ""},
        {{"-lq", "qqq", "xxx"}, 1, "==> qqq <==\n\n==> xxx <==\n", ""},
        // Outside parentheses an alternative is anchored at its end only.
        {{"-l", "kin|zzz"}, 0, "kin\nkinnig\nkizzz\nzzz\n", ""},
        // Options combine, and may follow the patterns.
        {{"ka.e.", "-la"}, 0, "kaden\nkafeñ\nkamen\nkarez\nkaset\n", ""},
        {{"-l", "--", "-x"}, 1, "", "kroazer: no word fits '-x'\n"},
    };
    for (const Case &c : cases) {
        ProcessRun r = kroazer(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back() << r.err;
        EXPECT_EQ(r.out, c.out) << c.args.back();
        EXPECT_EQ(r.err, c.err) << c.args.back();
    }
}

// Capitals and small letters, Windows-1252's included: Ñ/ñ 0xD1/0xF1,
// Ù/ù 0xD9/0xF9, É/é 0xC9/0xE9.
TEST_F(SmallList, IgnoreCaseTakesCapitalsAndSmallLettersAlike)
{
    words("ka\xF1v\r\nKA\xD1V\r\nkanv\r\n\xD1" "aon\r\n\xF1" "aon\r\nnaon\r\nkanv\xF9\r\nKANV\xD9\r\n\xC9" "brel\r\n"
          "\xE9" "brel\r\nebrel\r\n");
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"-l", "ka\xC3\xB1v"}, "ka\xC3\xB1v\n"}, // exact without -i
        {{"-li", "ka\xC3\xB1v"}, "ka\xC3\xB1v\nKA\xC3\x91V\n"},
        {{"-l", "--ignore-case", "KA\xC3\x91V"}, "ka\xC3\xB1v\nKA\xC3\x91V\n"},
        {{"-li", "\xC3\xB1" "aon"}, "\xC3\x91" "aon\n\xC3\xB1" "aon\n"},
        {{"-li", "[\xC3\x91]aon"}, "\xC3\x91" "aon\n\xC3\xB1" "aon\n"},
        {{"-li", "[^\xC3\xB1]aon"}, "naon\n"},
        {{"-li", "kanv\xC3\xB9"}, "kanv\xC3\xB9\nKANV\xC3\x99\n"},
        {{"-li", "KANV[\xC3\x99-\xC3\x99]"}, "kanv\xC3\xB9\nKANV\xC3\x99\n"},
        {{"-li", "\xC3\xA9" "brel"}, "\xC3\x89" "brel\n\xC3\xA9" "brel\n"},
        {{"-li", "[A-Z]AON"}, "naon\n"},
        {{"-li", "\\KA.V"}, "ka\xC3\xB1v\nKA\xC3\x91V\nkanv\n"},
        {{"-i", "(kanv|ebrel)"}, " - kanv - ebrel\n"},
        {{"-i", "ka\xC3\xB1v"}, " - ka\xC3\xB1v - KA\xC3\x91V\n"},
    };
    for (const Case &c : cases) {
        ProcessRun r = kroazer(c.args);
        EXPECT_EQ(r.status, 0) << c.args.back() << r.err;
        EXPECT_EQ(r.out, c.out) << c.args.back();
        EXPECT_EQ(r.err, "") << c.args.back();
    }
    // The limits are the pattern's as typed, and its errors the same.
    ProcessRun tooLong = kroazer({"-i", std::string(125, 'k')});
    EXPECT_EQ(tooLong.status, 1) << tooLong.err;
    EXPECT_EQ(kroazer({"-i", std::string(126, 'k')}).err, "kroazer: the pattern is too long: at most 125 characters\n");
    EXPECT_EQ(kroazer({"-i", "[b-a]"}).err, kroazer({"[b-a]"}).err);
}

// The terminal's own lines in Breton when the locale asks for it (even a
// Breton locale that the system does not have).
TEST_F(SmallList, BretonWhenTheLocaleAsksForIt)
{
    words(smallList);
    const std::string none = "kroazer: n'eus ger ebet a glot gant 'qqq'\n";
    const std::string english = "kroazer: no word fits 'qqq'\n";
    struct Case {
        std::vector<std::string> env;
        std::string err;
    } cases[] = {
        {{}, english},
        {{"LANGUAGE=br", "LC_ALL=C.UTF-8"}, none},
        {{"LANG=br_FR.UTF-8"}, none},
        {{"LC_MESSAGES=br_FR"}, none},
        {{"LC_ALL=C", "LANGUAGE=br"}, english},
        {{"LANG=C.UTF-8"}, english},
    };
    for (const Case &c : cases) {
        ProcessRun r = run(program, {"qqq"}, c.env);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err) << (c.env.empty() ? "" : c.env.back());
    }
    const std::vector<std::string> breton = {"LANGUAGE=br", "LC_ALL=C.UTF-8"};
    EXPECT_EQ(run(program, {"--bad"}, breton).err, "kroazer: dibarzh dianav '--bad' (sellit ouzh kroazer --help)\n");
    EXPECT_EQ(run(program, {"(ab"}, breton).err, "kroazer: fall eo stumm ar sil '(ab': ur ( pe ur ) n'en deus ket e bar\n");
    ProcessRun help = run(program, {"--help"}, breton);
    EXPECT_EQ(help.out.rfind("Implij: kroazer [DIBARZH]... SIL...\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("  -i, --ignore-case "), std::string::npos) << help.out;
    // The help fits a terminal of 80 columns in either language.
    for (const ProcessRun &shown : {help, run(program, {"--help"}, {"LC_ALL=C"})}) {
        std::istringstream lines(shown.out);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(characters(line).size(), 79u) << line;
    }
}

// Every line on standard error is one line that begins "kroazer: ", in
// English by default and in Breton under a Breton locale: the refused
// patterns, too many words, none, and a word list that cannot be read.
TEST_F(SmallList, MessagesAreOneLineInTheUsersLanguage)
{
    std::string text = "kin\r\n";
    for (int i = 0; i < 230; i++)
        text += "k" + std::to_string(1000 + i) + "\r\n";
    words(text);
    const std::vector<std::string> breton = {"LANG=br_FR.UTF-8"};
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string english, breton;
    } cases[] = {
        {{"a**"}, 2, "kroazer: the pattern 'a**' is malformed: *, + or ? follows another\n",
         "kroazer: fall eo stumm ar sil 'a**': *, + pe ? a zeu goude unan all\n"},
        {{"-i", "[b-a]"}, 2, "kroazer: the pattern '[b-a]' is malformed: a range in [ ] runs backwards\n",
         "kroazer: fall eo stumm ar sil '[b-a]': un esaouenn e [ ] a ya war an tu gin\n"},
        {{"ab["}, 2, "kroazer: the pattern 'ab[' is malformed: a [ is not closed\n",
         "kroazer: fall eo stumm ar sil 'ab[': ur [ n'eo ket serret\n"},
        {{"(*a)"}, 2, "kroazer: the pattern '(*a)' is malformed: *, + or ? follows nothing\n",
         "kroazer: fall eo stumm ar sil '(*a)': *, + pe ? ne zeu goude netra\n"},
        {{"*a"}, 2, "kroazer: the pattern '*a' is malformed: * or + repeats what may be empty\n",
         "kroazer: fall eo stumm ar sil '*a': * pe + a adlavar ar pezh a c'hall bezañ goullo\n"},
        {{"((((((((((a))))))))))"}, 2, "kroazer: the pattern '((((((((((a))))))))))' is malformed: it holds too many ( )\n",
         "kroazer: fall eo stumm ar sil '((((((((((a))))))))))': re a ( ) a zo ennañ\n"},
        {{std::string(300, 'a')}, 2, "kroazer: the pattern is too long: at most 125 characters\n",
         "kroazer: re hir eo ar sil: 125 arouezenn d'ar muiañ\n"},
        {{"k...."}, 0, "kroazer: 230 words fit 'k....'; --all lists them\n",
         "kroazer: 230 ger a glot gant 'k....'; --all a ro anezho holl\n"},
        {{"qqq"}, 1, "kroazer: no word fits 'qqq'\n", "kroazer: n'eus ger ebet a glot gant 'qqq'\n"},
        {{"-l", "ab\xCE\xB1"}, 2,
         "kroazer: the pattern 'ab\xCE\xB1' holds a character that the word list cannot hold (at byte 3); "
         "use letters of the Breton alphabet\n",
         "kroazer: er sil 'ab\xCE\xB1' ez eus un arouezenn na c'hall ket bezañ e roll ar gerioù (en eizhbit 3); "
         "implijit lizherennoù al lizherenneg brezhonek\n"},
    };
    for (const Case &c : cases) {
        ProcessRun english = kroazer(c.args);
        EXPECT_EQ(english.status, c.status) << c.args.back();
        EXPECT_EQ(english.out, "") << c.args.back();
        EXPECT_EQ(english.err, c.english) << c.args.back();
        ProcessRun inBreton = run(program, c.args, breton);
        EXPECT_EQ(inBreton.status, c.status) << c.args.back();
        EXPECT_EQ(inBreton.err, c.breton) << c.args.back();
    }
    std::filesystem::remove(folder.file("vezed.dat"));
    EXPECT_EQ(run(program, {"k"}, breton).err,
              "kroazer: n'haller ket lenn roll ar gerioù " + folder.file("vezed.dat") + ": mankout a ra pe gwastet eo\n");
}

TEST_F(SmallList, AllListsPastTheLimit)
{
    std::string text;
    for (int i = 0; i < 230; i++)
        text += "k" + std::to_string(1000 + i) + "\r\n";
    words(text);

    ProcessRun all = kroazer({"--list", "--all", "k...."});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.err, "");
    std::vector<std::string> found = outputLines(all.out);
    ASSERT_EQ(found.size(), 230u);
    EXPECT_EQ(found.front(), "k1000");
    EXPECT_EQ(found[200], "k1200");
    EXPECT_EQ(found.back(), "k1229");
    EXPECT_EQ(kroazer({"-a", "k...."}).out, all.out); // --all alone lists too

    // Without --all the limit holds, in both layouts; words fit, so the
    // status is 0, and a line tells how many.
    for (std::vector<std::string> args : {std::vector<std::string>{"-l", "k...."}, {"k...."}, {"-q", "k...."}}) {
        ProcessRun limited = kroazer(args);
        EXPECT_EQ(limited.status, 0);
        EXPECT_EQ(limited.out, "");
        EXPECT_EQ(limited.err, "kroazer: 230 words fit 'k....'; --all lists them\n");
    }
    // Exactly 200 is an answer.
    ProcessRun twoHundred = kroazer({"-l", "k1([01]..)"});
    EXPECT_EQ(twoHundred.status, 0);
    EXPECT_EQ(outputLines(twoHundred.out).size(), 200u);
}

TEST_F(SmallList, ErrorsAreOneLineEach)
{
    words(smallList);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    } cases[] = {
        {{"(ab"}, 2, "", "kroazer: the pattern '(ab' is malformed: a ( or ) has no partner\n"},
        {{"-l", "a**"}, 2, "", "kroazer: the pattern 'a**' is malformed: *, + or ? follows another\n"},
        {{std::string(126, '.')}, 2, "", "kroazer: the pattern is too long: at most 125 characters\n"},
        {{"-l", "ab\xCE\xB1"}, 2, "",
         "kroazer: the pattern 'ab\xCE\xB1' holds a character that the word list cannot hold (at byte 3); "
         "use letters of the Breton alphabet\n"},
        {{"--bad"}, 2, "", "kroazer: unknown option '--bad' (see kroazer --help)\n"},
        {{"-lx", "k"}, 2, "", "kroazer: unknown option '-x' in '-lx' (see kroazer --help)\n"},
        {{"-l"}, 2, "", "kroazer: no pattern to search (see kroazer --help)\n"},
        {{"-lV"}, 2, "", "kroazer: -V takes no other option or pattern (see kroazer --help)\n"},
        {{"--version", "k"}, 2, "", "kroazer: --version takes no other option or pattern (see kroazer --help)\n"},
        {{"k", "--help"}, 2, "", "kroazer: --help takes no other option or pattern (see kroazer --help)\n"},
        {{"--version"}, 0, "kroazer " KROAZER_VERSION "\n", ""},
        {{"-V"}, 0, "kroazer " KROAZER_VERSION "\n", ""},
    };
    for (const Case &c : cases) {
        ProcessRun r = kroazer(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back();
        EXPECT_EQ(r.out, c.out) << c.args.back();
        EXPECT_EQ(r.err, c.err) << c.args.back();
    }

    // Several patterns: every answer is given, and trouble with one of them
    // outweighs the words that others found.
    ProcessRun mixed = kroazer({"(ab", "ka.e.", "k.*"});
    EXPECT_EQ(mixed.status, 2);
    EXPECT_EQ(mixed.out, "==> (ab <==\n\n==> ka.e. <==\n - kaden - kafeñ - kamen - karez - kaset\n\n==> k.* <==\n - kaaaa - kabcd - kaden - kafeñ - kagal - kahol - kakoz - kalon - kamen\nkanvù - karez - kaset - kin - kinnig - kizzz\n");
    EXPECT_EQ(kroazer({"(ab", "....."}).status, 2);
    EXPECT_EQ(kroazer({"qqq", "(ab"}).status, 2);
    EXPECT_EQ(kroazer({"....."}).status, 0);
}

TEST_F(SmallList, WordListThatCannotBeRead)
{
    words(smallList);
    const std::string archive = folder.file("vezed.dat");
    const Bytes good = readFileBytes(archive);
    ASSERT_GT(good.size(), 100u);
    Bytes flipped = good;
    flipped[good.size() / 2] ^= 0x01;
    struct Case {
        const char *what;
        Bytes bytes;
    } cases[] = {
        {"cut at 1 byte", Bytes(good.begin(), good.begin() + 1)},
        {"cut at 100 bytes", Bytes(good.begin(), good.begin() + 100)},
        {"a byte flipped", flipped},
        {"empty file", Bytes()},
        {"a plain 7z signature", sevenZipSignature},
        {"a folder", Bytes()},
        {"missing", Bytes()},
    };
    const std::string said = "kroazer: cannot read the word list " + archive + ": it is missing or damaged\n";
    for (const Case &c : cases) {
        std::filesystem::remove_all(archive);
        if (std::string(c.what) == "a folder")
            std::filesystem::create_directory(archive);
        else if (std::string(c.what) != "missing")
            writeFileBytes(archive, c.bytes);
        // Said once, whatever the number of patterns and the layout.
        for (std::vector<std::string> args : {std::vector<std::string>{"k...."}, {"-l", "k....", "ka..."}, {"-a", "k"}}) {
            ProcessRun r = kroazer(args);
            EXPECT_EQ(r.status, 2) << c.what;
            EXPECT_EQ(r.out, "") << c.what;
            EXPECT_EQ(r.err, said) << c.what;
        }
    }
    // A list that holds no word is read: nothing fits, and that is an answer.
    std::filesystem::remove_all(archive);
    words("");
    ProcessRun empty = kroazer({"-l", "k...."});
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.out, "");
    EXPECT_EQ(empty.err, "kroazer: no word fits 'k....'\n");
}

TEST(Terminal, HelpTellsHowAlternativesAreAnchored)
{
    ProcessRun help = kroazer({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("Usage: kroazer [OPTION]... PATTERN...\n", 0), 0u);
    for (const char *said : {"kin|zzz also\nfinds every word that begins with \"kin\"",
                             "(kin|zzz) is the whole-word form",
                             "  -l, --list ", "  -a, --all ", "  -h, --help ", "  -V, --version ",
                             "  -q, --quiet ", "  -i, --ignore-case ", "      --fill FILE ", "      --seed N ",
                             "Exit status: 0 when a word fits",
                             "Short options combine"})
        EXPECT_NE(help.out.find(said), std::string::npos) << said;
    EXPECT_EQ(kroazer({"-h"}).out, help.out);
}

TEST(Terminal, WithoutArgumentOrDisplay)
{
    ProcessRun r = kroazer({});
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "kroazer: no display to open the window on; to search in the terminal, give a pattern: "
                     "kroazer PATTERN (see kroazer --help)\n");
    EXPECT_EQ(run(binDir + "/kroazer", {}, {"LANG=br_FR.UTF-8"}).err,
              "kroazer: skramm ebet evit digeri\xC3\xB1 ar prenestr warna\xC3\xB1; evit klask en termenell, roit ur sil: "
              "kroazer SIL (sellit ouzh kroazer --help)\n");

    // A display that cannot be reached: the toolkit's own abort is caught.
    ProcessOptions unreachable;
    unreachable.unset = {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    unreachable.set = {"DISPLAY=:4097"};
    ProcessRun far = runProcess({binDir + "/kroazer"}, unreachable);
    EXPECT_EQ(far.signal, 0);
    EXPECT_EQ(far.status, 2);
    EXPECT_EQ(far.err, "kroazer: cannot open the window (could not connect to display :4097); to search in the "
                       "terminal, give a pattern: kroazer PATTERN (see kroazer --help)\n");
}

// The real word list: words that fit, in UTF-8.
TEST(Terminal, RealWordList)
{
    ProcessRun list = kroazer({"--list", "...e..(e|f)...ñ"});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.err, "");
    std::vector<std::string> words = outputLines(list.out);
    ASSERT_FALSE(words.empty());
    for (const std::string &word : words) {
        std::vector<std::string> c = characters(word);
        ASSERT_EQ(c.size(), 11u) << word;
        EXPECT_EQ(c[3], "e") << word;
        EXPECT_TRUE(c[6] == "e" || c[6] == "f") << word;
        EXPECT_EQ(c[10], "ñ") << word;
    }
    ProcessRun known = kroazer({"-l", "(kenavo|brezhoneg)"});
    EXPECT_EQ(known.out, "brezhoneg\nkenavo\n");
}

// Expected words checked against the plain list with grep, where a dot is
// (c'h|ch|.) when ch and c'h are one letter each.
TEST(Terminal, ChAndCHAsOneLetterAndTheTypedApostrophe)
{
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"--list", ".oari"}, "goari\nkoari\nloari\n"},
        {{"--list", "--lizherenno\xC3\xB9", ".oari"}, "c'hoari\ngoari\nkoari\nloari\n"},
        {{"--list", "c'h.ari"}, "c'hoari\nc'hwari\n"},
        {{"--list", "--lizherenno\xC3\xB9", "c'h.ari"}, "c'hoari\nc'hwari\n"},
        {{"--list", "..uc'h"},
         "bouc'h\ndeuc'h\ngouc'h\nkouc'h\nlouc'h\npouc'h\nstuc'h\nteuc'h\nvouc'h\nYeuc'h\nyouc'h\nzeuc'h\n"},
        {{"--list", "--lizherennou", "..uc'h"},
         "bouc'h\ncheuc'h\nc'houc'h\ndeuc'h\ngouc'h\nkouc'h\nlouc'h\npouc'h\nstuc'h\nteuc'h\nvouc'h\nYeuc'h\n"
         "youc'h\nzeuc'h\n"},
        {{"--list", "ch..c'h"}, "cheuc'h\n"},
        {{"--list", "--lizherennou", "ch..c'h"}, "cheuc'h\n"},
        // ’ typed for the apostrophe, with and without the option.
        {{"--list", "c\xE2\x80\x99hoar."}, "c'hoare\nc'hoari\nc'hoaro\n"},
        {{"--list", "--lizherennou", "c\xE2\x80\x99h.ari"}, "c'hoari\nc'hwari\n"},
        {{"--list", "--lizherennou", ".\xE2\x80\x99hoari"}, ""}, // no dot before the ' of c'h
        {{"--lizherenno\xC3\xB9", "c'hoar."}, " - c'hoare - c'hoari - c'hoaro\n"},
    };
    for (const Case &c : cases) {
        ProcessRun run = kroazer(c.args);
        EXPECT_EQ(run.status, c.out.empty() ? 1 : 0) << c.args.back() << run.err;
        EXPECT_EQ(run.out, c.out) << c.args[1] << " " << c.args.back();
    }

    // Too many is still a count of words.
    ProcessRun many = kroazer({"--lizherennou", "....."});
    EXPECT_EQ(many.status, 0);
    EXPECT_EQ(many.err.rfind("kroazer: ", 0), 0u) << many.err;
    EXPECT_EQ(many.err.find('\n'), many.err.size() - 1) << many.err;
    EXPECT_NE(many.err.find(" words fit '.....'; --all lists them\n"), std::string::npos) << many.err;

    // A byte that stands for a letter cannot be typed in a pattern.
    ProcessRun held = kroazer({"--list", "--lizherennou", "a\x7F"});
    EXPECT_EQ(held.status, 2);
    EXPECT_EQ(held.out, "");
    EXPECT_EQ(held.err, "kroazer: the pattern 'a\x7F' holds a control character\n");

    EXPECT_NE(kroazer({"--help"}).out.find("--lizherenno\xC3\xB9"), std::string::npos);
}

} // namespace
