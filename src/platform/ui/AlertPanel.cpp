#include "platform/ui/AlertPanel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "platform/ui/MenuText.h"

namespace {

AlertPanel::Responder &responder()
{
    static AlertPanel::Responder instance;
    return instance;
}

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
    made.box->setEscapeButton(made.buttons.last());
    if (request.showsSuppressionButton) {
        made.suppression = new QCheckBox(MenuText::label(request.suppressionText), made.box);
        made.box->setCheckBox(made.suppression);
    }
    return made;
}

// Once shown (the box fixes its own size when it shows), the asked size, never
// smaller than the texts need, centred on the parent's window.
void applyWindowSize(const Box &made, const AlertRequest &request)
{
    if (request.windowSize.isEmpty())
        return;
    QPointer<QMessageBox> box = made.box;
    const QSize asked = request.windowSize;
    QMetaObject::invokeMethod(
        box,
        [box, asked] {
            if (!box)
                return;
            const QSize size = asked.expandedTo(box->size());
            box->setFixedSize(size);
            const QWidget *parent = box->parentWidget() ? box->parentWidget()->window() : nullptr;
            const QRect frame = parent ? parent->geometry() : QRect(QPoint(0, 0), QSize(0, 0));
            box->move(frame.topLeft() + QPoint((frame.width() - size.width()) / 2, (frame.height() - size.height()) / 2));
        },
        Qt::QueuedConnection);
}

AlertResult resultOf(const Box &made)
{
    AlertResult result;
    const int index = made.buttons.indexOf(made.box->clickedButton());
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
    applyWindowSize(made, request);
    made.box->exec();
    const AlertResult result = resultOf(made);
    delete made.box;
    return result;
}

void AlertPanel::runSheet(QWidget *parent, const AlertRequest &request, Completion completion)
{
    if (responder()) {
        const AlertResult result = responder()(request);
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
        made.box->deleteLater();
        if (completion)
            completion(result);
    });
    made.box->open();
    applyWindowSize(made, request);
}

QSize AlertPanel::sheetSize()
{
    return QSize(420, 153);
}

void AlertPanel::setResponder(Responder responder)
{
    ::responder() = std::move(responder);
}
