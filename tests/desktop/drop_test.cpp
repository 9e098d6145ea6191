// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on the main window open as File > Open opens the file chosen.
#include "platform/canvas_widget.h"
#include "tests/desktop/shown_form.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/window/board_fixtures.h"
#include "window/form1.h"
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <memory>

namespace {
// Adds a simulated drop to the shown form, so that a test can drop files and then look at the
// form, its viewer and the scripted dialogs through the same object.
struct Shown : ShownForm {

    // Drags the urls onto the middle of the canvas as the platform does: through the
    // window, which finds the widget that takes drops. True when the drag was taken.
    bool Drop(const QList<QUrl>& urls)
    {
        // Both events hold only a pointer to this data. It stays on the stack until Drop returns,
        // after the posted opening has run.
        QMimeData data;
        data.setUrls(urls);
        QWindow* window = form->windowHandle();
        // The events go to the window, so the middle of the canvas is given in the form's
        // coordinates and not in the canvas's own.
        const QPointF at = form->Picture1->mapTo(form.get(), form->Picture1->rect().center());
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        // A refused drag gets no drop event, just as on the desktop, so the form must be left as
        // it was.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
        // The opening waits until the drop is over.
        QCoreApplication::sendPostedEvents(form.get(), QEvent::MetaCall);
        return drop.isAccepted();
    }
};

QUrl File(const QString& path)
{
    return QUrl::fromLocalFile(path);
}
} // namespace

// Each test drops onto a fresh form. The board files are written once and shared.
class DropTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void dropOpens_data();
    void dropOpens();
    void dragsWithoutAFileAreRefused_data();
    void dragsWithoutAFileAreRefused();
    void dropReplacesTheOpenBoard();

private:
    QTemporaryDir dir_;
    // Two of the file names contain a space, so the way from path to url and back is tested with
    // them too.
    QString small_, square_, noOutline_;
};

void DropTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    small_ = dir_.filePath(QStringLiteral("small board.qn"));
    square_ = dir_.filePath(QStringLiteral("square.qn"));
    noOutline_ = dir_.filePath(QStringLiteral("no outline.qn"));
    WriteSmallBoard(small_);
    WriteSquareBoard(square_);
    WriteBoardWithoutOutline(noOutline_);
}

// Each row gives what is dropped, then the caption, messages and state expected once the opening
// is over.
void DropTest::dropOpens_data()
{
    QTest::addColumn<QStringList>("dropped"); // local paths, or urls when they hold "://"
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("shown"); // a board is drawn and the commands usable

    const QString missing = QDir::tempPath() + QStringLiteral("/no such board.qn");
    QTest::newRow("one board") << QStringList{small_} << small_ << QStringList{} << true;
    // The second board is valid too, so the caption shows which of the two was opened.
    QTest::newRow("several files open the first")
        << QStringList{small_, square_} << small_ << QStringList{} << true;
    QTest::newRow("a web address before a file is passed over")
        << QStringList{QStringLiteral("https://example.invalid/board.qn"), small_} << small_ << QStringList{}
        << true;
    QTest::newRow("a missing file") << QStringList{missing} << QStringLiteral("No Image")
                                    << QStringList{QStringLiteral("Can't find the File")} << false;
    QTest::newRow("a folder") << QStringList{dir_.path()} << QStringLiteral("No Image")
                              << QStringList{QStringLiteral("Can't find the File")} << false;
    // Only addresses that are not local files are passed over. The first local path is final: when
    // it is missing, the good board after it is not tried.
    QTest::newRow("a missing file first, a board second")
        << QStringList{missing, small_} << QStringLiteral("No Image")
        << QStringList{QStringLiteral("Can't find the File")} << false;
    // The file is found and read, so the caption takes its path even though no board can be drawn.
    // A missing file leaves "No Image".
    QTest::newRow("a board without outline") << QStringList{noOutline_} << noOutline_
                                             << QStringList{QStringLiteral("No fond the out line")} << false;
}

void DropTest::dropOpens()
{
    QFETCH(QStringList, dropped);
    QFETCH(QString, caption);
    QFETCH(QStringList, messages);
    QFETCH(bool, shown);

    QList<QUrl> urls;
    for (const QString& item : dropped)
        urls.push_back(item.contains(QStringLiteral("://")) ? QUrl(item) : File(item));
    Shown s;
    // The drop is taken even when the file is missing. That shows up later as a message, not as a
    // refusal.
    QVERIFY(s.Drop(urls));
    QCOMPARE(s.form->windowTitle(), caption);
    QCOMPARE(s.dialogs.messages(), messages);
    for (const Dialogs::Icon icon : s.dialogs.icons)
        QCOMPARE(icon, Dialogs::Icon::Error);
    // One flag drives three checks: the commands, the canvas and an outline of more than one point
    // must all agree on whether a board is shown.
    QCOMPARE(s.form->viewer().commandsEnabled, shown);
    QCOMPARE(s.form->Picture1->isEnabled(), shown);
    QCOMPARE(s.form->viewer().model.Outline.size() > 1, shown);
    // No override cursor may be left behind, also in the rows where opening fails.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void DropTest::dragsWithoutAFileAreRefused_data()
{
    QTest::addColumn<QStringList>("urls");
    QTest::newRow("no urls at all") << QStringList{};
    QTest::newRow("web addresses only") << QStringList{QStringLiteral("https://example.invalid/a.qn"),
                                                       QStringLiteral("ftp://example.invalid/b.qn")};
}

void DropTest::dragsWithoutAFileAreRefused()
{
    QFETCH(QStringList, urls);
    Shown s;
    QList<QUrl> list;
    for (const QString& url : urls)
        list.push_back(QUrl(url));
    // Drop returns false from the drag itself here, so the caption and the empty dialog list below
    // show that nothing was tried.
    QVERIFY(!s.Drop(list));
    QCOMPARE(s.form->windowTitle(), QStringLiteral("No Image"));
    QVERIFY(s.dialogs.shown.empty());
}

void DropTest::dropReplacesTheOpenBoard()
{
    Shown s;
    s.form->OpenBoard(square_);
    // Turned to the other side first, so that the checks after the drop prove that a new board
    // starts from the top again.
    s.form->mnuTurn->trigger();
    QVERIFY(!s.form->viewer().model.ShowingTop);
    const size_t shownBefore = s.dialogs.shown.size(); // the square board has no bottom side
    QVERIFY(s.Drop({File(small_)}));
    QCOMPARE(s.form->windowTitle(), small_);
    QVERIFY(s.form->viewer().model.ShowingTop);
    QCOMPARE(s.form->viewer().sideLabel, QStringLiteral("TOP"));
    // The small board has two top pins, the first on U1, so the model holds its records and none
    // left from the square board.
    QCOMPARE(s.form->viewer().model.TopPins.size(), size_t(2));
    QCOMPARE(s.form->viewer().model.TopPins[0].part, QStringLiteral("U1"));
    // Compared with the count from before the drop, so the message from turning the square board
    // is not taken for one from opening the new one.
    QCOMPARE(s.dialogs.shown.size(), shownBefore);
}

QTEST_MAIN(DropTest)
#include "drop_test.moc"
