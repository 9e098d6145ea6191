// SPDX-License-Identifier: GPL-3.0-or-later
// Board texts and paths are shown as they stand wherever they appear: a part named <B>,
// a net named R&D or a folder named <i> is never taken for markup or a shortcut.
#include "interaction/nail_detail_window.h"
#include "interaction/net_nail_list.h"
#include "platform/qt_dialogs.h"
#include "search/find_dialog.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/when_modal.h"
#include "tests/window/board_fixtures.h"
#include "window/form1.h"
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace {
// Given to Form1 as its third argument, so each window here is built for 96 dots per inch.
constexpr double Dpi = 96;

// The label draws `text` exactly as a plain label of the same font, size, alignment and
// colours does: every character shown, nothing taken for markup or a shortcut.
void CheckShowsLiterally(QLabel* label, const QString& text)
{
    // A label that was not found fails here. QVERIFY returns from this function alone, so the
    // caller runs on.
    QVERIFY(label);
    // The reference label has no parent and would start from default settings, so whatever affects
    // drawing is copied over. A setting left out could make the pictures differ for a reason other
    // than the text.
    QLabel plain;
    plain.setTextFormat(Qt::PlainText);
    plain.setText(text);
    plain.setFont(label->font());
    plain.setPalette(label->palette());
    plain.setAlignment(label->alignment());
    plain.setWordWrap(label->wordWrap());
    plain.setIndent(label->indent());
    plain.setMargin(label->margin());
    plain.setContentsMargins(label->contentsMargins());
    plain.setTextInteractionFlags(label->textInteractionFlags());
    plain.setEnabled(label->isEnabled());
    plain.resize(label->size());
    // Both grabs are brought to one format because QImage counts images of different formats as
    // unequal, whatever their pixels.
    const auto picture = [](QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_ARGB32); };
    QVERIFY2(picture(*label) == picture(plain),
             qPrintable(QStringLiteral("\"%1\" is not shown as it stands").arg(text)));
}
} // namespace

// One test function runs once per data row, with a fresh main window each time; only the temporary
// folder is shared between rows.
class PlainTextTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void shownAsItStands_data();
    void shownAsItStands();

private:
    QTemporaryDir dir_;
};

void PlainTextTest::initTestCase()
{
    QVERIFY(dir_.isValid());
}

void PlainTextTest::shownAsItStands_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("text");
    const QString places[] = {QStringLiteral("status panel"),     QStringLiteral("find prompt"),
                              QStringLiteral("input box prompt"), QStringLiteral("message box"),
                              QStringLiteral("net list nail"),    QStringLiteral("net list net"),
                              QStringLiteral("caption")};
    // Beyond plain tags, the texts hold a lone & (a shortcut mark in labels), entities and a
    // double space that markup would turn into "<5V> A&B", and [*], which Qt treats as the
    // modified mark in window titles.
    const QString texts[] = {QStringLiteral("<B>U1</B>"), QStringLiteral("<H1>VCC</H1>"),
                             QStringLiteral("R&D"), QStringLiteral("&lt;5V&gt;  A&B"),
                             QStringLiteral("<i>x</i> [*] y")};
    // Seven places by five texts make 35 rows.
    for (const QString& place : places)
        for (const QString& text : texts)
            QTest::addRow("%s: %s", qPrintable(place), qPrintable(text)) << place << text;
}

void PlainTextTest::shownAsItStands()
{
    QFETCH(QString, place);
    QFETCH(QString, text);
    ScriptedDialogs scripted;
    Form1 form(scripted, {QStringLiteral("quillon")}, Dpi);
    form.resize(1000, 700);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The form keeps the scripted dialogs; the real Qt ones are called directly by the two box
    // branches below.
    QtDialogs dialogs;
    dialogs.SetOwner(&form);

    if (place == QLatin1String("status panel")) {
        form.viewer().statusText = QStringLiteral("Net:") + text;
        form.ShowViewerState();
        CheckShowsLiterally(form.stbPanel1, QStringLiteral("Net:") + text);
    } else if (place == QLatin1String("find prompt")) {
        // Declared after the form and so destroyed before it, which keeps the form from deleting
        // this child a second time.
        frmFind find(&form);
        find.SetPrompt(QStringLiteral("Please Input Nail Name e.g. \uFF1A") + text);
        find.show();
        CheckShowsLiterally(find.lblEg, QStringLiteral("Please Input Nail Name e.g. \uFF1A") + text);
    } else if (place == QLatin1String("input box prompt")) {
        const QString prompt = QStringLiteral("Please Input the Net Name e.g. \uFF1A") + text;
        // Set up before InputBox is called, since the check has to run while the box is up.
        WhenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QInputDialog*>(modal);
            QVERIFY(box);
            CheckShowsLiterally(box->findChild<QLabel*>(), prompt);
        });
        dialogs.InputBox(prompt, QStringLiteral("Find Net"), QString());
    } else if (place == QLatin1String("message box")) {
        const QString message = QStringLiteral("Can't find the file ") + text;
        WhenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            // Looked up by the object name Qt gives the message text, as a message box can hold
            // another label for its icon.
            CheckShowsLiterally(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")), message);
        });
        dialogs.MessageBox(message, Dialogs::Icon::Error);
    } else if (place.startsWith(QLatin1String("net list"))) {
        BoardModel& m = form.viewer().model;
        // A single nail carries the text as both name and net, so the two net list rows share this
        // setup. The mark " 0" refers to it by its index.
        m.TopNails = {NailRecord{}};
        m.TopNails[0].nail = text;
        m.TopNails[0].netName = text;
        m.TopNailMarks = QStringLiteral(" 0");
        m.ShowingTop = true;
        ShowNetNails(form.viewer());
        auto* list = form.findChild<frmNailDetail*>();
        QVERIFY(list);
        if (place == QLatin1String("net list nail"))
            CheckShowsLiterally(list->labNail, QStringLiteral("Nail:") + text);
        else
            CheckShowsLiterally(list->labNet, QStringLiteral("Net:") + text);
    } else {
        // The caption is the board's path whole, whatever its folders are called.
        const QString folder = dir_.filePath(text);
        // A text with a closing tag contains a slash, so "<B>U1</B>" becomes folder "<B>U1<" with
        // "B>" inside it; mkpath creates both levels.
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/board.qn");
        WriteSmallBoard(path);
        form.OpenBoard(path);
        QVERIFY(form.viewer().commandsEnabled);
        // The native window's title is compared, not windowTitle(), which returns the string as
        // set, before Qt handles [*]. The handle exists because the form has been shown.
        QCOMPARE(form.windowHandle()->title(), path);
        QCOMPARE(QAccessible::queryAccessibleInterface(&form)->text(QAccessible::Name),
                 QStringLiteral("Quillon: ") + path);
    }
}

QTEST_MAIN(PlainTextTest)
#include "plain_text_test.moc"
