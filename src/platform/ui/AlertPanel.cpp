/*
 * Turns an alert request into a message box and the user's click back into a button index. Both
 * ways of asking try the shared responder first; without one they build the box, queue its sizing
 * and placing, and read the answer before the box is deleted. run() blocks in a nested event loop
 * and lists its box for that time, so that it can be found by its text and revised or answered;
 * sheets are not listed.
 */
#include "platform/ui/AlertPanel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "platform/ui/MenuText.h"
#include "platform/ui/SheetPlacement.h"

namespace {

AlertPanel::Responder &responder()
{
    static AlertPanel::Responder instance;
    return instance;
}

// The buttons stay in request order, whatever order the platform lays them out in, so a position
// here is the answer's index.
struct Box
{
    QMessageBox *box = nullptr;
    QCheckBox *suppression = nullptr;
    QList<QAbstractButton *> buttons;
};

Box makeBox(QWidget *parent, const AlertRequest &request)
{
    Box made;
    made.box = new QMessageBox(parent);
    made.box->setText(request.messageText);
    made.box->setInformativeText(request.informativeText);
    // Runs after both texts are set, since the informative label exists only then; adding to the
    // flags keeps links working.
    if (request.selectableText) {
        for (QLabel *label : made.box->findChildren<QLabel *>())
            label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse);
    }
    if (request.icon.isNull())
        made.box->setIcon(QMessageBox::Warning);
    else
        made.box->setIconPixmap(request.icon);
    const QStringList titles = request.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : request.buttons;
    for (int i = 0; i < titles.size(); ++i) {
        QPushButton *button
            = made.box->addButton(MenuText::label(titles.at(i)), i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
        made.buttons.append(button);
        if (i == 0)
            made.box->setDefaultButton(button);
    }
    // With a single button, this one is both the default and the escape button.
    made.box->setEscapeButton(made.buttons.last());
    if (request.showsSuppressionButton) {
        made.suppression = new QCheckBox(MenuText::label(request.suppressionText), made.box);
        made.box->setCheckBox(made.suppression);
    }
    return made;
}

// Once shown (the box fixes its own size when it shows), the asked size, never
// smaller than the texts need, centred on the parent's window below its menu
// bar and beside the control the alert is about.
void place(const Box &made, const AlertRequest &request)
{
    // The call is queued, so in run() it fires inside exec(), once the box is up. Box and control
    // may be gone by then, hence the guarded pointers.
    QPointer<QMessageBox> box = made.box;
    const QSize asked = request.windowSize;
    QPointer<const QWidget> about = request.about;
    QMetaObject::invokeMethod(
        box,
        [box, asked, about] {
            if (!box)
                return;
            QSize size = box->size();
            if (!asked.isEmpty()) {
                // Takes the larger value per side: 420x153 asked for a box of 400x180 gives
                // 420x180.
                size = asked.expandedTo(size);
                box->setFixedSize(size);
            }
            const QWidget *parent = box->parentWidget() ? box->parentWidget()->window() : nullptr;
            if (parent)
                box->move(SheetPlacement::centred(parent, size, about.data()));
        },
        Qt::QueuedConnection);
}

// The boxes run() shows now, the innermost last.
QList<Box> &openBoxes()
{
    static QList<Box> boxes;
    return boxes;
}

const Box *openBox(const QString &messageText)
{
    const QList<Box> &boxes = openBoxes();
    // Nested alerts can share a text; searching from the back finds the innermost. The returned
    // pointer holds only until the list changes.
    for (auto it = boxes.crbegin(); it != boxes.crend(); ++it) {
        if (it->box->text() == messageText)
            return &*it;
    }
    return nullptr;
}

AlertResult resultOf(const Box &made)
{
    AlertResult result;
    const int index = made.buttons.indexOf(made.box->clickedButton());
    // No clicked button gives -1, which becomes the last button: index 1 of two.
    result.buttonIndex = index >= 0 ? index : int(made.buttons.size()) - 1;
    result.suppressed = made.suppression && made.suppression->isChecked();
    return result;
}

} // namespace

AlertResult AlertPanel::run(QWidget *parent, const AlertRequest &request)
{
    if (responder())
        return responder()(request);
    Box made = makeBox(parent, request);
    place(made, request);
    openBoxes().append(made);
    made.box->exec();
    openBoxes().removeIf([&made](const Box &each) { return each.box == made.box; });
    // The buttons and the tick box belong to the box, so the answer is read before the delete.
    const AlertResult result = resultOf(made);
    delete made.box;
    return result;
}

void AlertPanel::runSheet(QWidget *parent, const AlertRequest &request, Completion completion)
{
    if (responder()) {
        const AlertResult result = responder()(request);
        // The responder has answered already; only the completion waits for the event loop, which
        // keeps it from running inside the caller.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [result, completion = std::move(completion)] {
                if (completion)
                    completion(result);
            },
            Qt::QueuedConnection);
        return;
    }
    Box made = makeBox(parent, request);
    made.box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    made.box->setAttribute(Qt::WA_DeleteOnClose, false);
    QObject::connect(made.box, &QMessageBox::finished, made.box, [made, completion = std::move(completion)] {
        const AlertResult result = resultOf(made);
        // This runs inside the box's own signal, so the box can't be deleted on the spot.
        made.box->deleteLater();
        if (completion)
            completion(result);
    });
    made.box->open();
    place(made, request);
}

QSize AlertPanel::sheetSize()
{
    return QSize(420, 153);
}

bool AlertPanel::reviseOpen(const QString &messageText, const QString &informativeText)
{
    const Box *open = openBox(messageText);
    if (open)
        open->box->setInformativeText(informativeText);
    return open != nullptr;
}

bool AlertPanel::answerOpen(const QString &messageText, int buttonIndex)
{
    const Box *open = openBox(messageText);
    if (!open || buttonIndex < 0 || buttonIndex >= open->buttons.size())
        return false;
    // A real click ends the box's exec(), so the waiting run() returns this index by its usual
    // path.
    open->buttons.at(buttonIndex)->click();
    return true;
}

// The parameter hides the function of the same name, hence the "::".
void AlertPanel::setResponder(Responder responder)
{
    ::responder() = std::move(responder);
}
