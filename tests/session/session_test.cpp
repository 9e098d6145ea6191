// SPDX-License-Identifier: GPL-3.0-or-later
// Thousands of seeded random user actions on the main window over the demo board, with
// the model checked after every one. A failing run prints its seed and its last actions;
// QUILLON_SESSION_SEED and QUILLON_SESSION_STEPS repeat or lengthen it.
#include "board/board_loader.h"
#include "platform/canvas_widget.h"
#include "tests/session/model_soundness.h"
#include "tests/support/scripted_dialogs.h"
#include "tools/jet/board_tables.h"
#include "window/form1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <deque>
#include <memory>
#include <random>
#include <set>

namespace {

// At 96 dpi a pixel is 1440 / 96 = 15 twips, the factor LeftClick divides by.
constexpr double Dpi = 96;
// Fixed, so that runs without the variable repeat the same actions.
constexpr quint64 DefaultSeed = 20261215;
constexpr int DefaultSteps = 4000;
// Zooms round the board scale to a whole number while the points keep the exact factor;
// over a long session the two may part by this much.
constexpr double MaxScaleDrift = 0.05;

// An unset, empty or non-numeric variable gives the fallback; a plain 0 is a valid number and is
// used.
quint64 EnvNumber(const char* name, quint64 fallback)
{
    bool ok = false;
    const quint64 value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

// What the user may have on the board: the texts a find can be given.
QStringList RealNames(const BoardModel& m)
{
    // Takes a sample, not the whole board: with 100 pins on a side it reads the pins 0, 37 and 74,
    // and gives four texts for each.
    QStringList names;
    for (const auto* pins : {&m.TopPins, &m.BottomPins})
        for (size_t i = 0; i < pins->size(); i += 37)
            names << (*pins)[i].part << (*pins)[i].name << (*pins)[i].net
                  << (*pins)[i].part + QLatin1Char('.') + QString::number((*pins)[i].pin);
    for (const auto* nails : {&m.TopNails, &m.BottomNails})
        for (size_t i = 0; i < nails->size(); i += 11)
            names << (*nails)[i].nail << (*nails)[i].netName;
    // Empty texts go out here; AnyName hands out an empty answer from its own list.
    names.removeAll(QString());
    return names;
}

// Everything a failed load must leave as it was.
QByteArray Snapshot(const BoardModel& m)
{
    // Written to bytes so that two states compare with one ==, coordinates included to the last
    // bit.
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << m.BoardScale << m.CentreX << m.CentreY << m.SpanX << m.SpanY << m.BoardWidth << m.BoardHeight
      << m.ShowingTop << m.TopPinMarks << m.BottomPinMarks << m.TopPartMarks << m.BottomPartMarks << m.TopNailMarks
      << m.BottomNailMarks << qint64(m.Outline.size());
    for (const OutlinePoint& p : m.Outline)
        s << p.x << p.y;
    for (const auto* pins : {&m.TopPins, &m.BottomPins})
        for (const PinRecord& p : *pins)
            s << p.x << p.y << p.colour << p.name;
    for (const auto* parts : {&m.TopParts, &m.BottomParts})
        for (const PartBox& b : *parts)
            s << b.x1 << b.y1 << b.x2 << b.y2 << b.colour;
    for (const auto* nails : {&m.TopNails, &m.BottomNails})
        for (const NailRecord& n : *nails)
            s << n.x << n.y << n.colour;
    return out;
}

// Drives the real window with random input and checks the model after each step. Open must succeed
// before the first Step, because the checks need the file points it stores and the finds draw on
// the names it collects.
class Session {
public:
    Session(quint64 seed, const QString& demo, const QString& other, const QStringList& badFiles)
        : rng_(seed), seed_(seed), demo_(demo), other_(other), badFiles_(badFiles)
    {
        form_ = std::make_unique<Form1>(dialogs_, QStringList{QStringLiteral("quillon")}, Dpi);
        // Random positions are drawn from the canvas size, so the window needs a fixed size for a
        // seed to repeat its clicks.
        form_->resize(1000, 700);
        form_->show();
    }

    Form1& form() { return *form_; }
    BoardModel& model() { return form_->viewer().model; }

    // Opens a board through File > Open and takes its file points from a load of its own.
    bool Open(const QString& path)
    {
        // Queued before the menu action, because File > Open asks for the path while trigger()
        // runs.
        dialogs_.openAnswers.push_back(path);
        // Messages pile up over the session, so only those after this count belong to this load.
        const qsizetype messages = dialogs_.messages().size();
        form_->mnuFileOpen->trigger();
        // Missing records are told and the load goes on; anything else is a failure.
        for (const QString& message : dialogs_.messages().mid(messages))
            if (!message.startsWith(QLatin1String("No fond the ")))
                return false;
        // The window may already have panned its own model, while FilePointsAfterLoad needs one
        // straight from the loader. Hence a second load, with dialogs of its own so that its
        // messages do not mix with the window's.
        BoardModel fresh;
        ScriptedDialogs quiet;
        LoadBoard(fresh, path, form_->canvasSurface().Width(), form_->canvasSurface().Height(), quiet);
        file_ = FilePointsAfterLoad(fresh);
        loadedPath_ = path;
        names_ = RealNames(fresh);
        return true;
    }

    // Runs one random action; returns what it did, or a fault.
    QString Step(int step)
    {
        Note(QString());
        // The limits below add up to percentages: 30 keys, 12 left clicks, 10 left and 6 right
        // drags, 6 double clicks, 8 right clicks, 5 box toggles, 8 finds, 7 menu commands, 3
        // reloads and 5 bad files.
        const int action = Pick(0, 99);
        if (action < 30)
            Key();
        else if (action < 42)
            LeftClick();
        else if (action < 52)
            Drag(Qt::LeftButton);
        else if (action < 58)
            Drag(Qt::RightButton);
        else if (action < 64)
            DoubleClick();
        else if (action < 72)
            RightClick();
        else if (action < 77)
            ToggleBox();
        else if (action < 85)
            Find();
        else if (action < 92)
            Menu();
        else if (action < 95)
            Reload();
        else
            BadLoad();
        // Looked at first, because after a failed reload file_ may still describe the previous
        // board, and the checks below would then report a misleading fault.
        if (!fault_.isEmpty())
            return Report(step, fault_);
        if (const QString fault = TransformFault(model(), file_, MaxScaleDrift); !fault.isEmpty())
            return Report(step, fault);
        if (const QString fault = MarkFault(model()); !fault.isEmpty())
            return Report(step, fault);
        // Comes after TransformFault, which has made sure that model and file hold the same number
        // of points.
        maxDrift_ = std::max(maxDrift_, ScaleDrift(model(), file_));
        const BoardModel& m = model();
        if (!(m.TopPinMarks + m.BottomPinMarks + m.TopPartMarks + m.BottomPartMarks + m.TopNailMarks +
              m.BottomNailMarks)
                 .isEmpty())
            ++markedSteps_;
        scales_.insert(m.BoardScale);
        return {};
    }

    double maxDrift() const { return maxDrift_; }
    int loads() const { return loads_; }
    int badLoads() const { return badLoads_; }
    int markedSteps() const { return markedSteps_; }
    int scales() const { return int(scales_.size()); }

private:
    // Both ends are included. The C++ standard fixes the output of mt19937_64 but not how this
    // distribution maps it, so a seed may play out differently with another standard library.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    QPoint AnyPixel()
    {
        const QWidget* c = form_->Picture1;
        // Mostly on the canvas, now and then just off its edge.
        return QPoint(Pick(-5, c->width() + 5), Pick(-5, c->height() + 5));
    }
    void Note(const QString& what)
    {
        if (what.isEmpty())
            return;
        history_.push_back(what);
        // Keeps the last 25 actions, so a report from a long session stays readable.
        if (history_.size() > 25)
            history_.pop_front();
    }
    QString Report(int step, const QString& fault) const
    {
        // The seed fills both places marked %1. The last three texts go in with a single arg call,
        // which replaces them in one pass, so a percent sign in a path or a find text is not taken
        // for a placeholder.
        return QStringLiteral("seed %1 (QUILLON_SESSION_SEED=%1), step %2, board %3: %4\nlast actions:\n  %5")
            .arg(seed_)
            .arg(step)
            .arg(loadedPath_, fault, QStringList(history_.begin(), history_.end()).join(QStringLiteral("\n  ")));
    }

    void Key()
    {
        static const Qt::Key keys[] = {Qt::Key_Left,  Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Equal,
                                       Qt::Key_Plus,  Qt::Key_Minus, Qt::Key_Underscore, Qt::Key_Space,
                                       Qt::Key_Escape, Qt::Key_A, Qt::Key_C, Qt::Key_N, Qt::Key_P, Qt::Key_R,
                                       Qt::Key_Z,     Qt::Key_F3, Qt::Key_Q};
        const Qt::Key key = keys[Pick(0, int(std::size(keys)) - 1)];
        // A, C, N and P start finds, which need an answer waiting. For other keys the answers stay
        // unused until the next priming replaces them.
        PrimeFinds();
        Note(QStringLiteral("key %1").arg(QKeySequence(key).toString()));
        // Sent to the window, not to a widget, so that Qt passes it to whatever holds the focus,
        // as with real typing.
        QTest::keyClick(form_->windowHandle(), key);
    }
    void LeftClick()
    {
        QPoint at = AnyPixel();
        // Half the clicks land on a record, where they mark or unmark it.
        if (Pick(0, 1) == 0 && !model().TopPins.empty()) {
            // Only the side on show can be hit, so the pin is taken from that one.
            const auto& pins = model().ShowingTop ? model().TopPins : model().BottomPins;
            const PinRecord& p = pins[size_t(Pick(0, int(pins.size()) - 1))];
            // Stored points are canvas twips: an x of 3000 is pixel 200.
            at = QPoint(int(std::lround(p.x / 15)), int(std::lround(p.y / 15)));
        }
        Note(QStringLiteral("left click at %1,%2").arg(at.x()).arg(at.y()));
        QTest::mouseClick(form_->Picture1, Qt::LeftButton, {}, at);
    }
    void Drag(Qt::MouseButton button)
    {
        const QPoint from = AnyPixel(), to = AnyPixel();
        Note(QStringLiteral("%1 drag %2,%3 to %4,%5 (right mouse %6)")
                 .arg(button == Qt::LeftButton ? "left" : "right")
                 .arg(from.x())
                 .arg(from.y())
                 .arg(to.x())
                 .arg(to.y())
                 .arg(form_->chkEnableRightMouse->isChecked()));
        // The pointer is brought to the start first, and the way to the end is split in two, so
        // the drag handler sees more than one move while the button is held.
        QTest::mouseMove(form_->Picture1, from);
        QTest::mousePress(form_->Picture1, button, {}, from);
        QTest::mouseMove(form_->Picture1, (from + to) / 2);
        QTest::mouseMove(form_->Picture1, to);
        QTest::mouseRelease(form_->Picture1, button, {}, to);
    }
    void DoubleClick()
    {
        const QPoint at = AnyPixel();
        Note(QStringLiteral("double click at %1,%2").arg(at.x()).arg(at.y()));
        // Sends the events one by one in the order Qt gives them for a real double click: the
        // second press arrives as a double-click event, not as another press. On a release the
        // held buttons no longer include the left one.
        auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
            QMouseEvent e(type, QPointF(at), form_->Picture1->mapToGlobal(QPointF(at)), Qt::LeftButton, held, {});
            QApplication::sendEvent(form_->Picture1, &e);
        };
        QTest::mouseMove(form_->Picture1, at);
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    void RightClick()
    {
        const QPoint at = AnyPixel();
        Note(QStringLiteral("right click at %1,%2 (right mouse %3)")
                 .arg(at.x())
                 .arg(at.y())
                 .arg(form_->chkEnableRightMouse->isChecked()));
        // Runs whether or not the box that enables the right mouse is ticked, so both cases come
        // up in a session.
        QTest::mouseClick(form_->Picture1, Qt::RightButton, {}, at);
        // The right click may open the net's nail list; close it again.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != form_.get() && w->isVisible() && w->isWindow())
                w->close();
    }
    void ToggleBox()
    {
        QCheckBox* box = Pick(0, 1) ? form_->chkEnableRightMouse : form_->chkShowPartName;
        Note(QStringLiteral("toggle %1").arg(box->objectName()));
        QTest::mouseClick(box, Qt::LeftButton);
    }
    QString AnyName()
    {
        // Two answers in three are names from the board, so that finds often succeed and leave
        // marks to check.
        if (Pick(0, 2) > 0 && !names_.isEmpty())
            return names_[Pick(0, int(names_.size()) - 1)];
        // Empty, blank, unfinished, overlong and wildcard-like texts: whatever a find makes of
        // them, the model must stay sound.
        static const QString odd[] = {QString(), QStringLiteral(" "), QStringLiteral("*"), QStringLiteral("U1."),
                                      QStringLiteral("ÄÖÜ"), QStringLiteral("'; drop table pin; --"),
                                      QString(300, QLatin1Char('x')), QStringLiteral("%_"), QStringLiteral(".")};
        return odd[Pick(0, int(std::size(odd)) - 1)];
    }
    // Every find asks through one dialog or the other; both get an answer ready.
    void PrimeFinds()
    {
        // Assigned, not appended: an answer left from an action that asked nothing would otherwise
        // be handed to a later find.
        dialogs_.inputAnswers = {AnyName()};
        dialogs_.findAnswers = {Dialogs::FindFields{AnyName(), AnyName(), Pick(0, 1) ? AnyName() : QString()}};
    }
    void Find()
    {
        QAction* finds[] = {form_->mnuFindComponet, form_->mnuFindNail, form_->mnuFindPin, form_->mnuFindNet};
        QAction* find = finds[Pick(0, 3)];
        PrimeFinds();
        // Noted before the trigger, while the answers are still in their lists to be read.
        Note(QStringLiteral("%1 with \"%2\" / \"%3\"")
                 .arg(find->objectName(), dialogs_.inputAnswers.front(), dialogs_.findAnswers.front().Text1));
        find->trigger();
    }
    void Menu()
    {
        QAction* actions[] = {form_->mnuZoomin, form_->mnuZoomout, form_->mnuZoomPerfect, form_->mnuTurn,
                              form_->mnuRotate};
        QAction* a = actions[Pick(0, 4)];
        Note(a->objectName());
        a->trigger();
    }
    void Reload()
    {
        // Two times in three the same board is opened again; otherwise the session switches
        // between the demo and the other board.
        const QString path = Pick(0, 2) ? loadedPath_ : (loadedPath_ == demo_ ? other_ : demo_);
        Note(QStringLiteral("open %1").arg(path));
        // Open returns false only after a message has come, so last() has something to return.
        if (!Open(path))
            fault_ = QStringLiteral("the good board %1 did not load: %2").arg(path, dialogs_.messages().last());
        ++loads_;
    }
    void BadLoad()
    {
        const QString path = badFiles_[Pick(0, int(badFiles_.size()) - 1)];
        Note(QStringLiteral("open bad %1").arg(path));
        // A rejected file must leave the old board as it was, so the state is taken before the
        // attempt. file_ and loadedPath_ stay untouched, and the checks after this step still run
        // against the old board.
        const QByteArray before = Snapshot(model());
        const qsizetype messages = dialogs_.messages().size();
        dialogs_.openAnswers.push_back(path);
        form_->mnuFileOpen->trigger();
        // Exactly one message is expected: none would hide the failure from the user, and two
        // would tell it twice.
        if (dialogs_.messages().size() != messages + 1)
            fault_ = QStringLiteral("a bad file gave %1 messages").arg(dialogs_.messages().size() - messages);
        else if (Snapshot(model()) != before)
            fault_ = QStringLiteral("a bad file changed the board: %1").arg(dialogs_.messages().last());
        ++badLoads_;
    }

    // Declared before form_ so that it is built first and destroyed last, since the form uses it
    // for as long as it lives.
    ScriptedDialogs dialogs_;
    std::unique_ptr<Form1> form_;
    std::mt19937_64 rng_;
    quint64 seed_;
    QString demo_, other_, loadedPath_;
    QStringList badFiles_, names_;
    // The points of the last good load, which each step's model is compared with.
    FilePoints file_;
    std::deque<QString> history_;
    QString fault_;
    double maxDrift_ = 0;
    int loads_ = 0, badLoads_ = 0, markedSteps_ = 0;
    std::set<int32_t> scales_;
};

// A failed check returns from this helper only. The failure is still recorded, but the caller goes
// on.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

// Qt Test runs the slots in the order they are declared, so the loader and the checks are tried on
// the demo board before the random session relies on them.
class SessionTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void demoBoardLoadsAsItsDescriptionSays();
    void randomSession();

private:
    QTemporaryDir dir_;
    QString other_;
    QStringList bad_;
};

void SessionTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY2(QFile::exists(QStringLiteral(QUILLON_DEMO_BOARD)), QUILLON_DEMO_BOARD);
    // A second board, smaller and off the origin, with a bottom part and no top nails.
    other_ = dir_.filePath(QStringLiteral("other.qn"));
    // The outline runs from -20 to 30 and from -10 to 15, so its middle is (5, 2.5).
    WriteBoardFile(other_,
                   {{-20.0, -10.0, 0.0, QStringLiteral("1")},
                    {30.0, -10.0, 0.0, QStringLiteral("1")},
                    {30.0, 15.0, 1.0, QStringLiteral("1")},
                    {-20.0, 15.0, 0.0, QStringLiteral("1")}},
                   {{0.0, 0.0, 1, 1, QStringLiteral("Q1-1"), QStringLiteral("VCC"), QStringLiteral("Q1"), QStringLiteral("(T)")},
                    {1.0, 0.0, 2, 1, QStringLiteral("Q1-2"), QStringLiteral("GND"), QStringLiteral("Q1"), QStringLiteral("(T)")},
                    {5.0, 5.0, 1, 2, QStringLiteral("C9-1"), QStringLiteral("GND"), QStringLiteral("C9"), QStringLiteral("(B)")},
                    {9.0, 2.0, 1, 0, QStringLiteral("J2-1"), QStringLiteral("VCC"), QStringLiteral("J2"), QStringLiteral("(T)")}},
                   {{5.0, 5.0, QStringLiteral("7"), QStringLiteral("75MIL"), QStringLiteral("A1"), QStringLiteral("GND"), QStringLiteral("(B)")}});
    QFile demo(QStringLiteral(QUILLON_DEMO_BOARD));
    QVERIFY(demo.open(QIODevice::ReadOnly));
    const QByteArray bytes = demo.readAll();
    // The truncated files are cut from the demo board, so they begin like a good file and break
    // off part-way; the others are wrong from the first byte.
    const struct {
        const char* name;
        QByteArray bytes;
    } bad[] = {{"empty.qn", {}},
               {"text.qn", "this is not a board file\n"},
               {"truncated-4k.qn", bytes.left(4096)},
               {"truncated-half.qn", bytes.left(bytes.size() / 2)},
               {"random.qn", QByteArray(20000, '\x5a').replace(100, 7, "QJR1\0\0\0")}};
    for (const auto& b : bad) {
        bad_ << dir_.filePath(QString::fromLatin1(b.name));
        WriteBytes(bad_.last(), b.bytes);
    }
    // Listed but not written, so that opening the file itself fails.
    bad_ << dir_.filePath(QStringLiteral("missing.qn"));
}

void SessionTest::demoBoardLoadsAsItsDescriptionSays()
{
    // The session's file points come from the loader; check them once against the file.
    QFile json(QStringLiteral(QUILLON_DEMO_DESCRIPTION));
    QVERIFY(json.open(QIODevice::ReadOnly));
    // Unreadable JSON gives an empty array here, which the size comparison below then reports for
    // a board with an outline.
    const QJsonArray rows = QJsonDocument::fromJson(json.readAll())["tables"][0]["rows"].toArray();
    BoardModel m;
    ScriptedDialogs dialogs;
    // A canvas of 12000 x 9000 twips is 800 x 600 pixels.
    QVERIFY(LoadBoard(m, QStringLiteral(QUILLON_DEMO_BOARD), 12000, 9000, dialogs));
    QCOMPARE(m.Outline.size(), size_t(rows.size()));
    const double s = m.BoardScale;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonArray row = rows[i].toArray();
        QCOMPARE(m.Outline[size_t(i)].x, row[0].toDouble() * s);
        QCOMPARE(m.Outline[size_t(i)].y, row[1].toDouble() * -s);
    }
    const FilePoints file = FilePointsAfterLoad(m);
    // Nothing has been zoomed yet, so the scale has to match almost exactly, unlike the 5 percent
    // the session allows.
    QCOMPARE(TransformFault(m, file, 1e-12), QString());
    QCOMPARE(MarkFault(m), QString());
    // The checks see a single moved point and a stray mark.
    BoardModel moved = m;
    // Two twips on one pin are far above the rounding tolerance, yet small enough to show that a
    // single point counts.
    moved.TopPins[3].x += 2;
    QVERIFY(!TransformFault(moved, file, 1e-12).isEmpty());
    BoardModel centred = m;
    // The points still fit each other here, so only the check of the centre can notice.
    centred.CentreX += 2;
    QVERIFY(!TransformFault(centred, file, 1e-12).isEmpty());
    BoardModel stray = m;
    // Takes the mark check through three states: a coloured nail that is not listed is a fault,
    // listing it puts that right, and an index beyond the last record is a fault again.
    stray.BottomNails[2].colour = stray.NetMarkColour;
    QVERIFY(!MarkFault(stray).isEmpty());
    stray.BottomNailMarks = QStringLiteral(" 2");
    QCOMPARE(MarkFault(stray), QString());
    stray.BottomNailMarks = QStringLiteral(" 2 99999");
    QVERIFY(!MarkFault(stray).isEmpty());
}

void SessionTest::randomSession()
{
    const quint64 seed = EnvNumber("QUILLON_SESSION_SEED", DefaultSeed);
    const int steps = int(EnvNumber("QUILLON_SESSION_STEPS", DefaultSteps));
    Session session(seed, QStringLiteral(QUILLON_DEMO_BOARD), other_, bad_);
    // The window has to be on screen before input is sent to it.
    QVERIFY(QTest::qWaitForWindowExposed(&session.form()));
    // Gives the session its file points and names. This load is not in the count printed at the
    // end, which covers reloads only.
    QVERIFY(session.Open(QStringLiteral(QUILLON_DEMO_BOARD)));
    for (int step = 1; step <= steps; ++step) {
        const QString fault = session.Step(step);
        // Stops at the first fault, as later steps would only repeat it.
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    qInfo("seed %llu: %d steps, %d loads of good boards, %d of bad files, %d steps with marks, %d scales, "
          "largest scale drift %.4f",
          seed, steps, session.loads(), session.badLoads(), session.markedSteps(), session.scales(),
          session.maxDrift());
    // A session that never marked or zoomed would prove little.
    QVERIFY(session.markedSteps() > steps / 50);
    // Each step adds at most one scale, so a run shortened to fewer than six steps cannot pass
    // this even when it found no fault.
    QVERIFY(session.scales() > 5);
}

QTEST_MAIN(SessionTest)
#include "session_test.moc"
