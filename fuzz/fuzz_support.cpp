// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/fuzz_support.h"

#include "board/board_loader.h"
#include "board/board_statements.h"
#include "platform/board_database.h"
#include "platform/load_error.h"
#include "tests/platform/result_text.h"

#include <QStringList>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Stands in for the user: questions get an empty answer at once, so a load never waits, and
// messages are counted for CheckViewerLoad to judge.
class SilentDialogs : public Dialogs
{
public:
    int messages = 0;
    void MessageBox(const QString& text, Icon) override
    {
        if (text.isEmpty())
            Die("an empty message box");
        ++messages;
    }
    QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> OpenFile(const QString&) override { return std::nullopt; }
    std::optional<QString> SaveFile(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    FindFields FindDialog(const QString&, const QString&, const QString&) override { return {}; }
    void RunModal(QDialog&) override {}

    // Aborting raises a signal that libFuzzer catches to save the input. It is static so that the
    // checks below can call it without a dialogs object.
    [[noreturn]] static void Die(const char* why)
    {
        std::fprintf(stderr, "viewer check failed: %s\n", why);
        std::abort();
    }
};

// Names the board in both the database and the load, so a LoadError can be searched for it.
const QString kPath = QStringLiteral("/fuzz/board.qn");

// A small previous board, so a failed load can be seen to keep it.
BoardModel PreviousBoard()
{
    BoardModel model;
    model.Outline = {{0, 0, 0, 1}, {900, 0, 0, 1}, {900, -450, 0.5, 1}};
    model.TopPins.resize(2);
    model.TopPins[0].name = QStringLiteral("U1");
    model.BottomPins.resize(1);
    model.TopParts.resize(1);
    model.BottomParts.resize(1);
    model.TopNails.resize(1);
    model.BottomNails.resize(1);
    model.BoardScale = 90;
    model.CentreX = 450;
    model.CentreY = 225;
    model.BoardWidth = 10;
    model.BoardHeight = 5;
    // Marks that a successful load must clear, as CheckLoaded tests, and a failed one must keep,
    // as SameBoard tests.
    model.TopPinMarks = QStringLiteral("0,");
    // Set to false so that a load that finds no outline can be seen to turn it to true.
    model.ShowingTop = false;
    return model;
}

// Compares the array sizes, the plain values and one sample each from the outline and the top
// pins. The sizes come first and && stops at the first difference, so the indexed reads happen
// only when both boards have the previous board's three outline points and two top pins. Exact
// comparison of the numbers is right here, because an untouched board holds the very same values.
bool SameBoard(const BoardModel& a, const BoardModel& b)
{
    return a.Outline.size() == b.Outline.size() && a.TopPins.size() == b.TopPins.size() &&
           a.BottomPins.size() == b.BottomPins.size() && a.TopParts.size() == b.TopParts.size() &&
           a.BottomParts.size() == b.BottomParts.size() && a.TopNails.size() == b.TopNails.size() &&
           a.BottomNails.size() == b.BottomNails.size() && a.BoardScale == b.BoardScale &&
           a.CentreX == b.CentreX && a.CentreY == b.CentreY && a.BoardWidth == b.BoardWidth &&
           a.BoardHeight == b.BoardHeight && a.TopPinMarks == b.TopPinMarks && a.ShowingTop == b.ShowingTop &&
           a.SpanX == b.SpanX && a.Outline[2].r == b.Outline[2].r && a.TopPins[0].name == b.TopPins[0].name &&
           a.FileUnit == b.FileUnit;
}

// Works for any record type with x and y. Part boxes have two corners instead, so CheckLoaded
// tests those itself.
template <typename Records> void CheckFinite(const Records& records)
{
    for (const auto& r : records) {
        if (!std::isfinite(r.x) || !std::isfinite(r.y))
            SilentDialogs::Die("a stored coordinate is not finite");
    }
}

// Every array must hold at least one element after a successful load, even when the input had no
// rows for it.
void CheckLoaded(const BoardModel& model)
{
    if (model.BoardScale < 1 || model.Outline.empty() || model.TopPins.empty() || model.BottomPins.empty() ||
        model.TopParts.empty() || model.BottomParts.empty() || model.TopNails.empty() ||
        model.BottomNails.empty())
        SilentDialogs::Die("a loaded board lacks an array or a scale");
    if (!std::isfinite(model.CentreX) || !std::isfinite(model.CentreY) || !std::isfinite(model.SpanX) ||
        !std::isfinite(model.SpanY))
        SilentDialogs::Die("a loaded board's centre or span is not finite");
    if (!QStringList{QString(), QStringLiteral("inch"), QStringLiteral("mm"), QStringLiteral("mil")}.contains(
            model.FileUnit))
        SilentDialogs::Die("a loaded board's unit is none of the three");
    CheckFinite(model.Outline);
    CheckFinite(model.TopPins);
    CheckFinite(model.BottomPins);
    CheckFinite(model.TopNails);
    CheckFinite(model.BottomNails);
    for (const auto* parts : {&model.TopParts, &model.BottomParts}) {
        for (const PartBox& box : *parts) {
            if (!std::isfinite(box.x1) || !std::isfinite(box.y1) || !std::isfinite(box.x2) ||
                !std::isfinite(box.y2))
                SilentDialogs::Die("a part box corner is not finite");
        }
    }
    if (!model.TopPinMarks.isEmpty())
        SilentDialogs::Die("a load kept the previous board's marks");
}

// The statements answered without SQL must answer as SQLite does.
void CheckQuickAnswers(BoardDatabase& db)
{
    using namespace BoardStatements;
    for (const QString& sql : {OutlineExtents, PinExtents, Outline, TopPins, BottomPins, TopParts,
                               BottomParts, BottomNails, TopNails}) {
        // Both answers are taken as text, so one comparison covers them and a mismatch can be
        // printed in full before the abort.
        const QString quick = Outcome(db, sql, false);
        const QString sqlite = Outcome(db, sql, true);
        if (quick != sqlite) {
            std::fprintf(stderr, "%s\nwithout SQL:\n%s\nSQLite:\n%s\n", qPrintable(sql), qPrintable(quick),
                         qPrintable(sqlite));
            SilentDialogs::Die("a statement answered without SQL differs from SQLite's answer");
        }
    }
}

} // namespace

// Accepts three endings: a load that returns true and passes CheckLoaded, one that returns false
// after exactly one message with the top side showing, or a LoadError that names the file and
// leaves the model equal to its copy. The database is built inside the try, so a LoadError from
// decoding the stream is held to the same rules. An exception of another type is not caught here
// and ends the process, which the fuzzer reports as a crash.
void CheckViewerLoad(const QByteArray& stream, int exitCode)
{
    const BoardModel before = PreviousBoard();
    BoardModel model = before;
    SilentDialogs dialogs;
    try {
        BoardDatabase db(kPath, ReaderOutput{stream, exitCode});
        CheckQuickAnswers(db);
        if (LoadBoardFrom(model, db, kPath, 12000, 9000, dialogs))
            CheckLoaded(model);
        else if (dialogs.messages != 1 || !model.ShowingTop)
            SilentDialogs::Die("a board without an outline was not told once");
    } catch (const LoadError& e) {
        if (!e.text().contains(kPath))
            SilentDialogs::Die("a load error does not name the file");
        if (!SameBoard(model, before))
            SilentDialogs::Die("a failed load changed the previous board");
    }
}

// Points descriptor 1 at /dev/null, then closes the spare descriptor, as the duplicate stays open
// by itself. Standard error is left alone, so the reason printed by Die can still be seen. If
// /dev/null cannot be opened, output stays as it was.
void QuietLibraryOutput()
{
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        close(null);
    }
}
