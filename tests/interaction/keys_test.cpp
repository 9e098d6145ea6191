// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's keys: Qt key events to virtual-key codes, and the command of each code.
#include "interaction/keys.h"
#include "tests/interaction/pixels.h"
#include "tests/interaction/test_board.h"
#include <QKeyEvent>
#include <QTest>

namespace {

// Tests the path of a key press in two halves: VirtualKeyCode turns a Qt key event into a number,
// and FormKeyDown carries out the command of that number on a viewer. The code tables check the
// first half alone, with and without a native scan code. The command tests go through Press, which
// joins both halves, and then look at the board model, the scripted dialogs and the canvas. Pixels
// of this red serve as the sign that the board was redrawn: some after a command that redraws,
// none after one that must not.
const QRgb Red = qRgb(255, 0, 0);

// Builds a key press without a native scan code, so the result rests on the key, the modifiers and
// the text alone.
int CodeOf(int key, Qt::KeyboardModifiers modifiers, const QString& text = {})
{
    const QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    return VirtualKeyCode(event);
}

// Sends one key through the same two steps for each command test, so a wrong code shows up as a
// wrong or absent command.
void Press(Viewer& viewer, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           const QString& text = {})
{
    FormKeyDown(viewer, CodeOf(key, modifiers, text));
}

// Gives the board a single pin whose position shows each pan, zoom, turn or flip. One blank answer
// is queued for each of the two kinds of dialog, so a find command can ask its question with
// nobody there to reply.
void PinAt1000(TestBoard& board)
{
    board.model.TopPins = {MakePin(1000, 1000, QStringLiteral("U1"), 1, QStringLiteral("A"))};
    board.dialogs.inputAnswers.push_back(QString());
    board.dialogs.findAnswers.push_back({});
}

// Titles in the order shown, so that a comparison also catches a dialog too many.
QStringList DialogTitles(const ScriptedDialogs& dialogs)
{
    QStringList titles;
    for (const auto& shown : dialogs.shown)
        titles << shown.title;
    return titles;
}

} // namespace

// Lets the modifiers be a column type for addColumn and QFETCH. The macro has to stand outside any
// namespace and ahead of the tests that use the type.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class KeysTest : public QObject
{
    Q_OBJECT
private slots:
    void virtualKeyCodes_data();
    void virtualKeyCodes();
    void otherKeyboardLayouts_data();
    void otherKeyboardLayouts();
    void keyCommands_data();
    void keyCommands();
    void escapeClearsEveryMarkAndRedraws();
    void rotateKeyTurnsAQuarterAndFits();
    void f3TogglesTheNavigatorWithoutRedraw();
    void nothingHappensBeforeABoard();
};

void KeysTest::virtualKeyCodes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("code");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // Qt Test compares the type of each streamed value with its column, so the key is cast to int,
    // and a single modifier is wrapped in Qt::KeyboardModifiers because by itself it is a
    // different enum type.
    QTest::newRow("left") << int(Qt::Key_Left) << none << 37;
    QTest::newRow("up") << int(Qt::Key_Up) << none << 38;
    QTest::newRow("right") << int(Qt::Key_Right) << none << 39;
    QTest::newRow("down") << int(Qt::Key_Down) << none << 40;
    // Qt marks this arrow with the keypad modifier, yet it must give the same code as the ordinary
    // arrow key.
    QTest::newRow("keypad left without num lock")
        << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 37;
    QTest::newRow("space") << int(Qt::Key_Space) << none << 32;
    QTest::newRow("escape") << int(Qt::Key_Escape) << none << 27;
    QTest::newRow("A") << int(Qt::Key_A) << none << 65;
    // Modifiers don't alter a letter's code: A is 65 with or without ctrl, and Z is 90 with shift.
    QTest::newRow("ctrl+A") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ControlModifier) << 65;
    QTest::newRow("shift+Z") << int(Qt::Key_Z) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 90;
    QTest::newRow("F3") << int(Qt::Key_F3) << none << 114;
    QTest::newRow("=") << int(Qt::Key_Equal) << none << 187;
    // Qt reports the character that shift produces, Key_Plus, while the code stands for the key
    // itself. So "=" and "+" both give 187, and "-" and "_" both give 189.
    QTest::newRow("shift+= gives +") << int(Qt::Key_Plus) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 187;
    QTest::newRow("-") << int(Qt::Key_Minus) << none << 189;
    QTest::newRow("shift+- gives _") << int(Qt::Key_Underscore) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                     << 189;
    // The same Key_Plus gives 107 here and 187 above. Only the keypad modifier tells the two
    // apart, so it has to be looked at before the key.
    QTest::newRow("keypad +") << int(Qt::Key_Plus) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 107;
    QTest::newRow("keypad -") << int(Qt::Key_Minus) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 109;
    // A key without a command gives 0.
    QTest::newRow("F1 belongs to the menu") << int(Qt::Key_F1) << none << 0;
    QTest::newRow("return") << int(Qt::Key_Return) << none << 0;
}

void KeysTest::virtualKeyCodes()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, code);
    QCOMPARE(CodeOf(key, modifiers), code);
}

// Keys as X11 and Wayland report them on other layouts: the text typed, Qt's key and the
// key code of the physical key (evdev code + 8: 38 is the key a US keyboard labels A).
void KeysTest::otherKeyboardLayouts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("scanCode");
    QTest::addColumn<int>("code");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // Takes the scan code ahead of the expected code, both plain ints, so the compiler won't
    // notice a swap. The modifiers arrive already converted to the column's type.
    const auto row = [](const char* name, int key, Qt::KeyboardModifiers modifiers, const char16_t* text,
                        int scanCode, int code) {
        QTest::newRow(name) << key << modifiers << QString::fromUtf16(text) << scanCode << code;
    };
    // No Latin letter typed: the US letter of the same physical key.
    row("Russian ф on the A key", 0x424, none, u"\u0444", 38, 65);
    row("Russian с on the C key", 0x421, none, u"\u0441", 54, 67);
    row("Russian т on the N key", 0x422, none, u"\u0442", 57, 78);
    row("Russian з on the P key", 0x417, none, u"\u0437", 33, 80);
    row("Russian к on the R key", 0x41A, none, u"\u043a", 27, 82);
    row("Russian я on the Z key", 0x42F, none, u"\u044f", 52, 90);
    row("Russian shift+Я on the Z key", 0x42F, Qt::ShiftModifier, u"\u042f", 52, 90);
    // With ctrl held no text arrives, so an empty text must not stop the search: the Cyrillic key
    // value still sends it to scan code 54, the C key, and so to 67.
    row("Russian ctrl+с without text", 0x421, Qt::ControlModifier, u"", 54, 67);
    row("Greek ψ on the C key", 0x3A8, none, u"\u03c8", 54, 67);
    row("Hebrew ב on the C key", 0x5D1, none, u"\u05d1", 54, 67);
    row("Arabic ؤ on the C key", 0x624, none, u"\u0624", 54, 67);
    // The fallback looks for letters only. Scan code 59 is the comma key on a US keyboard, so the
    // result is 0.
    row("Russian б on the comma key has no letter", 0x411, none, u"\u0431", 59, 0);
    // A Latin letter typed: that letter, wherever its key lies.
    row("AZERTY a on the US Q key", Qt::Key_A, none, u"a", 24, 65);
    row("AZERTY q on the US A key", Qt::Key_Q, none, u"q", 38, 81);
    row("AZERTY w on the US Z key", Qt::Key_W, none, u"w", 52, 87);
    // The typed comma is not a letter, but it is not from another script either, so the physical
    // key isn't consulted: the result is 0 and not 77 for M. The Dvorak semicolon below follows
    // the same rule and doesn't become Z.
    row("AZERTY comma on the US M key", Qt::Key_Comma, none, u",", 58, 0);
    row("QWERTZ z on the US Y key", Qt::Key_Z, none, u"z", 29, 90);
    row("QWERTZ y on the US Z key", Qt::Key_Y, none, u"y", 52, 89);
    // A letter beyond A to Z is still Latin and gets no code.
    row("QWERTZ ö is no command", Qt::Key_Odiaeresis, none, u"\u00f6", 47, 0);
    row("Dvorak semicolon on the US Z key", Qt::Key_Semicolon, none, u";", 52, 0);
    // The = and - keys and the keypad go by what they type, as on a US keyboard.
    row("Russian =", Qt::Key_Equal, none, u"=", 21, 187);
    row("Russian -", Qt::Key_Minus, none, u"-", 20, 189);
    row("Russian keypad +", Qt::Key_Plus, Qt::KeypadModifier, u"+", 86, 107);
}

void KeysTest::otherKeyboardLayouts()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(int, scanCode);
    QFETCH(int, code);
    // The two zeros are the native virtual key and the native modifiers. Only the scan code is
    // filled in, so the test shows that it is enough.
    const QKeyEvent event(QEvent::KeyPress, key, modifiers, quint32(scanCode), 0, 0, text);
    QCOMPARE(VirtualKeyCode(event), code);
}

void KeysTest::keyCommands_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QPointF>("pin");
    QTest::addColumn<bool>("top");
    QTest::addColumn<QString>("dialog");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    // The canvas is 6000 x 4500 twips, the board centred on it at scale 1300, the pin at (1000, 1000).
    QTest::newRow("left pans right by W/10")
        << int(Qt::Key_Left) << none << 1300 << QPointF(1600, 1000) << true << "";
    QTest::newRow("up pans down by H/10")
        << int(Qt::Key_Up) << none << 1300 << QPointF(1000, 1450) << true << "";
    QTest::newRow("right pans left") << int(Qt::Key_Right) << none << 1300 << QPointF(400, 1000) << true
                                     << "";
    QTest::newRow("down pans up") << int(Qt::Key_Down) << none << 1300 << QPointF(1000, 550) << true << "";
    // Doubling the scale doubles the pin's distance from the centre (3000, 2250): from (-2000,
    // -1250) to (-4000, -2500), which puts it at (-1000, -250). Zooming out halves the distance
    // and gives (2000, 1625).
    QTest::newRow("= zooms in about the centre")
        << int(Qt::Key_Equal) << none << 2600 << QPointF(-1000, -250) << true << "";
    QTest::newRow("+ with shift zooms in")
        << int(Qt::Key_Plus) << shift << 2600 << QPointF(-1000, -250) << true << "";
    QTest::newRow("- zooms out") << int(Qt::Key_Minus) << none << 650 << QPointF(2000, 1625) << true << "";
    QTest::newRow("_ with shift zooms out")
        << int(Qt::Key_Underscore) << shift << 650 << QPointF(2000, 1625) << true << "";
    // The keypad codes 107 and 109 are recognised but have no command, so scale and position must
    // stay as they were.
    QTest::newRow("keypad + does nothing") << int(Qt::Key_Plus) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                           << 1300 << QPointF(1000, 1000) << true << "";
    QTest::newRow("keypad - does nothing") << int(Qt::Key_Minus) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                           << 1300 << QPointF(1000, 1000) << true << "";
    // The turn mirrors the board about the vertical centre line: x becomes 6000 - 1000 = 5000, y
    // is unchanged, and the bottom side is shown.
    QTest::newRow("space turns") << int(Qt::Key_Space) << none << 1300 << QPointF(5000, 1000) << false << "";
    // 90 % of the fitting scale 1000; the board's centre stays on the canvas's centre.
    const QPointF fitted(3000 - 2000 * 900.0 / 1300, 2250 - 1250 * 900.0 / 1300);
    QTest::newRow("Z fits") << int(Qt::Key_Z) << none << 900 << fitted << true << "";
    QTest::newRow("shift+Z fits") << int(Qt::Key_Z) << shift << 900 << fitted << true << "";
    QTest::newRow("A finds a nail") << int(Qt::Key_A) << none << 1300 << QPointF(1000, 1000) << true
                                    << "Find Nail";
    QTest::newRow("ctrl+A too") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ControlModifier) << 1300
                                << QPointF(1000, 1000) << true << "Find Nail";
    QTest::newRow("C finds a part") << int(Qt::Key_C) << none << 1300 << QPointF(1000, 1000) << true
                                    << "Find Componet(Part)";
    QTest::newRow("N finds a net") << int(Qt::Key_N) << none << 1300 << QPointF(1000, 1000) << true
                                   << "Find Net";
    QTest::newRow("P finds a pin") << int(Qt::Key_P) << none << 1300 << QPointF(1000, 1000) << true
                                   << "Find Pin";
    QTest::newRow("an unmapped key") << int(Qt::Key_Q) << none << 1300 << QPointF(1000, 1000) << true << "";
}

// Each row starts from a new TestBoard, so no pan, zoom or flip carries over to the next one.
void KeysTest::keyCommands()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, scale);
    QFETCH(QPointF, pin);
    QFETCH(bool, top);
    QFETCH(QString, dialog);
    TestBoard board;
    PinAt1000(board);
    Press(board.viewer, key, modifiers);
    QCOMPARE(board.model.BoardScale, scale);
    // Compared with a tolerance, since the fitted position is a fraction that needn't come out the
    // same to the last bit.
    QVERIFY2(qAbs(board.model.TopPins[0].x - pin.x()) < 0.01,
             qPrintable(QString::number(board.model.TopPins[0].x)));
    QVERIFY2(qAbs(board.model.TopPins[0].y - pin.y()) < 0.01,
             qPrintable(QString::number(board.model.TopPins[0].y)));
    QCOMPARE(board.model.ShowingTop, top);
    // An empty title stands for no dialog at all, so a key that wrongly opens one fails here even
    // if the board is unmoved.
    QCOMPARE(DialogTitles(board.dialogs), dialog.isEmpty() ? QStringList() : QStringList{dialog});
}

// Marks pins, nails and parts on both sides before the key is pressed. The lists differ on
// purpose: one entry with a space, an index listed twice, and a bare index without a space.
void KeysTest::escapeClearsEveryMarkAndRedraws()
{
    TestBoard board;
    BoardModel& m = board.model;
    m.TopPins = {MakePin(1000, 1000, QStringLiteral("U1"), 1, QStringLiteral("A"))};
    m.BottomPins = {MakePin(1000, 1000, QStringLiteral("U2"), 1, QStringLiteral("A"), 2)};
    m.TopNails = {MakeNail(2000, 1000, QStringLiteral("TP1"), QStringLiteral("A"))};
    m.BottomParts = {MakeBox(100, 100, 300, 300, QStringLiteral("U2"))};
    m.TopPins[0].colour = 12;
    m.TopPinMarks = QStringLiteral(" 0");
    m.BottomPins[0].colour = 11;
    m.BottomPinMarks = QStringLiteral(" 0");
    m.TopNails[0].colour = 13;
    m.TopNailMarks = QStringLiteral(" 0 0");
    m.BottomParts[0].colour = 10;
    m.BottomPartMarks = QStringLiteral("0");
    Press(board.viewer, Qt::Key_Escape);
    QCOMPARE(m.TopPins[0].colour, int16_t(7));
    QCOMPARE(m.BottomPins[0].colour, int16_t(7));
    QCOMPARE(m.TopNails[0].colour, int16_t(7));
    QCOMPARE(m.BottomParts[0].colour, int16_t(8));
    // Joined together, the six lists are empty only if each of them is.
    QCOMPARE(m.TopPinMarks + m.BottomPinMarks + m.TopNailMarks + m.BottomNailMarks + m.TopPartMarks +
                 m.BottomPartMarks,
             QString());
    QVERIFY(CountPixels(board.canvas.Image(), Red) > 0);
}

void KeysTest::rotateKeyTurnsAQuarterAndFits()
{
    TestBoard board;
    PinAt1000(board);
    Press(board.viewer, Qt::Key_R);
    // The flag is true on a new board, so false shows that one turn was made.
    QVERIFY(!board.model.RotationFlag);
    // A quarter turn then a fit puts the board's centre back on the canvas's centre.
    QVERIFY(qAbs(board.model.CentreX - 3000) < 0.01);
    QVERIFY(qAbs(board.model.CentreY - 2250) < 0.01);
    // The pin began 2000 to the left of the centre. A turn the other way would have put it above,
    // so this line fixes the direction.
    QVERIFY(board.model.TopPins[0].y > 2250); // left of the centre before, below it now
    QVERIFY(CountPixels(board.canvas.Image(), Red) > 0);
}

// The navigator starts out visible, and two presses must bring it back. No red on the canvas at
// the end means that neither press drew the board.
void KeysTest::f3TogglesTheNavigatorWithoutRedraw()
{
    TestBoard board;
    PinAt1000(board);
    Press(board.viewer, Qt::Key_F3);
    QVERIFY(!board.viewer.navigatorVisible);
    Press(board.viewer, Qt::Key_F3);
    QVERIFY(board.viewer.navigatorVisible);
    QCOMPARE(CountPixels(board.canvas.Image(), Red), 0);
}

// With commandsEnabled off, every key that has a command is pressed on one board. The pin is
// coloured and listed as marked beforehand, so that Escape would leave a trace.
void KeysTest::nothingHappensBeforeABoard()
{
    TestBoard board;
    PinAt1000(board);
    board.model.TopPins[0].colour = 12;
    board.model.TopPinMarks = QStringLiteral(" 0");
    board.viewer.commandsEnabled = false;
    for (int key :
         {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Equal, Qt::Key_Minus, Qt::Key_Space,
          Qt::Key_Escape, Qt::Key_A, Qt::Key_C, Qt::Key_N, Qt::Key_P, Qt::Key_R, Qt::Key_Z, Qt::Key_F3})
        Press(board.viewer, key);
    // The checks match the keys: scale for zoom and fit, the mark for Escape, ShowingTop for
    // space, RotationFlag for R, the navigator for F3 and the dialogs for the find keys. Space, R
    // and F3 are each pressed once, so a toggle couldn't undo itself unnoticed.
    QCOMPARE(board.model.BoardScale, 1300);
    QCOMPARE(board.model.TopPins[0].x, 1000.0);
    QCOMPARE(board.model.TopPins[0].colour, int16_t(12));
    QCOMPARE(board.model.TopPinMarks, QStringLiteral(" 0"));
    QVERIFY(board.model.ShowingTop);
    QVERIFY(board.model.RotationFlag);
    QVERIFY(board.viewer.navigatorVisible);
    QVERIFY(board.dialogs.shown.empty());
    QCOMPARE(CountPixels(board.canvas.Image(), Red), 0);
}

QTEST_MAIN(KeysTest)
#include "keys_test.moc"
