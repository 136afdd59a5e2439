#pragma once

#include <QWidget>
#include <functional>

class QLabel;

// The preview of a group's first copy: a picture scaled to fit, the first
// lines of a text file, or else the file's icon and name. Reads at most a
// few kilobytes of a text file; never changes the file.
class DuplicatePreviewView : public QWidget
{
    Q_OBJECT
public:
    enum Look { Empty, Image, Text, Icon };

    explicit DuplicatePreviewView(QWidget *parent = nullptr);

    // Shows the file; throws nothing. A failure logs its console line and
    // leaves the view empty.
    void setPreviewItem(const QString &path);
    void clear();
    Look look() const { return m_look; }
    QString path() const { return m_path; }
    QLabel *imageLabel() const { return m_image; }
    QLabel *textLabel() const { return m_text; }

    // Tests: replaces the loader so a failing preview can be shown.
    static void setLoaderHook(std::function<void(const QString &)> hook);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void load(const QString &path);
    void layoutParts();
    void setFittedText(const QRect &area);

    Look m_look = Empty;
    QString m_path;
    QString m_rawText;
    QPixmap *m_source = nullptr;
    QLabel *m_image;
    QLabel *m_text;
};
