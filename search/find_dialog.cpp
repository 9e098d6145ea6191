// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/find_dialog.h"

#include "platform/twips.h"
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A field that, however it gets the focus, shows its caret after its last character with
// nothing selected, so a preset "$" stays and typing appends to it.
class FindField : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        end(false); // also drops the selection a Tab focus makes
    }
};

QLabel* MakeLabel(QWidget& parent, const QString& text, int left, int top, int width, int height)
{
    auto* label = new QLabel(text, &parent);
    label->setGeometry(TwipsRect(left, top, width, height, parent.logicalDpiX()));
    return label;
}

QLineEdit* MakeField(QWidget& parent, int top)
{
    auto* field = new FindField(&parent);
    field->setGeometry(TwipsRect(1200, top, 3255, 285, parent.logicalDpiX()));
    return field;
}

bool IsEnter(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

} // namespace

frmFind::frmFind(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Find Nail"));
    setFixedSize(TwipsToPixels(4680, logicalDpiX()), TwipsToPixels(3195, logicalDpiX()));

    lblEg = MakeLabel(*this, QString(), 120, 120, 3975, 255);
    lblEg->setTextFormat(Qt::PlainText); // the example is a board text, never markup
    // One line, cut at the right: a long prompt must not wrap over the fields.
    lblEg->setWordWrap(false);
    Label1 = MakeLabel(*this, QStringLiteral("1's"), 120, 600, 975, 255);
    Text1 = MakeField(*this, 600);
    Label2 = MakeLabel(*this, QStringLiteral("2's"), 120, 1080, 975, 255);
    Text2 = MakeField(*this, 1080);
    Label3 = MakeLabel(*this, QStringLiteral("3's"), 120, 1560, 975, 255);
    Text3 = MakeField(*this, 1560);
    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setGeometry(TwipsRect(1680, 2640, 1335, 375, logicalDpiX()));
    // Not the default button: Enter in a field moves on instead of confirming.
    Command1->setAutoDefault(false);
    Command1->setDefault(false);

    // Screen readers name the fields by what goes in them, not by the "1's" beside them.
    Text1->setAccessibleName(QStringLiteral("First text to find"));
    Text2->setAccessibleName(QStringLiteral("Second text to find"));
    Text3->setAccessibleName(QStringLiteral("Third text to find"));

    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Command1);
    Text1->setFocus();

    // The window previews every key before the focused control does.
    for (QWidget* control : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(Text2),
                             static_cast<QWidget*>(Text3), static_cast<QWidget*>(Command1)})
        control->installEventFilter(this);

    connect(Command1, &QPushButton::clicked, this, [this] {
        confirmed = true;
        accept();
    });
}

void frmFind::SetPrompt(const QString& prompt)
{
    lblEg->setText(prompt);
    for (QLineEdit* field : {Text1, Text2, Text3})
        field->setAccessibleDescription(prompt);
}

void frmFind::SetFields(const QString& preset)
{
    Text1->setText(preset);
    Text2->setText(preset);
    Text3->setText(preset);
}

Dialogs::FindFields frmFind::Fields() const
{
    return {Text1->text(), Text2->text(), Text3->text()};
}

bool frmFind::PreviewKey(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        Command1->click();
        return true;
    }
    if (IsEnter(event)) {
        // Enter on the OK button presses it; anywhere else it acts as Tab.
        if (focusWidget() == Command1)
            Command1->click();
        else
            focusNextChild();
        return true;
    }
    return false;
}

bool frmFind::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && PreviewKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void frmFind::keyPressEvent(QKeyEvent* event)
{
    if (!PreviewKey(*event))
        QDialog::keyPressEvent(event);
}

void frmFind::closeEvent(QCloseEvent* event)
{
    // The close button discards whatever was typed or preset; OK keeps the fields however
    // the toolkit ends the modal run.
    if (!confirmed) {
        Text1->clear();
        Text2->clear();
        Text3->clear();
    }
    QDialog::closeEvent(event);
}

void frmFind::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred over the main window itself, not where the toolkit guesses its frame lies.
    if (QWidget* owner = parentWidget())
        move(pos() + (owner->window()->frameGeometry().center() - frameGeometry().center()));
}

Dialogs::FindFields RunFindDialog(QWidget* owner, const QString& title, const QString& prompt,
                                  const QString& preset)
{
    frmFind window(owner);
    window.setWindowTitle(title);
    window.SetPrompt(prompt);
    window.SetFields(preset);
    window.exec();
    return window.Fields();
}
