// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer keeps no settings: File > Open, Board > Compare With... and the Lists
// window's "Save as CSV...",
// through the real Qt dialogs, cancelled or accepted, leave the user's configuration, cache
// and data folders as they were.
#include "compare/compare_window.h"
#include "lists/lists_window.h"
#include "platform/qt_dialogs.h"
#include "tests/support/when_modal.h"
#include "tests/window/board_fixtures.h"
#include "window/form1.h"
#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The folders the user's settings could land in, each made empty before the program starts.
const char* const UserFolders[] = {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "HOME"};

// Everything below the user's folders, and the folders themselves if they went missing.
QString Written()
{
    QStringList found;
    for (const char* variable : UserFolders) {
        const QString folder = qEnvironmentVariable(variable);
        if (!QFileInfo(folder).isDir())
            found << folder + QStringLiteral(" (gone)");
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
    }
    return found.join(QStringLiteral(", "));
}

// Runs `command`, which opens a file dialog, and in the dialog types `path` into the name
// field and presses Enter, as a user does, or cancels when `path` is empty. Whether the
// dialog stayed open.
bool ThroughFileDialog(const std::function<void()>& command, const QString& path)
{
    bool stayedOpen = false;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        if (path.isEmpty()) {
            dialog->reject();
        } else {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        }
        stayedOpen = dialog->isVisible();
    });
    command();
    return stayedOpen;
}

// The main window over the real Qt dialogs, shown, with a small board written beside it.
struct ShownOverQtDialogs {
    QTemporaryDir boards;
    QString board = boards.filePath(QStringLiteral("small board.qn"));
    QtDialogs dialogs;
    Form1 form{dialogs, {QStringLiteral("quillon")}, 96};

    ShownOverQtDialogs()
    {
        QVERIFY(boards.isValid());
        WriteSmallBoard(board);
        dialogs.SetOwner(&form);
        form.resize(1000, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
};

} // namespace

class KeepsNoSettingsTest : public QObject
{
    Q_OBJECT
private slots:
    // The two share the process, where the first dialog's settings would hide the second's
    // if that came first: the save goes first.
    void saveAsCsvWritesOnlyTheFile();
    void fileOpenWritesNothing();
};

void KeepsNoSettingsTest::fileOpenWritesNothing()
{
    ShownOverQtDialogs s;
    Form1& form = s.form;
    const QString& board = s.board;
    QCOMPARE(Written(), QString());

    QVERIFY(!ThroughFileDialog([&] { form.mnuFileOpen->trigger(); }, {}));
    QCOMPARE(form.windowTitle(), QStringLiteral("No Image"));
    QCOMPARE(Written(), QString());

    QVERIFY(!ThroughFileDialog([&] { form.mnuFileOpen->trigger(); }, board));
    QCOMPARE(form.windowTitle(), board);
    QVERIFY(form.viewer().commandsEnabled);
    QCOMPARE(Written(), QString());

    // Board > Compare With... asks through the same dialog, and keeps nothing either.
    QVERIFY(!ThroughFileDialog(
        [&] {
            form.mnuCompare->trigger();
            QCoreApplication::sendPostedEvents(&form, QEvent::MetaCall); // it runs once the menu has closed
        },
        board));
    QVERIFY(form.findChild<CompareWindow*>());
    QCOMPARE(Written(), QString());
}

void KeepsNoSettingsTest::saveAsCsvWritesOnlyTheFile()
{
    ShownOverQtDialogs s;
    s.form.OpenBoard(s.board);
    s.form.mnuLists->trigger();
    auto* lists = s.form.findChild<ListsWindow*>();
    QVERIFY(lists);
    QCOMPARE(Written(), QString());

    const QString csv = s.boards.filePath(QStringLiteral("parts.csv"));
    QVERIFY(!ThroughFileDialog([&] { lists->parts.cmdSave->click(); }, {}));
    QVERIFY(!QFileInfo::exists(csv));
    QCOMPARE(Written(), QString());

    QVERIFY(!ThroughFileDialog([&] { lists->parts.cmdSave->click(); }, csv));
    QVERIFY(QFileInfo(csv).size() > 0);
    QCOMPARE(Written(), QString());
}

int main(int argc, char* argv[])
{
    // Before the application starts: Qt reads where settings go once, at their first use.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    for (const char* variable : UserFolders) {
        const QString folder = home.filePath(QString::fromLatin1(variable));
        QDir().mkpath(folder);
        qputenv(variable, QFile::encodeName(folder));
    }
    QApplication app(argc, argv);
    KeepsNoSettingsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "keeps_no_settings_test.moc"
