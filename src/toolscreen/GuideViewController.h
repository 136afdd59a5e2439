#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class GuideDelegate;
class ImageButton;
class ImageView;
class QLabel;

// The first-use guide: a dark overlay that a tool screen lays over its page
// on the first run, with one or two numbered steps pointing at what to do
// ("1. Select Volume", "2. Click the Scan Button"). The uninstaller's guide
// has one step only. The screen removes the overlay when the guide is
// dismissed; the close mark asks it to (exitGuide). Main thread only.
class GuideViewController : public QWidget
{
    Q_OBJECT
public:
    explicit GuideViewController(QWidget *parent = nullptr);

    // Whether a screen lays the guide over its page: only until the user
    // went through it once, in this run or an earlier one.
    static bool wanted();

    // Not owned.
    GuideDelegate *delegate() const { return m_delegate; }
    void setDelegate(GuideDelegate *delegate) { m_delegate = delegate; }
    // One step ("Click the Scan Button") instead of two.
    bool uninstall() const { return m_uninstall; }
    void setUninstall(bool uninstall);

    // The one-step guide's arrow points at this control (the Scan button),
    // above or below its text as the control lies; it follows the control
    // when the page is laid out again.
    void setTarget(QWidget *target) { setTargets(target, nullptr); }
    // Each step's arrow points at its own control, as setTarget does; a
    // step whose control the page does not show is left out. A step given
    // no control keeps its place (the list above, the button row below).
    void setTargets(QWidget *one, QWidget *two);
    QWidget *target(int step) const { return step == 0 ? m_targets[0].data() : m_targets[1].data(); }
    // Controls the steps' arrows and texts must leave uncovered (a label
    // between the text and its control); a step moves away from its
    // control past them.
    void setKeepClear(const QList<QWidget *> &widgets);
    // Places the steps again (after the page under the guide moved).
    void placeSteps();

    // The close mark's action.
    void onExit();

    // A button over the whole guide, below its steps: a click anywhere on
    // the dimmed page dismisses the guide too.
    ImageButton *addCoverButton();
    // Ends the first run for good (no screen builds a guide again, and the
    // user defaults keep that for later starts), posts
    // "exitGuideNotfication" with the screen, fades the guide out and
    // deletes it.
    void fadeAway(QObject *screen);

    QLabel *oneLabel() const { return m_oneLabel; }
    QLabel *twoLabel() const { return m_twoLabel; }
    ImageView *oneImage() const { return m_oneImage; }
    ImageView *twoImage() const { return m_twoImage; }
    ImageButton *exitButton() const { return m_exitButton; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setTexts();
    // Puts the step's arrow next to its control, pointing at it, and its text
    // beyond the arrow; hides the step when the control is not shown.
    void pointAt(QLabel *label, ImageView *arrow, const QWidget *target, bool keepText);
    bool eventFilter(QObject *watched, QEvent *event) override;

    GuideDelegate *m_delegate = nullptr;
    bool m_uninstall = false;
    QLabel *m_oneLabel = nullptr;
    QLabel *m_twoLabel = nullptr;
    ImageView *m_oneImage = nullptr;
    ImageView *m_twoImage = nullptr;
    ImageButton *m_exitButton = nullptr;
    // Moves `arrow` and `label` by `direction` (-1 up, 1 down) until they
    // cover none of the keep-clear controls.
    void stepPast(QLabel *label, ImageView *arrow, int direction);

    QPointer<QWidget> m_targets[2];
    QList<QPointer<QWidget>> m_keepClear;
    bool m_targeted[2] = {false, false};
};
