// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/finds.h"

#include "board/marks.h"
#include "display/renderer.h"
#include "display/viewer.h"
#include "platform/dialogs.h"
#include "search/find_view.h"
#include <QStringList>

namespace {

// Finds a part or pins from typed text, marks them and brings the part or the first pin into view.
// Pins are matched through a key of part name, dot and number, built anew for each record, so pin
// 5 of U1 answers to U1.5. FindPart splits its text into a name and pin keys for FindPartNamed,
// while FindPin joins its three fields into one list. Both ways lead to MarkPins, which adds to
// the mark lists without emptying them, so the old marks must be cleared before it runs.
QString PinKey(const PinRecord& pin)
{
    return pin.part + QLatin1Char('.') + QString::number(pin.pin);
}

// Record 0 gives the prompts their examples; a loaded board always has one.
template <typename Record> Record FirstOrDefault(const std::vector<Record>& records)
{
    return records.empty() ? Record{} : records.front();
}

struct PartHit {
    bool found = false;
    bool top = true;
    size_t index = 0;
};

// The first box bearing the name, top side first; marked as the one bare entry of its list.
PartHit MarkFirstPart(BoardModel& model, const QString& name)
{
    for (bool top : {true, false}) {
        auto& parts = top ? model.TopParts : model.BottomParts;
        for (size_t i = 0; i < parts.size(); ++i) {
            if (parts[i].name == name) {
                // The index is assigned to the mark list, not appended, and the return ends both
                // loops: a bottom part of the same name stays unmarked when the top has one.
                parts[i].colour = model.PartMarkColour;
                (top ? model.TopPartMarks : model.BottomPartMarks) = QString::number(i);
                return {true, top, i};
            }
        }
    }
    return {};
}

} // namespace

QString MarkPins(BoardModel& model, const QString& list)
{
    const QString trimmed = TrimmedOfSpaces(list);
    if (trimmed.isEmpty())
        return {};
    // Empty words (two spaces in a row) count as already found, so that a list of real
    // keys stops the scans as soon as each has been met once.
    const QStringList words = trimmed.split(QLatin1Char(' '));
    const qsizetype target = words.size();
    // Two keys with two spaces between them split into three words: the target is 3 and the
    // counter starts at 1, so the second hit makes them equal.
    qsizetype counter = words.count(QString());
    QString first;

    for (bool top : {true, false}) {
        auto& pins = top ? model.TopPins : model.BottomPins;
        QString& marks = top ? model.TopPinMarks : model.BottomPinMarks;
        for (size_t i = 0; i < pins.size(); ++i) {
            // Ends the scan of one side; if the top side met the target, the bottom scan stops at
            // its first pin. A key that matches nothing can keep the counter short, and then both
            // sides are read to the end.
            if (counter == target)
                break;
            if (!words.contains(PinKey(pins[i])))
                continue;
            ++counter;
            // Top pins share colour 2 but still advance the counter. With no empty words, a lone
            // bottom pin takes colour 1, while one found after a single top pin takes colour 2;
            // the remainder keeps long lists within the four colours.
            pins[i].colour = top ? model.MarkColours[2] : model.MarkColours[static_cast<size_t>(counter % 4)];
            AddMarkEntry(marks, static_cast<qsizetype>(i));
            // The side letter and the space are two characters, which FindPin skips with mid(2) to
            // read the index.
            if (first.isEmpty())
                first = (top ? QStringLiteral("T ") : QStringLiteral("B ")) + QString::number(i);
        }
    }
    return first;
}

void FindPart(Viewer& viewer)
{
    BoardModel& model = viewer.model;
    const QString prompt = QStringLiteral("Please Input the Componet(Part) Name e.g. \uFF1A") +
                           FirstOrDefault(model.TopParts).name + QStringLiteral("\r\n") +
                           QStringLiteral("Or you can input part.pinNumber e.g.:") +
                           PinKey(FirstOrDefault(model.TopPins));
    const QString text =
        Normalised(viewer.dialogs.InputBox(prompt, QStringLiteral("Find Componet(Part)"), QString()));
    if (text.isEmpty())
        return;

    // U1.3.4 names the pins U1.3 and U1.4 of the part U1; a text beginning with "." is a name.
    if (text.indexOf(QLatin1Char('.')) < 1) {
        FindPartNamed(viewer, text);
        return;
    }
    // The first piece is the part and each later one a pin number. A text ending in the dot, such
    // as U1., yields the key U1., which no pin has as every key ends in a number, so just the part
    // is looked for.
    const QStringList pieces = text.split(QLatin1Char('.'));
    QStringList keys;
    for (qsizetype i = 1; i < pieces.size(); ++i)
        keys << pieces.front() + QLatin1Char('.') + pieces[i];
    FindPartNamed(viewer, pieces.front(), keys.join(QLatin1Char(' ')));
}

void FindPartNamed(Viewer& viewer, const QString& name, const QString& pinKeys)
{
    BoardModel& model = viewer.model;
    ClearPinAndNailMarks(model);
    ClearPartMarks(model);
    // The returned first pin is not needed, since the part's box is what gets centred. Pins marked
    // here stay marked even when no part bears the name.
    MarkPins(model, pinKeys);

    const PartHit hit = MarkFirstPart(model, name);
    if (!hit.found) {
        RedrawBoard(viewer);
        return;
    }
    BringHitIntoView(viewer, hit.top, [&model, hit](double& x, double& y) {
        const PartBox& box = (model.ShowingTop ? model.TopParts : model.BottomParts)[hit.index];
        x = (box.x1 + box.x2) / 2;
        y = (box.y1 + box.y2) / 2;
    });
}

void FindPin(Viewer& viewer)
{
    BoardModel& model = viewer.model;
    const QString prompt = QStringLiteral("Please Input PartName and Pin Number e.g. \uFF1A") +
                           PinKey(FirstOrDefault(model.TopPins));
    const Dialogs::FindFields fields =
        viewer.dialogs.FindDialog(QStringLiteral("Find Pin"), prompt, QString());

    ClearPinAndNailMarks(model);
    ClearPartMarks(model);

    // A blank field leaves just an extra space, which MarkPins trims or counts as an empty word.
    // Three blank fields give an empty result, so the find ends with the marks cleared and a
    // redraw.
    const QString hit =
        MarkPins(model, Normalised(fields.Text1) + QLatin1Char(' ') + Normalised(fields.Text2) +
                            QLatin1Char(' ') + Normalised(fields.Text3));
    if (hit.isEmpty()) {
        RedrawBoard(viewer);
        return;
    }
    ShowFoundPin(viewer, hit.startsWith(QLatin1Char('T')), hit.mid(2).toULongLong());
}

void ShowFoundPin(Viewer& viewer, bool top, size_t index)
{
    BoardModel& model = viewer.model;
    const PinRecord& pin = (top ? model.TopPins : model.BottomPins)[index];
    // The two sides' texts differ in their spacing; both are kept as users know them.
    if (top)
        viewer.statusText = QStringLiteral("Part:") + pin.part + QStringLiteral("  Number:") +
                            QString::number(pin.pin) + QStringLiteral(" Name:") + pin.name +
                            QStringLiteral(" Net:") + pin.net;
    else
        viewer.statusText = QStringLiteral("Part:") + pin.part + QStringLiteral(" Number:") +
                            QString::number(pin.pin) + QStringLiteral(" Name:") + pin.name +
                            QStringLiteral("  Net:") + pin.net;

    BringHitIntoView(viewer, top, [&model, index](double& x, double& y) {
        // The side is chosen again from ShowingTop, which matches the hit's side by now, and the
        // position is the one after the zoom.
        const PinRecord& shown = (model.ShowingTop ? model.TopPins : model.BottomPins)[index];
        x = shown.x;
        y = shown.y;
    });
}
